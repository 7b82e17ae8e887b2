// Fuzzes the CSV reader of the configuration tables: any bytes give records or one error line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/resources/CsvReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto records = engine::CsvReader::Parse(text, &error);
    (void)records;
    return 0;
}
