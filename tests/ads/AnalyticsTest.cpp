// Analytics: the exact events (names and parameters in order) of level start, fail and win, of a
// rewarded and an interstitial flow, read back from the JSON-lines log that --analytics-log
// writes; and the vocabulary's special cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "ads/AdsFixture.h"
#include "objects/LevelTarget.h"
#include "support/RunProcess.h"

namespace fs = std::filesystem;
using Event = AdsFixture::Event;
using P = GameAnalyticMgr::Params;

namespace {

// Turns each line of the log back into an event so that tests can compare whole lists. A line that
// is not valid JSON, or lacks "event" or "params", throws and fails the test; a file that cannot
// be opened gives an empty list.
std::vector<Event> ReadLog(const fs::path& path) {
    std::vector<Event> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // ordered_json keeps the keys in the order written, whereas plain json would sort them and
        // hide a wrong parameter order.
        auto j = nlohmann::ordered_json::parse(line);
        Event e{j.at("event").get<std::string>(), {}};
        // get<std::string> throws on a number, so this also demands that parameter values are
        // logged as text.
        for (auto& [k, v] : j.at("params").items()) e.params.emplace_back(k, v.get<std::string>());
        out.push_back(std::move(e));
    }
    return out;
}

class AnalyticsLog : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time from writing
        // into one file.
        log = fs::temp_directory_path() / ("carom-analytics-" + std::to_string(getpid()) + ".jsonl");
        f.game.StartUp();
        f.StartAds();
        f.WaitLoaded();
        // Logging is switched on only after start-up and the first loads, so their events stay out
        // of the file and a test sees just what it causes.
        ASSERT_TRUE(GameAnalyticMgr::SetLogFile(log.string()));
    }
    void TearDown() override {
        // Stops the logging first, so that the file is no longer in use when it is removed and
        // later tests do not write to it.
        GameAnalyticMgr::SetLogFile("");
        fs::remove(log);
    }
    // The events logged since SetUp, without the load notices of the SDK.
    std::vector<Event> Logged() {
        std::vector<Event> out;
        for (auto& e : ReadLog(log))
            if (e.name != "ads_interstitial_loaded") out.push_back(e);
        return out;
    }
    void HitAllTargets() {
        for (auto& t : f.game.levelManager->LevelTargets)
            if (t) t->BeenHitByPlayer();
        // Gives the game two frames to notice that the targets are hit and to settle the level as
        // won.
        f.Frames(2);
    }
    AdsFixture f;
    fs::path log;
};

TEST_F(AnalyticsLog, LevelStartThenFail) {
    f.game.levelManager->StartLevel(-2.0f);
    f.Seconds(0.5f);
    // Three balls that come to rest without winning use up the level, with one frame after each
    // for the game to take note.
    for (int ball = 0; ball < 3; ++ball) {
        f.game.BallStops();
        f.Frames(1);
    }
    ASSERT_EQ(f.game.levelManager->LevelState(), GameLogic::ELevelState::Fail);
    auto events = Logged();
    // Exactly two events also means no interstitial request: the cool-down from launch has hardly
    // begun. The size is asserted first because the lines below index into the list.
    ASSERT_EQ(events.size(), 2u);
    // This event uses the level itself as the parameter name with the value "1", whereas the fail
    // and win events carry it as the value of level_name.
    EXPECT_EQ(events[0], (Event{"level_enter", P{{"0_1", "1"}}}));
    EXPECT_EQ(events[1].name, "level_fail");
    ASSERT_EQ(events[1].params.size(), 2u);
    EXPECT_EQ(events[1].params[0], (std::pair<std::string, std::string>{"level_name", "0_1"}));
    EXPECT_EQ(events[1].params[1].first, "level_usetime");
    // 0.5 s of play plus the three frames of the loop make 0.55 s; the tolerance is a little over
    // one frame.
    EXPECT_NEAR(std::stof(events[1].params[1].second), 0.5f + 3.0f / 60.0f, 0.02f);
}

TEST_F(AnalyticsLog, LevelStartThenWin) {
    f.game.levelManager->StartLevel(-2.0f);
    HitAllTargets();
    ASSERT_EQ(f.game.levelManager->LevelState(), GameLogic::ELevelState::Succeed);
    auto events = Logged();
    // A win reports two events, level_total ahead of level_win, where a failed level reports one.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (Event{"level_enter", P{{"0_1", "1"}}}));
    EXPECT_EQ(events[1], (Event{"level_total", P{{"level_name", "0_1"}}}));
    EXPECT_EQ(events[2].name, "level_win");
    EXPECT_EQ(events[2].params[0].second, "0_1");
    EXPECT_EQ(events[2].params[1].first, "level_usetime");
}

TEST_F(AnalyticsLog, RewardedFlow) {
    // The requester's click report, then the request, watched to the end.
    GameAnalyticMgr::AwardVideo("multiply_balls", EAdAnaState::clickbtn, "level0_1");
    ASSERT_TRUE(f.ads->ShowIncentivizedAd("game_skill", [](const std::string&) {}, AwardAdType::multiply_balls,
                                          "level0_1", true));
    f.Frames(1);
    // A click on the ad itself adds no event, as the expected list below shows.
    f.sdk->ClickAd();
    f.sdk->SkipToEnd();
    f.sdk->Close();
    // The show event keeps name and location apart, while the complete event joins them with an
    // underscore into its location and adds the ad source name from the test settings.
    EXPECT_EQ(Logged(), (std::vector<Event>{
                            {"ads_RVbutton_click", P{{"name", "multiply_balls"}, {"location", "level0_1"}}},
                            {"ads_RV_show", P{{"name", "multiply_balls"}, {"location", "level0_1"}}},
                            {"ads_RV_complete", P{{"location", "multiply_balls_level0_1"}, {"network", "test_source"}}},
                        }));
}

TEST_F(AnalyticsLog, InterstitialFlow) {
    f.game.levelManager->OnLevelFailed.Invoke({0, 1});  // 30 s cool-down from launch not over
    EXPECT_TRUE(Logged().empty());
    // The clock stands a little past 1 s, so a last close at -30 puts more than 30 s between and
    // ends the cool-down without waiting for it.
    f.ads->lastInterstitialAdTime = -30.0f;
    f.game.levelManager->OnLevelFailed.Invoke({0, 1});
    f.Frames(1);
    f.sdk->SkipToEnd();
    f.sdk->Close();
    // Long enough for the reload that follows the close, at 1 s latency, to report itself in the
    // log.
    f.Seconds(1.1f);
    EXPECT_EQ(Logged(), (std::vector<Event>{
                            {"ads_interstitial_request", P{{"ads_interstitial_request", "1"}}},
                            {"ads_interstitial_show", P{{"location", "level0_1"}, {"network", "test_source"}}},
                        }));
    // Reads the raw log because Logged leaves out the load notices.
    EXPECT_EQ(ReadLog(log).back(), (Event{"ads_interstitial_loaded", P{{"ads_interstitial_loaded", "1"}}}))
        << "reloaded after the close";
}

TEST(AnalyticsVocabulary, SpecialCases) {
    AdsFixture f;
    GameAnalyticMgr::Prop_Skin_Get(ESkinType::Tail, ESkinGetWay::diamond_redeem, "shop_tail");
    EXPECT_EQ(f.events.back(), (Event{"skin_obtain", P{{"name", "tail"}, {"amount", "1"}, {"way", "diamond_redeem"},
                                                        {"location", "shop_tail"}}}));
    // The caller gives no location; shop_tail is derived from the way the diamonds were spent.
    GameAnalyticMgr::Prop_Diamond_Use(120, EUseDiamondWay::purchase_tail);
    EXPECT_EQ(f.events.back(), (Event{"virtualcurrency_consume", P{{"name", "diamond"}, {"amount", "120"},
                                                                    {"way", "purchase_tail"}, {"location", "shop_tail"}}}));
    // The first argument and the empty location do not appear in the event, whose only parameter
    // repeats the event name.
    GameAnalyticMgr::Interstitial("Interstitial", EADInterstitial::ads_interstitial_loadFail, "");
    EXPECT_EQ(f.events.back(), (Event{"ads_interstitial_loadFail", P{{"ads_interstitial_loadFail", "1"}}}));
    size_t before = f.events.size();
    GameAnalyticMgr::AwardVideo("revive", EAdAnaState::succeed, "");
    EXPECT_EQ(f.events.size(), before) << "succeed builds no event";
    // No show was reported before, so type and location are both empty and only the joining
    // underscore is left.
    GameAnalyticMgr::AwardVideo_Complete("net");
    EXPECT_EQ(f.events.back(), (Event{"ads_RV_complete", P{{"location", "_"}, {"network", "net"}}}))
        << "a close without a show";
    GameAnalyticMgr::LevelStart({12, 1});
    // Fails in the same frame as the start, so the time is zero and is written as "0" without
    // decimals.
    GameAnalyticMgr::LevelFail({12, 1});
    EXPECT_EQ(f.events.back(), (Event{"level_fail", P{{"level_name", "12_1"}, {"level_usetime", "0"}}}));
    EXPECT_EQ(GameAnalyticMgr::GetLevelStr({12, 1}), "level12_1");
    f.Frames(1);
    // One frame after the start the time is 1/60 s. The failure reported in between did not
    // restart the measurement.
    GameAnalyticMgr::LevelFinish({12, 1});
    EXPECT_EQ(f.events.back().params[1].second, "0.01666667") << "float text: seven significant digits";
}

// SetFirstLaunchPoint arms the report and FirstLaunchPoint sends it with the current level as
// parameter name, here "0-1" with a hyphen. Arming it a second time has no effect, so the second
// call sends nothing.
TEST(AnalyticsVocabulary, FirstExitAfterInstallationOnly) {
    AdsFixture f;
    f.game.StartUp();
    GameAnalyticMgr::SetFirstLaunchPoint();
    GameAnalyticMgr::FirstLaunchPoint();
    EXPECT_EQ(f.events.back(), (Event{"firstOpenFirstExit_location", P{{"0-1", "1"}}}));
    GameAnalyticMgr::SetFirstLaunchPoint();
    size_t before = f.events.size();
    GameAnalyticMgr::FirstLaunchPoint();
    EXPECT_EQ(f.events.size(), before);
}

// The command line writes the log: a headless autoplay of one level, start to win.
TEST(AnalyticsCommandLine, LogsTheEventsOfAPlayedLevel) {
    fs::path dir = fs::temp_directory_path() / ("carom-analytics-cli-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left, since an old save or log
    // would change the events.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A fill of 0 keeps ads out of the run, so the level is played without overlays.
    auto r = RunProcess(std::string(CAROM_BINARY_PATH) + " --headless --autoplay --levels 1 --ads-fill 0 --save-dir " +
                        dir.string() + " --analytics-log " + (dir / "events.jsonl").string() + " 2>/dev/null");
    EXPECT_EQ(r.code, 0) << r.out;
    std::vector<std::string> names;
    for (auto& e : ReadLog(dir / "events.jsonl")) names.push_back(e.name);
    // The home screen reports its opening at start-up; then the bot's tap on the menu starts the
    // level.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "ui");
    EXPECT_EQ(names[1], "level_enter");
    // Only the two ends of the list are fixed, which leaves room for other events during play.
    // Stepping back two from the end is valid because at least four names were asserted above.
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), (std::vector<std::string>{"level_total", "level_win"}));
    fs::remove_all(dir);
}

}  // namespace
