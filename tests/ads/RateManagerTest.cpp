// The rating prompt: first-launch day at level 4, later days at the fourth eligible level start of
// a run, asked once, and asked again in a later run only after the SDK failed to show it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "ads/AdsFixture.h"

namespace fs = std::filesystem;
using engine::WallClock;
using EOverlay = engine::PublisherSdk::EOverlay;

namespace {

class RatePrompt : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("carom-rate-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    // One run of the game on the shared save file, on `today`.
    std::unique_ptr<AdsFixture> Run(WallClock::Date today, float rateFailure = 0.0f) {
        auto s = AdsFixture::TestSettings();
        s.rateFailureRate = rateFailure;
        auto f = std::make_unique<AdsFixture>(engine::KeyValueStore::Open(file), true, s);
        WallClock::SetDate(today);
        f->game.StartUp();
        f->StartAds();
        return f;
    }
    // A level start of `level` once 2 s of play have passed: true when the prompt came up.
    static bool StartAt(AdsFixture& f, GameLogic::LevelID level) {
        f.game.levelManager->SetCurLevel(level);
        f.ads->interstitialAdTimer = 2.0f;
        f.ads->lastInterstitialAdTime = f.Now();  // no interstitial in the way
        f.game.levelManager->StartLevel(0.0f);
        bool up = f.sdk->Overlay() == EOverlay::Rate;
        if (up) f.sdk->Rate(0);
        f.Frames(2);
        return up;
    }
    fs::path file;
};

TEST_F(RatePrompt, FirstLaunchDayAsksAtLevelFourWithSubLevelAtMostOne) {
    auto f = Run({2026, 3, 5});
    EXPECT_EQ(f->game.Store().GetString(RateManager::key_FirstEnterRate), "3/5/2026");
    for (int group : {1, 2, 3}) EXPECT_FALSE(StartAt(*f, {group, 1})) << group;
    EXPECT_FALSE(StartAt(*f, {4, 2}));
    EXPECT_EQ(RateManager::EnterCount, 0) << "the first day counts nothing";
    EXPECT_TRUE(StartAt(*f, {4, 0}));
    EXPECT_FALSE(StartAt(*f, {4, 1})) << "asked once";
}

TEST_F(RatePrompt, LaterDayAsksAtTheFourthEligibleStartWhateverTheLevel) {
    Run({2026, 3, 5}).reset();
    auto f = Run({2026, 3, 9});
    EXPECT_FALSE(StartAt(*f, {2, 3})) << "sub-level 3 is not eligible and is not counted";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(StartAt(*f, {7, 1})) << i;
    EXPECT_TRUE(StartAt(*f, {9, 1}));
    f.reset();
    auto next = Run({2026, 3, 10});
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(StartAt(*next, {1, 1})) << "never again, in any run";
}

TEST_F(RatePrompt, ADialogFailureAllowsItAgainOnlyInTheNextRun) {
    Run({2026, 3, 5}).reset();
    auto f = Run({2026, 3, 9}, /*rateFailure=*/1.0f);
    for (int i = 0; i < 3; ++i) StartAt(*f, {1, 1});
    f->game.levelManager->SetCurLevel({1, 1});
    f->ads->interstitialAdTimer = 2.0f;
    f->game.levelManager->StartLevel(0.0f);
    EXPECT_TRUE(f->game.Store().HasKey(RateManager::key_EnterRate));
    f->Frames(1);  // the SDK reports the failure
    EXPECT_FALSE(f->game.Store().HasKey(RateManager::key_EnterRate));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(StartAt(*f, {1, 1})) << "not in this run";
    f.reset();
    RateManager::EnterCount = 0;  // a new process
    auto next = Run({2026, 3, 10});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(StartAt(*next, {1, 1}));
    EXPECT_TRUE(StartAt(*next, {1, 1})) << "the counting starts again";
}

TEST_F(RatePrompt, AnotherDateFormatMakesTheFirstDayALaterDay) {
    Run({2026, 3, 5}).reset();
    auto f = Run({2026, 3, 5});
    WallClock::SetShortDatePattern("dd.MM.yyyy");
    EXPECT_EQ(WallClock::ShortDate(), "05.03.2026");
    EXPECT_FALSE(StartAt(*f, {4, 1})) << "level 4 no longer counts as the first day's";
    EXPECT_EQ(RateManager::EnterCount, 1);
}

TEST_F(RatePrompt, TheChoiceGoesToTheLevelReportLog) {
    auto f = Run({2026, 3, 5});
    f->game.levelManager->SetCurLevel({4, 1});
    f->ads->interstitialAdTimer = 3.0f;
    f->game.levelManager->StartLevel(0.0f);
    ASSERT_EQ(f->sdk->Overlay(), EOverlay::Rate);
    EXPECT_TRUE(f->game.scene.Clock().Paused());
    f->sdk->Rate(5);
    EXPECT_FALSE(f->game.scene.Clock().Paused());
    EXPECT_EQ(f->sdk->LastRating(), 5);
    std::ifstream in(file.parent_path() / engine::PublisherSdk::ReportFileName);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    EXPECT_NE(last.find(R"("report":"rating","stars":5,"choice":"rated")"), std::string::npos) << last;
}

}  // namespace

namespace {

// A number stored where the first-launch date belongs never equals today's text: the later-day
// rule applies, nothing crashes and the stored value is left alone.
TEST(RatePromptStore, ANumberForTheFirstDayCountsAsALaterDay) {
    auto store = engine::KeyValueStore::OpenInMemory();
    store->SetInt(RateManager::key_FirstEnterRate, 305);
    AdsFixture f(std::move(store));
    f.game.StartUp();
    f.StartAds();
    EXPECT_EQ(f.rate->FirstEnterTime, "305");
    EXPECT_TRUE(f.rate->canEnterRate);
    f.game.levelManager->SetCurLevel({4, 1});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.rate->CanShow());
    EXPECT_TRUE(f.rate->CanShow());
    EXPECT_EQ(f.game.Store().GetInt(RateManager::key_FirstEnterRate), 305);
}

}  // namespace
