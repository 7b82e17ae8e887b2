#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One record of a CSV text and the line it starts on (1-based), for error messages.
struct CsvRecord {
    size_t row = 0;
    std::vector<std::string> fields;
};

// Reads CSV as spreadsheets export it (RFC 4180): fields separated by commas, records by CRLF, LF
// or CR; a field in double quotes may hold commas, line breaks and doubled quotes (""). UTF-8 with
// or without a byte-order mark. Empty lines are skipped; a line break at the end adds no record.
class CsvReader {
public:
    // The records in file order, or nullopt with `error` set to "row N: problem" (N the line of
    // the problem) for an unterminated quoted field or text after a closing quote.
    static std::optional<std::vector<CsvRecord>> Parse(std::string_view text, std::string* error);
};

}  // namespace engine
