#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Every parser of a file or a stored value, as a fuzz target: any bytes must give a result or a
// reported problem, never a crash, a hang or a sanitizer report. `make fuzz` builds one libFuzzer
// binary per target (fuzz/FuzzMain.cpp); the test suite replays fuzz/corpus/<name>/ through the
// same functions, so every seed and every finding stays a regression test.
struct FuzzTarget {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

const std::vector<FuzzTarget>& FuzzTargets();
const FuzzTarget* FindFuzzTarget(std::string_view name);
