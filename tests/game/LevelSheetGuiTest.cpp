#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "game/LevelSheet.h"
#include "support/PngImage.h"
#include "support/RunProcess.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;

// `carom level sheet` renders every shipped level in a window after play begins and writes
// build/artifacts/levels.png: each cell shows the table (its colour), walls or pieces on it (more
// than one colour), and a name under it; a bad level file fails the sheet with exit 1.
TEST(LevelSheetGui, RendersEveryShippedLevelWithItsName) {
    testsupport::Xvfb display;
    if (!display.Ok()) GTEST_SKIP() << display.Error();
    fs::path artifacts = fs::path(CAROM_BUILD_DIR) / "artifacts";
    fs::create_directories(artifacts);
    fs::path sheet = artifacts / "levels.png";
    fs::remove(sheet);
    auto r = RunProcess(std::string(CAROM_BINARY_PATH) + " level sheet " + sheet.string() + " --jobs 2 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;

    size_t levels = 0;
    for (auto& e : fs::directory_iterator(fs::path(CAROM_SOURCE_DATA_DIR) / "Prefabs/Level"))
        if (e.path().extension() == ".json") ++levels;
    auto img = testsupport::LoadPng(sheet.string());
    ASSERT_GT(img.width, 0);
    const int rows = static_cast<int>((levels + carom::LevelSheet::Columns - 1) / carom::LevelSheet::Columns);
    EXPECT_EQ(img.height, carom::LevelSheet::Gap +
                              rows * (carom::LevelSheet::CellHeight + carom::LevelSheet::LabelHeight + carom::LevelSheet::Gap));
    const auto background = img.At(1, 1);
    for (size_t i = 0; i < levels; ++i) {
        auto [x0, y0] = carom::LevelSheet::CellOrigin(i);
        std::set<int> colours;
        std::map<int, int> middle;  // colour buckets of the cell's middle, where the table lies
        int middleSamples = 0, label = 0;
        auto bucket = [](std::array<int, 3> c) { return (c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4); };
        // Coarser, so that a textured floor (cobbles, planks) still counts as one colour.
        auto coarse = [](std::array<int, 3> c) { return (c[0] >> 5) << 6 | (c[1] >> 5) << 3 | (c[2] >> 5); };
        const int w = carom::LevelSheet::CellWidth, h = carom::LevelSheet::CellHeight;
        for (int y = y0; y < y0 + h; y += 3)
            for (int x = x0; x < x0 + w; x += 3) {
                auto c = img.At(x, y);
                colours.insert(bucket(c));
                if (x > x0 + w * 3 / 10 && x < x0 + w * 7 / 10 && y > y0 + h * 3 / 10 && y < y0 + h * 6 / 10) {
                    ++middle[coarse(c)];
                    ++middleSamples;
                }
            }
        // The table: one floor colour (each group has its own) over much of the middle.
        int floor = 0, floorBucket = -1;
        for (auto [b, n] : middle)
            if (n > floor) floor = n, floorBucket = b;
        // (A blank cell fails the colour count below.)
        const int tableLike = floorBucket >= 0 && floor * 5 > middleSamples ? floor : 0;
        for (int y = y0 + carom::LevelSheet::CellHeight; y < y0 + carom::LevelSheet::CellHeight + carom::LevelSheet::LabelHeight; ++y)
            for (int x = x0; x < x0 + carom::LevelSheet::CellWidth; ++x) {
                auto c = img.At(x, y);
                if (c[0] > 200 && c[1] > 200 && c[2] > 200 && c != background) ++label;
            }
        EXPECT_GT(tableLike, 0) << "cell " << i << " shows no table";
        EXPECT_GT(colours.size(), 12u) << "cell " << i << " is nearly one colour";
        EXPECT_GT(label, 60) << "cell " << i << " has no name under it";
    }

    fs::path bad = fs::temp_directory_path() / "carom-sheet-bad" / "Level_2_2.json";
    fs::create_directories(bad.parent_path());
    { std::ofstream(bad) << "{\"format\": 1"; }
    auto failed = RunProcess(std::string(CAROM_BINARY_PATH) + " level sheet " + (artifacts / "bad.png").string() + " " +
                             bad.string() + " 2>&1");
    EXPECT_EQ(failed.code, 1) << failed.out;
    EXPECT_NE(failed.out.find("Level_2_2.json: invalid JSON"), std::string::npos) << failed.out;
    fs::remove_all(bad.parent_path());
    fs::remove(artifacts / "bad.png");
}
