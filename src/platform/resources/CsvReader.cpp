/*
 * Splits CSV text into records in one pass over the characters. Plain characters gather in
 * `field`, a comma moves it into `current`, and a line break or the end of the text moves
 * `current` into `records`. Quoted fields are read by an inner loop, where commas and line breaks
 * are ordinary content. The first malformed quote ends the parse, and no partial result is
 * returned.
 */
#include "platform/resources/CsvReader.h"

namespace engine {

std::optional<std::vector<CsvRecord>> CsvReader::Parse(std::string_view text, std::string* error) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::vector<CsvRecord> records;
    CsvRecord current;
    std::string field;
    size_t line = 1;
    bool recordStarted = false;  // any character of the current record seen
    size_t i = 0;
    const size_t n = text.size();

    auto endRecord = [&] {
        // Leaves `field` empty for the next record. A line holding only "" still counts as a
        // record with one empty field, because the quote set recordStarted.
        current.fields.push_back(std::move(field));
        field.clear();
        // A line with nothing on it is not a record.
        if (!(current.fields.size() == 1 && current.fields[0].empty() && !recordStarted)) records.push_back(std::move(current));
        current = CsvRecord{};
        recordStarted = false;
    };
    // Consumes one line break at text[i] (CRLF, LF or CR); true if there was one.
    auto takeLineBreak = [&]() {
        if (text[i] == '\r') {
            ++i;
            if (i < n && text[i] == '\n') ++i;
            ++line;
            return true;
        }
        if (text[i] == '\n') {
            ++i;
            ++line;
            return true;
        }
        return false;
    };

    while (i < n) {
        // Set only before the record's first character, so a record with line breaks inside quotes
        // keeps the line it began on.
        if (!recordStarted && current.fields.empty() && field.empty()) current.row = line;
        char c = text[i];
        // A quote opens a quoted field only at the field's start; in a"b it is an ordinary
        // character.
        if (c == '"' && field.empty()) {
            // Quoted field: runs to the closing quote; "" is a literal quote.
            recordStarted = true;
            size_t startLine = line;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                // A CRLF pair is counted once, at its LF; a lone CR counts by itself.
                if (text[i] == '\n' || (text[i] == '\r' && !(i + 1 < n && text[i + 1] == '\n'))) ++line;
                field += text[i++];
            }
            if (!closed) {
                if (error) *error = "row " + std::to_string(startLine) + ": quoted field is not closed";
                return std::nullopt;
            }
            if (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (error) *error = "row " + std::to_string(line) + ": text after a closing quote";
                return std::nullopt;
            }
            continue;
        }
        if (c == ',') {
            recordStarted = true;
            current.fields.push_back(std::move(field));
            field.clear();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            takeLineBreak();
            endRecord();
            continue;
        }
        recordStarted = true;
        field += c;
        ++i;
    }
    // Stores a last record that has no line break after it: a text ending in "a," still yields two
    // fields, the second empty.
    if (recordStarted || !field.empty() || !current.fields.empty()) endRecord();
    return records;
}

}  // namespace engine
