#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "platform/render/Texture.h"
#include "support/RunProcess.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;

// The windowed game opened on a level shows that level's table, framed by the camera.
TEST(LevelScreenshotGui, OpensALevelFramedByTheCamera) {
    testsupport::Xvfb display;
    if (!display.Ok()) GTEST_SKIP() << display.Error();
    fs::path artifacts = fs::path(CAROM_BUILD_DIR) / "artifacts";
    fs::create_directories(artifacts);
    fs::path shot = artifacts / "level_1_2.png";
    fs::path save = fs::temp_directory_path() / ("carom-shot-" + std::to_string(::getpid()));
    fs::remove(shot);
    auto r = RunProcess(std::string(CAROM_BINARY_PATH) + " --save-dir " + save.string() + " --level 1-2 --frames 90 --screenshot " +
                        shot.string() + " 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;
    std::string error;
    auto png = engine::Texture::LoadFile(shot.string(), &error);
    ASSERT_TRUE(png) << error;
    ASSERT_EQ(png->Width(), 540);
    ASSERT_EQ(png->Height(), 960);
    // The middle of the picture is the green table, the top corners the sky.
    auto mid = png->GetPixel(270, 480);
    EXPECT_GT(mid.g, mid.r + 0.1f) << "table colour expected at the centre";
    auto corner = png->GetPixel(5, 5);
    EXPECT_GT(corner.b, corner.r) << "sky colour expected in the corner";
    fs::remove_all(save);
}
