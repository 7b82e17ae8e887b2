// Daily diamond ads: ten rewarded views a calendar day with a 10 s cool-down after each but the
// last, persisted across restarts; the day code (month * 101 + day) decides what "today" is.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "ads/AdsFixture.h"
#include "economy/PlayerData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::WallClock;

namespace {

// One launch of the game on a save file shared by the launches of a test.
class Launch {
public:
    // Order matters here. The date is set before anything starts, because Initialize compares it
    // with the stored day. WaitLoaded comes after Initialize, so a restored cool-down already runs
    // during the wait. The button and label are built last and mean nothing to the manager until
    // OpenShop hands them over.
    explicit Launch(const fs::path& file, WallClock::Date today = {2026, 3, 5})
        : f(engine::KeyValueStore::Open(file)) {
        WallClock::SetDate(today);
        f.game.StartUp();
        f.StartAds();
        f.ads->interstitialAdCD = 1e9f;  // no idle interstitial in the way of the shop
        PlayerData::Instance().Initialize();
        coins.Initialize();
        f.WaitLoaded();
        auto* btnObj = f.game.scene.CreateObject("Btn_FreeDiamond");
        button = btnObj->AddComponent<engine::ui::Button>();
        label = f.game.scene.CreateObject("Txt_Timer", btnObj->GetTransform())->AddComponent<engine::ui::Text>();
    }
    void OpenShop() {
        // The callback captures this and appends to states, so the Launch has to stay in place
        // while the manager can still call it. SetAdBtn reports the current state at once, which
        // is why states has one entry right after opening.
        coins.SetAdBtn(button, label, [this](bool canPress) { states.push_back(canPress); });
    }
    // The button press, a rewarded ad watched to the end, the reward one frame later.
    bool WatchOne() {
        int before = coins.CurDaySeeCount();
        // During a cool-down the press opens no overlay, so the function returns false before any
        // frame runs and costs no game time.
        coins.ClickSeeAD(AwardAdType::Ads_shop, "shop_ball_diamond");
        if (f.sdk->Overlay() != engine::PublisherSdk::EOverlay::Rewarded) return false;
        f.sdk->SkipToEnd();
        f.sdk->Close();
        f.Frames(1);
        f.Seconds(1.1f);  // the next ad loads (the cool-down ticks meanwhile)
        // Comparing with the count taken before the press also catches a reward granted twice, not
        // just a missing one.
        return coins.CurDaySeeCount() == before + 1;
    }

    AdsFixture f;
    // The manager is a singleton that outlives each Launch. A second Launch in the same test
    // therefore depends on Initialize to take its state from the save file.
    CoinAdsManager& coins = CoinAdsManager::Instance();
    engine::ui::Button* button = nullptr;
    engine::ui::Text* label = nullptr;
    std::vector<bool> states;
};

// Gives each test an empty save file that several launches can reopen one after another. The
// process id in the directory name keeps test processes running side by side apart.
class DailyAds : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("carom-coinads-" + std::to_string(getpid()));
        // A directory left behind by an earlier process with the same id would otherwise bring its
        // old counters into the test.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    fs::path file;
};

// A day is at most 31, well below 101, so no two dates of one year share a code: 3 * 101 + 5 = 308
// and 12 * 101 + 31 = 1243. The year is not part of it.
TEST(DayCode, IsMonthTimes101PlusDay) {
    EXPECT_EQ(CoinAdsManager::DayCode(3, 5), 308);
    EXPECT_EQ(CoinAdsManager::DayCode(12, 31), 1243);
    EXPECT_EQ(CoinAdsManager::DayCode(1, 1), 102);
}

TEST_F(DailyAds, TenViewsWithCoolDownsThenTheButtonIsHidden) {
    Launch l(file);
    EXPECT_EQ(l.f.game.Store().GetInt(CoinAdsManager::_key_coinADDate), 308) << "a fresh install starts the day";
    l.OpenShop();
    EXPECT_EQ(l.states, std::vector<bool>{true});
    int diamonds = PlayerData::Instance().Diamond();
    for (int view = 1; view <= 10; ++view) {
        SCOPED_TRACE(view);
        // Emptied for each view, so that front() is the report that the cool-down began and back()
        // the report that it ended.
        l.states.clear();
        // The previous cool-down has to end first: presses meanwhile are ignored.
        for (int wait = 0; !l.coins.CanSeeAd() && wait < 20; ++wait) {
            l.coins.ClickSeeAD(AwardAdType::Ads_shop, "shop_ball_diamond");
            EXPECT_EQ(l.f.sdk->Overlay(), engine::PublisherSdk::EOverlay::None);
            l.f.Seconds(1.0f);
        }
        ASSERT_TRUE(l.WatchOne());
        if (view < 10) {
            EXPECT_FALSE(l.button->Interactable());
            EXPECT_EQ(l.label->GetText(), "00:09") << "10 s, one of them gone while the next ad loaded";
            EXPECT_EQ(l.states.front(), false);
            // WatchOne already spent 1.1 s, so these 9 s bring the total to 10.1 s, just past the
            // 10 s cool-down.
            l.f.Seconds(9.0f);
            EXPECT_EQ(l.label->GetText(), "");
            EXPECT_TRUE(l.button->Interactable());
            EXPECT_EQ(l.states.back(), true);
        }
    }
    // Each view pays 50 diamonds, so ten views add 500.
    EXPECT_EQ(PlayerData::Instance().Diamond(), diamonds + 10 * 50);
    EXPECT_FALSE(l.button->GetGameObject()->ActiveSelf()) << "the tenth view hides the button";
    EXPECT_EQ(l.coins.CurCDTimer(), 0) << "and starts no cool-down";
    EXPECT_EQ(l.f.CountEvent("virtualcurrency_obtain"), 10);
}

TEST_F(DailyAds, CoolDownResumesAfterARestartAndTheCountKeepsTheDay) {
    {
        Launch l(file);
        ASSERT_TRUE(l.WatchOne());
        EXPECT_FALSE(l.WatchOne()) << "a press during the cool-down is ignored";
        // The refused press above used no time, so 1.1 s from the first view plus these 3 s take
        // four whole seconds off: 10 - 4 = 6.
        l.f.Seconds(3.0f);
        EXPECT_EQ(l.coins.CurCDTimer(), 6);
    }
    {
        Launch l(file);  // the same day: 6 s left (ticks during the launch's own wait aside)
        EXPECT_EQ(l.coins.CurDaySeeCount(), 1);
        EXPECT_EQ(l.f.game.Store().GetInt(CoinAdsManager::_key_seeCoinADCount), 1);
        // One more second passed while the constructor waited for the ads to load, so the 6 left
        // by the first launch reads 5.
        EXPECT_EQ(l.coins.CurCDTimer(), 5);
        l.OpenShop();
        EXPECT_EQ(l.states, std::vector<bool>{false}) << "the shop opened during a cool-down";
        EXPECT_FALSE(l.button->Interactable());
        l.f.Seconds(5.0f);
        EXPECT_EQ(l.states.back(), true);
    }
}

TEST_F(DailyAds, TheNextDayStartsAtZeroAndTheSameDateAYearLaterDoesNot) {
    {
        Launch l(file, {2026, 3, 5});
        ASSERT_TRUE(l.WatchOne());
    }
    {
        Launch l(file, {2027, 3, 5});  // no launch in between: the day code 308 matches
        EXPECT_EQ(l.coins.CurDaySeeCount(), 1);
    }
    {
        // 3 * 101 + 6 = 309 differs from the stored 308, so the count and the rest of the
        // cool-down are both dropped and the new code is saved.
        Launch l(file, {2027, 3, 6});
        EXPECT_EQ(l.coins.CurDaySeeCount(), 0);
        EXPECT_EQ(l.coins.CurCDTimer(), 0);
        l.OpenShop();
        EXPECT_TRUE(l.button->GetGameObject()->ActiveSelf());
        EXPECT_EQ(l.f.game.Store().GetInt(CoinAdsManager::_key_coinADDate), 309);
    }
}

TEST_F(DailyAds, BadStoredValuesFallBackOrAreClamped) {
    // The store function spoils one key of an otherwise valid store; count and coolDown are what
    // Initialize should make of it.
    struct Case {
        const char* what;
        std::function<void(engine::KeyValueStore&)> store;
        int count;
        int coolDown;
    };
    const std::vector<Case> cases = {
        {"text count", [](auto& s) { s.SetString(CoinAdsManager::_key_seeCoinADCount, "many"); }, 0, 0},
        {"negative count", [](auto& s) { s.SetInt(CoinAdsManager::_key_seeCoinADCount, -4); }, 0, 0},
        {"huge count", [](auto& s) { s.SetInt(CoinAdsManager::_key_seeCoinADCount, 1 << 30); }, 10, 0},
        {"cool-down of 1e9 s", [](auto& s) { s.SetInt(CoinAdsManager::_key_coinADTimer, 1000000000); }, 0, 10},
        {"negative cool-down", [](auto& s) { s.SetInt(CoinAdsManager::_key_coinADTimer, -7); }, 0, 0},
        {"text day", [](auto& s) { s.SetString(CoinAdsManager::_key_coinADDate, "308"); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = engine::KeyValueStore::OpenInMemory();
        // The day has to match, or the counters would start from zero anyway and the huge count
        // could not come out as 10. The case's own write follows, so "text day" can replace this
        // value.
        store->SetInt(CoinAdsManager::_key_coinADDate, 308);
        c.store(*store);
        // Created before the fixture and Initialize, so that warnings logged while the stored
        // values are read are captured.
        LogCapture log;
        AdsFixture f(std::move(store));
        CoinAdsManager& coins = CoinAdsManager::Instance();
        coins.Initialize();
        EXPECT_EQ(coins.CurDaySeeCount(), c.count);
        EXPECT_EQ(coins.CurCDTimer(), c.coolDown);
        EXPECT_GE(log.Count(engine::ELogLevel::Warning), 1u);
        f.Seconds(static_cast<float>(c.coolDown) + 0.5f);
        EXPECT_EQ(coins.CurCDTimer(), 0) << "a clamped cool-down still ends";
        // The singleton outlives f, so it is uninitialised while this round's game and store still
        // exist; the next round brings its own.
        coins.Uninitialize();
    }
}

}  // namespace
