// The windowed game shows a group's look: the backdrop gradient around the table (not fogged over)
// and the group's floor, different from another group's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/render/Texture.h"
#include "support/RunProcess.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;

namespace {

std::shared_ptr<engine::Texture> Shoot(const std::string& level) {
    fs::path artifacts = fs::path(CAROM_BUILD_DIR) / "artifacts";
    fs::create_directories(artifacts);
    fs::path shot = artifacts / ("theme_" + level + ".png");
    fs::path save = fs::temp_directory_path() / ("carom-theme-" + level + "-" + std::to_string(::getpid()));
    fs::remove(shot);
    auto r = RunProcess(std::string(CAROM_BINARY_PATH) + " --save-dir " + save.string() + " --level " + level +
                        " --frames 60 --screenshot " + shot.string() + " 2>&1");
    fs::remove_all(save);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
    std::string error;
    auto png = engine::Texture::LoadFile(shot.string(), &error);
    EXPECT_TRUE(png) << error;
    return png;
}

}  // namespace

TEST(ThemeGui, TheBackdropIsAGradientAndEachGroupHasItsFloor) {
    testsupport::Xvfb display;
    if (!display.Ok()) GTEST_SKIP() << display.Error();
    auto meadow = Shoot("0-1");   // green felt under a blue sky
    auto cobbles = Shoot("5-1");  // grey stones under a sky going from blue to sand
    ASSERT_TRUE(meadow && cobbles);
    ASSERT_EQ(cobbles->Width(), 540);
    // Rows are stored bottom first: y = 955 is near the top edge, y = 260 a quarter up from the bottom.
    auto high = cobbles->GetPixel(4, 955), low = cobbles->GetPixel(4, 260);
    EXPECT_GT(high.b, high.r + 0.1f) << "blue sky at the top";
    EXPECT_GT(low.r, high.r + 0.15f) << "the sky warms towards the bottom";
    // The table between the ball and the first pins: the meadow is green, the cobblestones are neutral.
    auto green = meadow->GetPixel(270, 380), grey = cobbles->GetPixel(270, 380);
    EXPECT_GT(green.g, green.r + 0.15f);
    EXPECT_LT(std::abs(grey.g - grey.r), 0.1f);
}
