// A hand-edited solution file with a wrong type or an out-of-range number is one line naming the
// file and the field, never an exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "level/Solution.h"

namespace fs = std::filesystem;

// Writes each small JSON text to one temporary file, loads it through Solution::Load and compares
// the outcome with the table. The first row must load and give back its level and seed. Each other
// row spoils one field, and the error must then start with the file's path and that field, all on
// one line.
TEST(SolutionFile, WrongTypesAndRangesNameTheField) {
    const std::string shot = R"({"format": 1, "screen": [540, 960], "events": [
        {"frame": 1, "phase": "Began", "x": 270, "y": 600}, {"frame": 5, "phase": "Ended", "x": 270, "y": 800}]})";
    auto doc = [&](const std::string& fields) { return "{" + fields + R"(, "shots": [)" + shot + "]}"; };
    struct Case {
        std::string text;
        std::string field;  // empty: the file loads
    };
    // 4294967295 is the largest 32-bit unsigned seed and 4294967296 is one too many. 1099511627776
    // is 2^40, whose low 32 bits are zero, so narrowing it before the range check would let it
    // pass as 0.
    const Case cases[] = {
        {doc(R"("format": 1, "level": [2, 3], "seed": 4294967295, "waitFrames": 20)"), ""},
        {doc(R"("format": "1", "level": [2, 3])"), "format"},
        {doc(R"("format": null, "level": [2, 3])"), "format"},
        {doc(R"("level": [2, 3])"), "format"},
        {doc(R"("format": 1.5, "level": [2, 3])"), "format"},
        {doc(R"("format": 1, "level": ["2", 3])"), "level"},
        {doc(R"("format": 1, "level": [99999999999, 1])"), "level"},
        {doc(R"("format": 1, "level": [2, 9])"), "level"},
        {doc(R"("format": 1, "level": [2, 3], "seed": 4294967296)"), "seed"},
        {doc(R"("format": 1, "level": [2, 3], "seed": -1)"), "seed"},
        {doc(R"("format": 1, "level": [2, 3], "waitFrames": 1099511627776)"), "waitFrames"},
        {doc(R"("format": 1, "level": [2, 3], "waitFrames": "20")"), "waitFrames"},
        {R"({"format": 1, "level": [2, 3], "shots": {}})", "shots"},
    };
    fs::path file = fs::temp_directory_path() / ("carom-solution-" + std::to_string(::getpid()) + ".json");
    for (const Case& c : cases) {
        {
            // The inner block closes the stream, so the whole text is on disk before Load reads
            // it.
            std::ofstream out(file);
            out << c.text;
        }
        std::string error;
        std::optional<carom::Solution> s;
        ASSERT_NO_THROW(s = carom::Solution::Load(file, &error)) << c.text;
        if (c.field.empty()) {
            ASSERT_TRUE(s) << error;
            EXPECT_EQ(s->level.FirID, 2);
            EXPECT_EQ(s->seed, 4294967295u);
            continue;
        }
        EXPECT_FALSE(s) << c.text;
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the error has this prefix.
        EXPECT_EQ(error.rfind(file.string() + ": " + c.field + ": ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    fs::remove(file);
}
