#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/render/GLDriverPreload.h"

namespace fs = std::filesystem;
using engine::GLDriverPreload;

// The driver preloaded is the one Mesa's loader would open for software GL, or none at all: a
// wrong guess would map a second driver (megabytes of relocated data) for nothing.
TEST(GLDriverPreloadTest, PicksMesasSoftwareDriverOnlyWhenAskedForAndPresent) {
    fs::path root = fs::temp_directory_path() / ("carom_preload_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "glx" / "dri");
    fs::create_directories(root / "a");
    fs::create_directories(root / "b");
    fs::create_directories(root / "empty" / "dri");
    std::ofstream(root / "glx" / "dri" / "swrast_dri.so") << "x";
    std::ofstream(root / "b" / "swrast_dri.so") << "x";
    const std::string glx = (root / "glx").string();
    const std::string inGlx = (root / "glx" / "dri" / "swrast_dri.so").string();
    const std::string inB = (root / "b" / "swrast_dri.so").string();
    const std::string searchPath = (root / "a").string() + "::" + (root / "b").string();

    struct Case {
        const char* software;
        const char* driversPath;
        std::string glxDir;
        std::string expected;
    } cases[] = {
        {nullptr, nullptr, glx, ""},            // software GL not asked for: the hardware driver's choice
        {"0", nullptr, glx, ""},
        {"false", nullptr, glx, ""},
        {"banana", nullptr, glx, ""},           // not a boolean to Mesa either
        {"1", nullptr, glx, inGlx},
        {"TRUE", nullptr, glx, inGlx},
        {"yes", "", glx, inGlx},                // an empty search path is no search path
        {"1", searchPath.c_str(), glx, inB},    // the search path replaces the built-in directory
        {"1", (root / "a").c_str(), glx, ""},   // ... even where it has no driver
        {"1", nullptr, (root / "empty").string(), ""},
        {"1", nullptr, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GLDriverPreload::DriverFile(c.software, c.driversPath, c.glxDir), c.expected)
            << "LIBGL_ALWAYS_SOFTWARE=" << (c.software ? c.software : "(unset)")
            << " LIBGL_DRIVERS_PATH=" << (c.driversPath ? c.driversPath : "(unset)") << " glx " << c.glxDir;
    fs::remove_all(root);
}
