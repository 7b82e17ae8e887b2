#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/SceneSetup.h"
#include "game/SkinChecker.h"
#include "platform/resources/Resources.h"
#include "support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Any real image will do for an icon.
void WritePng(const fs::path& file) {
    fs::create_directories(file.parent_path());
    fs::copy_file(fs::path(CAROM_SOURCE_DATA_DIR) / "Image/startPoint.png", file, fs::copy_options::overwrite_existing);
}

const char* kBallModel =
    R"({"format": 1, "root": {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": "#FF0000"}]}})";
const char* kTrailModel =
    R"({"format": 1, "root": {"name": "T", "components": [{"type": "TrailRenderer", "time": 0.4}]}})";

class SkinContentTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("carom-skins-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(root);
        engine::Resources::SetRoot(root);
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        engine::Resources::ClearCache();
        fs::remove_all(root);
    }
};

}  // namespace

// The shipped catalogue: every ball and tail record has its model, its show model and its icon.
TEST(SkinContent, ShippedCatalogueResolvesEveryModelAndIcon) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;  // the models name their layers
    std::vector<std::string> problems;
    EXPECT_TRUE(carom::SkinChecker::Check(problems));
    for (const auto& p : problems) ADD_FAILURE() << p;
}

// Each way a record can fail names the table file, the record and the field.
TEST_F(SkinContentTest, ReportsEachMissingPieceByFileRecordAndField) {
    Write(root / "Config/BallSkin.csv",
          "ID,Icon,SourceName,mType,Priority\n"
          "1,good,Ball_Good,1,10\n"
          "2,good,Ball_Missing,1,5\n"   // no model
          "3,absent,Ball_Good,2,5\n"    // no icon
          "4,good,Ball_Broken,1,5\n"    // a model that does not build
          "5,good,Ball_Empty,1,5\n");   // a model that draws nothing
    Write(root / "Config/TailSkin.csv",
          "ID,Icon,SourceName,mType,Priority\n"
          "1,good,Tail_Good,1,10\n"
          "7,good,Tail_NoShow,2,5\n"    // a model but no show model
          "8,good,Ball_Good,1,5\n");    // a ball where a trail belongs
    Write(root / "Prefabs/Skin/Ball_Good.json", kBallModel);
    Write(root / "Prefabs/Skin/Ball_Broken.json",
          R"({"format": 1, "root": {"name": "B", "components": [{"type": "NoSuchRenderer"}]}})");
    Write(root / "Prefabs/Skin/Ball_Empty.json", R"({"format": 1, "root": {"name": "E"}})");
    Write(root / "Prefabs/Skin/Tail_Good.json", kTrailModel);
    Write(root / "Prefabs/Skin/Tail_NoShow.json", kTrailModel);
    Write(root / "Prefabs/Show/Tail_Good.json", kBallModel);
    Write(root / "Prefabs/Show/Ball_Good.json", kBallModel);
    WritePng(root / "Image/Icon/good.png");

    std::vector<std::string> problems;
    EXPECT_FALSE(carom::SkinChecker::Check(problems));
    ASSERT_EQ(problems.size(), 6u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0], "data/Config/BallSkin.csv: ID 2: SourceName: Prefabs/Skin/Ball_Missing not found");
    EXPECT_EQ(problems[1], "data/Config/BallSkin.csv: ID 3: Icon: Image/Icon/absent not found");
    EXPECT_EQ(problems[2].rfind("data/Config/BallSkin.csv: ID 4: SourceName: ", 0), 0u) << problems[2];
    EXPECT_NE(problems[2].find("NoSuchRenderer"), std::string::npos) << problems[2];
    EXPECT_EQ(problems[3], "data/Config/BallSkin.csv: ID 5: SourceName: Prefabs/Skin/Ball_Empty has no MeshRenderer with a mesh");
    EXPECT_EQ(problems[4], "data/Config/TailSkin.csv: ID 7: SourceName: Prefabs/Show/Tail_NoShow not found");
    EXPECT_EQ(problems[5], "data/Config/TailSkin.csv: ID 8: SourceName: Prefabs/Skin/Ball_Good has no TrailRenderer");
}

// A table that cannot be read is one line naming the file, not a crash.
TEST_F(SkinContentTest, UnreadableTableIsOneLineNamingTheFile) {
    Write(root / "Config/TailSkin.csv", "ID,Icon,SourceName,mType,Priority\n1,good,Tail_Good,1,10\n");
    Write(root / "Prefabs/Skin/Tail_Good.json", kTrailModel);
    Write(root / "Prefabs/Show/Tail_Good.json", kBallModel);
    WritePng(root / "Image/Icon/good.png");
    std::vector<std::string> problems;
    EXPECT_FALSE(carom::SkinChecker::Check(problems));
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0].rfind("data/Config/BallSkin.csv: ", 0), 0u) << problems[0];
}

// The command: exit 0 on the shipped data, 1 with the problem lines on a broken data root, 2 on a
// bad subcommand.
TEST_F(SkinContentTest, SkinsCheckCommandExitsByResult) {
    std::string bin = CAROM_BINARY_PATH;
    auto ok = RunProcess(bin + " skins check");
    EXPECT_EQ(ok.code, 0) << ok.out;
    EXPECT_NE(ok.out.find("0 problem(s)"), std::string::npos) << ok.out;

    fs::create_directories(root / "Settings");  // the layer table every run loads
    fs::copy(fs::path(CAROM_SOURCE_DATA_DIR) / "Settings", root / "Settings", fs::copy_options::recursive);
    Write(root / "Config/BallSkin.csv", "ID,Icon,SourceName,mType,Priority\n1,none,Ball_None,1,10\n");
    Write(root / "Config/TailSkin.csv", "ID,Icon,SourceName,mType,Priority\n");
    auto bad = RunProcess(bin + " --data " + root.string() + " skins check");
    EXPECT_EQ(bad.code, 1) << bad.out;
    EXPECT_NE(bad.out.find("data/Config/BallSkin.csv: ID 1: SourceName: Prefabs/Skin/Ball_None not found"), std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find("data/Config/BallSkin.csv: ID 1: Icon: Image/Icon/none not found"), std::string::npos) << bad.out;

    EXPECT_EQ(RunProcess(bin + " skins bogus 2>/dev/null").code, 2);
}
