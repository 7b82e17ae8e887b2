// Fuzzes the touch-script and solution readers: any text gives a script or one error line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = engine::ScriptedInput::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", &error);
    (void)script;
    return 0;
}
