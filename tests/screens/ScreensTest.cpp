/*
 * Checks the wallet bar, the hint line, the menu and the settings panel by changing the services
 * behind them or tapping them, then reading labels, active flags and stored values. Each fixture
 * builds on ScreensFixture: a screen manager is made over the prefabs needed, a screen is opened
 * by name, and its component is fetched for the tests to inspect. The wallet tests step the scene
 * by hand in counting intervals, the hint tests let game time pass, and the home tests send
 * touches through the UI first.
 */
#include <string>
#include "effects/SoundManager.h"
#include <vector>

#include "foundation/Scheduler.h"
#include "level/Game.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "screens/DiamondUI.h"
#include "screens/HintUI.h"
#include "screens/MenuUI.h"
#include "screens/ScreensFixture.h"
#include "screens/SettingUI.h"
#include "support/LogCapture.h"

using GameLogic::ELevelState;

namespace {

// ---- wallet bar ----

class WalletBar : public ScreensFixture {
protected:
    // The wallet is initialised before the bar opens, so the label starts from that balance. The
    // fatal assertion at the end keeps a test body from running with a null bar.
    void SetUp() override {
        ScreensFixture::SetUp();
        PlayerData::Instance().Initialize();
        manager = MakeManager({"DiamondUI"});
        manager->Open("DiamondUI");
        bar = manager->GetUI<DiamondUI>();
        ASSERT_TRUE(bar);
    }
    std::string Label() const { return bar->DiamondCount->GetText(); }
    // Frames of exactly one counting interval; the label after each, until counting stops.
    std::vector<int> CountSteps(int limit = 200) {
        // A count that never finishes ends at `limit` steps and returns what was shown so far, so
        // a test fails on its numbers instead of hanging.
        std::vector<int> shown;
        while (bar->IsCounting() && limit-- > 0) {
            game.scene.Step(0.1);
            Scheduler::Instance().Update();
            game.scene.EndFrame();
            shown.push_back(std::stoi(Label()));
        }
        return shown;
    }
    // Turns labels into differences: std::exchange hands back the previous label while storing the
    // new one, so from 0 the labels 10, 19, 27 give 10, 9, 8.
    static std::vector<int> Increments(int from, const std::vector<int>& shown) {
        std::vector<int> inc;
        for (int v : shown) inc.push_back(v - std::exchange(from, v));
        return inc;
    }
    // Moves the balance by gains and losses, then runs the count out, so that a test starts with a
    // label at rest.
    void SetBalance(int v) {
        PlayerData& w = PlayerData::Instance();
        if (v > w.Diamond())
            w.AddDiamond(v - w.Diamond());
        else
            w.ReduceDiamond(w.Diamond() - v);
        CountSteps();
    }

    UIManager* manager = nullptr;
    DiamondUI* bar = nullptr;
};

TEST_F(WalletBar, SmallRiseCountsByOne) {
    // A tenth of 5 is 0 in whole numbers, so this pins the smallest step at 1.
    SetBalance(50);
    PlayerData::Instance().AddDiamond(5);
    EXPECT_EQ(CountSteps(), (std::vector<int>{51, 52, 53, 54, 55}));
}

TEST_F(WalletBar, RiseOfAHundredSlowsDownInThirtySixSteps) {
    EXPECT_EQ(Label(), "0");
    PlayerData::Instance().AddDiamond(100);
    EXPECT_TRUE(bar->IsPunching());
    auto shown = CountSteps();
    // Each step is a tenth of what is left, rounded down, and at least 1: 100 left gives 10, 90
    // gives 9, 81 gives 8. These 18 steps add up to 82, and the remaining 18 are counted by ones.
    std::vector<int> expected{10, 9, 8, 7, 6, 6, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2, 2};
    expected.insert(expected.end(), 18, 1);
    EXPECT_EQ(Increments(0, shown), expected);
    EXPECT_EQ(shown.size(), 36u);
    game.Seconds(0.5f);  // the last punch ends
    EXPECT_FALSE(bar->IsPunching());
    EXPECT_FLOAT_EQ(bar->DiamondCount->GetGameObject()->GetTransform()->LocalScale().x, 1.0f);
}

TEST_F(WalletBar, ASecondGainWhileCountingAimsAtTheNewBalance) {
    PlayerData::Instance().AddDiamond(100);
    game.scene.Step(0.1);
    game.scene.Step(0.1);
    game.scene.Step(0.1);
    // Three steps of 10, 9 and 8.
    EXPECT_EQ(Label(), "27");
    PlayerData::Instance().AddDiamond(50);
    auto shown = CountSteps();
    ASSERT_FALSE(shown.empty());
    // 123 are left, so the first step is 12 and the label reads 39.
    EXPECT_EQ(shown.front(), 27 + (150 - 27) / 10);  // continues from the shown value
    EXPECT_EQ(shown.back(), 150);
}

TEST_F(WalletBar, AFallJumpsAtTheFirstStep) {
    SetBalance(100);
    PlayerData::Instance().ReduceDiamond(30);
    // A loss is not counted down: one step takes the label from 100 to 70.
    EXPECT_EQ(CountSteps(), (std::vector<int>{70}));
}

// ---- hints ----

class Hints : public ScreensFixture {
protected:
    // Showing() and Text() read through `hint`, so a test must open the screen and set it first.
    bool Showing() const { return hint->HintItemObj->ActiveSelf(); }
    std::string Text() const { return hint->Content->GetText(); }
    UIManager* manager = nullptr;
    HintUI* hint = nullptr;
};

TEST_F(Hints, ANewHintReplacesTheShownOneAndGetsItsOwnSecond) {
    manager = MakeManager({"HintUI"});
    manager->Open("HintUI");
    hint = manager->GetUI<HintUI>();
    EXPECT_FALSE(Showing());
    HintManager::AddHint("The Ads are loading ...");
    EXPECT_TRUE(Showing());
    EXPECT_EQ(Text(), "The Ads are loading ...");
    game.Seconds(0.5f);
    HintManager::AddHint("Lack of diamond");
    EXPECT_EQ(Text(), "Lack of diamond");
    game.Seconds(0.7f);  // 1.2 s after the first, 0.7 s after the second
    EXPECT_TRUE(Showing());
    EXPECT_TRUE(hint->isShowing);
    // Now 1.1 s after the second hint, past its own second.
    game.Seconds(0.4f);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(hint->isShowing);
    EXPECT_TRUE(hint->hintList.empty());
}

TEST_F(Hints, AHintBeforeTheScreenIsSetUpIsDropped) {
    manager = MakeManager({"HintUI"});
    // The manager exists but HintUI is not open yet; the hint must not turn up later from a queue.
    HintManager::AddHint("early");
    manager->Open("HintUI");
    hint = manager->GetUI<HintUI>();
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(hint->hintList.empty());
}

// ---- menu and settings ----

class HomeScreens : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        manager = StartUp();
        settings = manager->GetUI<SettingUI>();
        ASSERT_TRUE(settings);
        Frame();
    }
    bool PanelOpen() const { return settings->OptionRoot->ActiveSelf(); }
    UIManager* manager = nullptr;
    SettingUI* settings = nullptr;
};

TEST_F(HomeScreens, StartUpOpensTheFourScreensInOrder) {
    std::vector<std::string> names;
    for (UIBase* ui : manager->OpenUIList()) names.push_back(ui->GetGameObject()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"MenuUI", "SettingUI", "DiamondUI", "HintUI"}));
    EXPECT_FALSE(PanelOpen());
}

TEST_F(HomeScreens, TheVibrationToggleSwitchesWithoutStartingTheGame) {
    Tap(CentreOf("MenuUI/Tog_Vibrate"));
    EXPECT_TRUE(manager->IsOpening("MenuUI"));
    EXPECT_EQ(game.levelManager->LevelState(), ELevelState::None);
    // The default passed is the opposite of the expected value, so a key that was never written
    // fails the check.
    EXPECT_EQ(game.Store().GetInt("key_VibatorState", 1), 0);
    Tap(CentreOf("MenuUI/Tog_Vibrate"));
    EXPECT_EQ(game.Store().GetInt("key_VibatorState", 0), 1);
}

TEST_F(HomeScreens, ATapOutsideTheControlsStartsTheGame) {
    LogCapture log;
    Tap(CentreOf("MenuUI/StartBtn"));  // the label is decoration: the tap-anywhere rule applies
    EXPECT_FALSE(manager->IsOpening("MenuUI"));
    EXPECT_EQ(game.levelManager->LevelState(), ELevelState::Playing);
    // The ball's pre-update callback must be empty once play has begun.
    EXPECT_FALSE(game.ball->OnPreUpdate);
    // The in-game screen is not part of the game yet: named once, and play goes on.
    EXPECT_TRUE(log.Contains("Can't find ui with name:GameUI"));
    Tap({540, 1000});
    EXPECT_EQ(game.levelManager->LevelState(), ELevelState::Playing);
}

TEST_F(HomeScreens, TheSettingsPanelStaysForItsSwitchesAndClosesOnATapOutside) {
    Tap(CentreOf("MenuUI/Tog_Vibrate"));  // the same switch, changed while the panel is closed
    Tap(CentreOf("SettingUI/Tog_Setting"));
    ASSERT_TRUE(PanelOpen());
    // The panel's switch must show the change made through the menu's separate toggle.
    EXPECT_FALSE(settings->Tog_Vibrate->IsOn());
    Tap(CentreOf("SettingUI/OptionRoot/Tog_Sound"));
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(game.Store().GetInt("key_soundstate", 1), 0);
    Tap(CentreOf("SettingUI/OptionRoot/Tog_Music"));
    EXPECT_EQ(game.Store().GetInt("key_musicstate", 1), 0);
    EXPECT_TRUE(PanelOpen());
    Tap(CentreOf("DiamondUI/Bar"));  // another control: still open
    EXPECT_TRUE(PanelOpen());
    Tap({540, 1000});
    EXPECT_FALSE(PanelOpen());
    // The gear must go off with the panel; left on, the next tap would switch it off instead of
    // opening the panel.
    EXPECT_FALSE(settings->Tog_Setting->IsOn());
}

// The panel shows what the sound service holds (its reading of the stored switches is tested
// with the service).
TEST_F(HomeScreens, SwitchesShowTheServicesStates) {
    SoundManager::Instance()->SetSoundState(false);
    SoundManager::Instance()->SetMusicState(false);
    // SettingUI is already open from start-up; opening it again must refresh its switches.
    // Vibration was not touched, so it still shows on.
    manager->Open("SettingUI");
    EXPECT_FALSE(settings->Tog_Sound->IsOn());
    EXPECT_FALSE(settings->Tog_Music->IsOn());
    EXPECT_TRUE(settings->Tog_Vibrate->IsOn());
}

}  // namespace
