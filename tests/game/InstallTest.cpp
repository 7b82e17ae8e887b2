// `make install` as a packager runs it: a staged tree (DESTDIR) whose binary runs from any other
// directory on the data installed beside it, with a launcher, metainfo, icons, man page and
// documentation that the desktop's own validators accept.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/resources/Resources.h"
#include "support/RunProcess.h"

namespace fs = std::filesystem;

namespace {
size_t LevelFiles(const fs::path& dir) {
    size_t n = 0;
    for (auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ".json";
    return n;
}
}  // namespace

TEST(Install, StagedTreeRunsElsewhereOnItsOwnDataAndValidates) {
    fs::path stage = fs::temp_directory_path() / ("carom-install-" + std::to_string(::getpid()));
    fs::remove_all(stage);
    auto install = RunProcess("DESTDIR=" + stage.string() + " cmake --install " + CAROM_BUILD_DIR + " --prefix /usr 2>&1");
    ASSERT_EQ(install.code, 0) << install.out;
    const fs::path usr = stage / "usr";

    for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
        EXPECT_TRUE(fs::exists(usr / "share/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps/carom.png"))
            << size;
    for (const char* f : {"share/man/man6/carom.6", "share/doc/carom/README.md", "share/doc/carom/LICENSE"})
        EXPECT_TRUE(fs::exists(usr / f)) << f;

    auto desktop = RunProcess("desktop-file-validate " + (usr / "share/applications/carom.desktop").string() + " 2>&1");
    EXPECT_EQ(desktop.code, 0) << desktop.out;
    EXPECT_EQ(desktop.out, "");
    std::vector<fs::path> metainfo;
    for (auto& e : fs::directory_iterator(usr / "share/metainfo")) metainfo.push_back(e.path());
    ASSERT_EQ(metainfo.size(), 1u);
    auto appstream = RunProcess("appstreamcli validate --no-net " + metainfo[0].string() + " 2>&1");
    EXPECT_EQ(appstream.code, 0) << appstream.out;
    auto man = RunProcess("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " + (usr / "share/man/man6/carom.6").string() +
                          " 2>&1 >/dev/null");
    EXPECT_EQ(man.out, "") << "the man page renders without warnings";

    // From another directory, on the installed data only: a level taken out of the installed tree
    // is missing from the check, however complete the source tree is.
    fs::path elsewhere = stage / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path levels = usr / "share/carom/data/Prefabs/Level";
    fs::remove(levels / "Level_0_2.json");
    std::string bin = (usr / "bin/carom").string();
    auto check = RunProcess("cd " + elsewhere.string() + " && " + bin + " level check 2>&1");
    EXPECT_NE(check.out.find(std::to_string(LevelFiles(levels)) + " level(s) checked, 0 problem(s)"), std::string::npos)
        << check.out;
    auto play = RunProcess("cd " + elsewhere.string() + " && " + bin + " --headless --frames 30 --save-dir save >/dev/null 2>&1");
    EXPECT_EQ(play.code, 0);
    EXPECT_TRUE(fs::exists(elsewhere / "save/prefs.db"));
    fs::remove_all(stage);
}

TEST(Install, OnlyABinaryInItsBuildDirectoryReadsTheSourceData) {
    EXPECT_EQ(engine::Resources::DefaultRootFor(fs::path(CAROM_BUILD_DIR) / "carom"), fs::path(CAROM_SOURCE_DATA_DIR));
    EXPECT_EQ(engine::Resources::DefaultRootFor("/opt/carom/bin/carom"), fs::path("/opt/carom/share/carom/data"))
        << "even where nothing is installed yet";
}
