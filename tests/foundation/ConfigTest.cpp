/*
 * Checks how CSV tables become typed config records, from the packaged files down to single text
 * operations. Most tests decode short CSV strings through ConfigLoadTool and look at the resulting
 * table, its log messages or the ConfigLoadError it throws. Others load by type through Resources,
 * whose roots and keep-loaded setting are shared by the whole process and are set back after use.
 * The fixture supplies the packaged data root and collects error logs in `errors`.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "foundation/FoundationFixture.h"
#include "foundation/config/BallSkinConfig.h"
#include "foundation/config/ConfigLoadTool.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/config/ConfigParse.h"
#include "foundation/config/ConstStringDataConfig.h"
#include "foundation/config/GameParamsConfig.h"
#include "foundation/config/TailSkinConfig.h"
#include "platform/resources/Resources.h"

namespace FoundationTests {

namespace fs = std::filesystem;

using namespace Assets::Config;

// Decodes text without touching a file; the path given here serves as the name that error messages
// start with.
std::unique_ptr<BallSkinConfig> BallsFrom(const std::string& csv) {
    return ConfigLoadTool::Decode<BallSkinConfig, BallSkin>(csv, "data/Config/BallSkin.csv");
}

std::string LoadErrorOf(const std::string& csv) {
    try {
        BallsFrom(csv);
    } catch (const ConfigLoadError& e) {
        return e.what();
    }
    // A text no error uses, so a load that wrongly succeeds shows up as a readable mismatch.
    return "(no error)";
}

using ConfigTest = SceneFixture;

TEST_F(ConfigTest, PackagedTablesLoad) {
    ConfigManger& cfg = ConfigManger::Instance();
    cfg.LoadConfig();
    const GameParams& p = *cfg.GameParam();
    EXPECT_EQ(p.ID, 1u);
    EXPECT_EQ(p.PlayerReviveLife, 3);
    EXPECT_EQ(p.PlayerDefaultLife, 3);
    EXPECT_EQ(p.LevelCount, 20);
    EXPECT_EQ(p.SkillSpawnBallCount, 5);
    EXPECT_EQ(p.ReviveDiamondCount, 100);
    EXPECT_EQ(p.DefaultBallSkin, 1u);
    EXPECT_EQ(p.SeeADDiamond, 50u);
    EXPECT_EQ(p.GMLineTime, 60);

    // The two tables have different types, so their pointers are cast to const void* to share one
    // loop.
    for (const auto* table : {static_cast<const void*>(cfg.BallSkin.get()), static_cast<const void*>(cfg.TailSkin.get())})
        ASSERT_NE(table, nullptr);
    const auto& balls = cfg.BallSkin->GetDataList();
    const auto& tails = cfg.TailSkin->GetDataList();
    ASSERT_EQ(balls.size(), 10u);
    ASSERT_EQ(tails.size(), 10u);
    for (size_t i = 0; i < balls.size(); ++i) {
        // Ids follow file order from 1, so row 0 has id 1 and row 9 has id 10.
        EXPECT_EQ(balls[i]->ID, i + 1);
        EXPECT_EQ(tails[i]->ID, i + 1);
    }
    EXPECT_EQ(balls[0]->Icon, "ball_classic");
    EXPECT_EQ(balls[0]->SourceName, "Ball_Classic");
    // A generic lambda, because the ball and tail lists hold different record types.
    auto byAd = [](const auto& list) {
        return std::count_if(list.begin(), list.end(), [](auto& s) { return s->GetSkinWay == EGetSkinWay::SeeAD; });
    };
    EXPECT_GE(byAd(balls), 2);
    EXPECT_LE(byAd(balls), 3);
    EXPECT_GE(byAd(tails), 2);
    EXPECT_LE(byAd(tails), 3);
    EXPECT_EQ(cfg.BallSkin->GetData(p.DefaultBallSkin)->GetSkinWay, EGetSkinWay::Diamond);

    // Reloading replaces the tables and keeps the cached record.
    const GameParams* cached = cfg.GameParam().get();
    cfg.LoadConfig();
    EXPECT_EQ(cfg.GameParam().get(), cached);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ConfigTest, MissingKeyLogsTheTableClassAndKey) {
    auto balls = BallsFrom("ID,Icon,SourceName,mType,Priority\n1,i,s,1,5\n");
    EXPECT_EQ(balls->GetData(99), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "can't find Assets.Config.BallSkinConfig data by key = 99");
    // A table that was never filled behaves like one lacking the key: null and a log line, no
    // exception.
    GameParamsConfig params;
    EXPECT_EQ(params.GetData(1), nullptr);
    EXPECT_EQ(errors.back(), "can't find Assets.Config.GameParamsConfig data by key = 1");
}

TEST_F(ConfigTest, DataListIsBuiltOnceAndFirstKeyWins) {
    // Three rows but two distinct ids: the third repeats id 1, so it is dropped and "first" stays.
    auto balls = BallsFrom("ID,Icon,SourceName,mType,Priority\n1,first,s,1,5\n2,i,s,1,5\n1,dup,s,1,5\n");
    ASSERT_EQ(balls->Count(), 2u);
    EXPECT_EQ(balls->GetData(1)->Icon, "first");
    // The first call builds the list. The record added afterwards raises Count() to 3, but the
    // same list object still holds 2, so rows must be added before the list is first asked for.
    const auto& list = balls->GetDataList();
    auto extra = std::make_shared<BallSkin>();
    extra->ID = 3;
    balls->AddData(extra);
    EXPECT_EQ(balls->Count(), 3u);
    EXPECT_EQ(&balls->GetDataList(), &list);
    EXPECT_EQ(balls->GetDataList().size(), 2u);
}

TEST_F(ConfigTest, SkinWayFollowsMType) {
    // Of these values 2 alone means SeeAD; 0 and the unlisted 3 fall back to Diamond.
    for (auto [mType, way] : {std::pair{0, EGetSkinWay::Diamond}, std::pair{1, EGetSkinWay::Diamond},
                              std::pair{2, EGetSkinWay::SeeAD}, std::pair{3, EGetSkinWay::Diamond}}) {
        auto balls = BallsFrom("ID,Icon,SourceName,mType,Priority\n1,i,s," + std::to_string(mType) + ",5\n");
        EXPECT_EQ(balls->GetData(1)->GetSkinWay, way) << "mType " << mType;
    }
    // Values are matched by header name: 7 is Priority, 2 is mType and 4 is ID, and the Note
    // column has no field to go to.
    auto tails = ConfigLoadTool::Decode<TailSkinConfig, TailSkin>("Priority,mType,ID,SourceName,Icon,Note\n7,2,4,s,i,x\n",
                                                                  "TailSkin.csv");
    EXPECT_EQ(tails->GetData(4)->GetSkinWay, EGetSkinWay::SeeAD);  // columns in any order, extras ignored
    EXPECT_EQ(tails->GetData(4)->Weight(), 7);
}

TEST_F(ConfigTest, MalformedTablesNameFileRowAndField) {
    const std::string header = "ID,Icon,SourceName,mType,Priority\n";
    // Rows are counted from the header as row 1, so the third data row is row 4.
    EXPECT_EQ(LoadErrorOf(header + "1,i,s,1,5\n2,i,s,1,5\n3,i,s,1,x\n"),
              "data/Config/BallSkin.csv: row 4: Priority: 'x' is not an integer");
    EXPECT_EQ(LoadErrorOf(header + "-1,i,s,1,5\n"),
              "data/Config/BallSkin.csv: row 2: ID: '-1' is not a non-negative integer");
    // A column absent from the header is reported against row 1, whereas a row that is too short
    // is reported at its own number with the first field it lacks.
    EXPECT_EQ(LoadErrorOf("ID,Icon,SourceName,Priority\n1,i,s,5\n"),
              "data/Config/BallSkin.csv: row 1: mType: missing column");
    EXPECT_EQ(LoadErrorOf(header + "1,i,s\n"), "data/Config/BallSkin.csv: row 2: mType: missing value");
    EXPECT_EQ(LoadErrorOf(header + "1,\"i,s,1,5\n"), "data/Config/BallSkin.csv: row 2: quoted field is not closed");
    EXPECT_EQ(LoadErrorOf(""), "data/Config/BallSkin.csv: row 1: missing header row");
}

// The tools' sessions keep the decoded table and hand each load a copy: game code may change its
// rows, so a change made in one session never reaches the next; a rewritten file is decoded anew.
TEST_F(ConfigTest, KeptTablesAreCopiedPerLoadAndFollowTheFile) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("carom-config-kept-" + std::to_string(::getpid()));
    fs::create_directories(root / "Config");
    const std::string header = "ID,Icon,SourceName,mType,Priority\n";
    std::ofstream(root / "Config" / "BallSkin.csv") << header << "1,a,Ball_A,1,10\n2,b,Ball_B,2,20\n";
    // The temporary root is listed first, so its two-row BallSkin.csv is found ahead of the
    // packaged ten-row one.
    engine::Resources::SetRoots({root, CAROM_SOURCE_DATA_DIR});
    engine::Resources::SetKeepLoaded(true);
    auto first = ConfigLoadTool::LoadConfig<BallSkinConfig, BallSkin>();
    // Changes the copy handed to the first load; had the kept table been shared, the second load
    // would show this text.
    first->GetData(2)->Icon = "changed by the game";
    auto second = ConfigLoadTool::LoadConfig<BallSkinConfig, BallSkin>();
    ASSERT_EQ(second->Count(), 2u);
    EXPECT_NE(second->GetData(2), first->GetData(2)) << "no record is shared";
    EXPECT_EQ(second->GetData(2)->Icon, "b");
    EXPECT_EQ(second->GetData(2)->GetSkinWay, EGetSkinWay::SeeAD);
    EXPECT_EQ(second->GetDataList().front()->ID, 1u) << "the same order";
    // Opening the stream truncates the file, so the kept two-row table no longer matches what is
    // on disk.
    std::ofstream(root / "Config" / "BallSkin.csv") << header << "7,c,Ball_C,1,5\n";
    auto rewritten = ConfigLoadTool::LoadConfig<BallSkinConfig, BallSkin>();
    ASSERT_EQ(rewritten->Count(), 1u);
    EXPECT_EQ(rewritten->GetDataList().front()->ID, 7u);
    // Keeping is turned off and the normal root restored before the directory is deleted, so later
    // tests do not look in a place that is gone.
    engine::Resources::SetKeepLoaded(false);
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    fs::remove_all(root);
}

TEST_F(ConfigTest, StreamsAndMissingResources) {
    // A null stream gives a null table and no exception. The extra parentheses stop the macro from
    // splitting the template arguments at their comma.
    EXPECT_EQ((ConfigLoadTool::LoadConfig<BallSkinConfig, BallSkin>(nullptr, "x.csv")), nullptr);
    std::istringstream in("ID,Content\n1,a/nb\n");
    auto texts = ConfigLoadTool::LoadConfig<ConstStringDataConfig, ConstStringData>(&in, "ConstStringData.csv");
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->GetData(1)->Content, "a\nb");  // fixed up by DeserializeMember
    // No ConstStringData table is packaged.
    try {
        // With no arguments the resource path is worked out from the types, as the expected
        // message shows.
        ConfigLoadTool::LoadConfig<ConstStringDataConfig, ConstStringData>();
        FAIL() << "expected a load failure";
    } catch (const ConfigLoadError& e) {
        EXPECT_STREQ(e.what(), "data/Config/ConstStringData.csv: cannot be loaded");
    }
}

TEST(ConfigParseTest, TextOperations) {
    EXPECT_TRUE(ConfigParse::StringIsNull("0"));
    EXPECT_TRUE(ConfigParse::StringIsNull(""));
    EXPECT_FALSE(ConfigParse::StringIsNull("00"));
    // A lone "0" counts as no value, so it gives an empty list and not {0}; the string version
    // answers with an empty optional.
    EXPECT_TRUE(ConfigParse::ToIntList("0", ',').empty());
    EXPECT_FALSE(ConfigParse::ToStringList("0", ',').has_value());
    EXPECT_EQ(ConfigParse::ToStringList("a,b,", ','), (std::vector<std::string>{"a", "b"}));
    // The empty piece between the two semicolons is skipped, not read as 0.
    EXPECT_EQ(ConfigParse::ToIntList("1;-2;;3", ';'), (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(ConfigParse::ToUintList("4,5,", ','), (std::vector<uint32_t>{4, 5}));
    EXPECT_THROW(ConfigParse::ToUintList("-4", ','), std::invalid_argument);
    EXPECT_EQ(ConfigParse::ReplaceNewLineSymbol("a/nb"), "a\nb");
    // The C++ literal holds a backslash followed by n, then a slash followed by n; both
    // two-character forms become a real line break.
    EXPECT_EQ(ConfigParse::ReplaceNewLineSymbol("a\\nb/n"), "a\nb\n");
    EXPECT_EQ(ConfigParse::DelQuotationMarks("\"quoted\""), "quoted");
    // Quotation marks are removed as a pair; a single one at the end stays.
    EXPECT_EQ(ConfigParse::DelQuotationMarks("plain\""), "plain\"");
}

}  // namespace FoundationTests
