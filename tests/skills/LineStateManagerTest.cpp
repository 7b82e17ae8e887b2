// The rented trajectory line: the free first rental, the countdown that only runs on the HUD, the
// stored countdown across launches, switching off at the next level-state change, bad stored
// values.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/TrivoloManager.h"
#include "ball/DrawLineMgr.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "foundation/HintManager.h"
#include "screens/UIBase.h"
#include "screens/UIManager.h"
#include "skills/LineStateManager.h"
#include "ads/AdsFixture.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

using GameLogic::LineStateManager;

namespace {

// A game playing its level, with a screen manager that knows the two screens the countdown looks
// at ("GameUI", "GameOverUI"; bare screens here) and a countdown label and ring handed over as the
// HUD does. `seconds` is stored as the countdown left by an earlier launch.
class LineGame {
public:
    explicit LineGame(std::optional<std::string> storedSeconds = std::nullopt, bool freeUseTaken = false,
                      bool withAds = false)
        : ads(nullptr, withAds), game(ads.game) {
        if (storedSeconds) game.Store().SetString(LineStateManager::key_RemainTimer, *storedSeconds);
        if (freeUseTaken) game.Store().SetInt(LineStateManager::key_LineStateManagerNewUser, 1);
        auto* root = game.scene.CreateObject("UI");
        root->AddComponent<engine::ui::RectTransform>();
        root->SetActive(false);
        ui = root->AddComponent<UIManager>();
        for (const char* name : {"GameUI", "GameOverUI"}) {
            auto* s = game.scene.CreateObject(name, root->GetTransform());
            s->AddComponent<engine::ui::RectTransform>();
            s->SetActive(false);
            ui->UIList.emplace_back(s->AddComponent<UIBase>());
        }
        auto* label = game.scene.CreateObject("Txt_LineTimer", root->GetTransform());
        label->AddComponent<engine::ui::RectTransform>();
        txt = label->AddComponent<engine::ui::Text>();
        img = label->AddComponent<engine::ui::Image>();
        root->SetActive(true);

        if (withAds) ads.StartAds();
        game.StartUp();
        line = LineStateManager::Instance();
        line->OnAvailableChange += [this] { ++availableEvents; };
        line->Initialize();
        line->SetTimerTxt(txt, img);
        game.levelManager->StartLevel(-2.0f);
        ui->Open("GameUI");
        game.Frame();
    }
    bool LongLine() const { return GameLogic::DrawLineMgr::Instance()->lineLength == GameLogic::DrawLineMgr::LongLength; }

    AdsFixture ads;
    GameFixture& game;
    UIManager* ui = nullptr;
    LineStateManager* line = nullptr;
    engine::ui::Text* txt = nullptr;
    engine::ui::Image* img = nullptr;
    int availableEvents = 0;
};

}  // namespace

TEST(LinePowerUp, TheFirstRentalIsFreeAndCountsDownAtOnce) {
    LineGame g;
    ASSERT_TRUE(g.line->NewUse);
    ASSERT_FALSE(g.line->IsAvailable);
    const int max = ConfigManger::Instance().GameParam()->GMLineTime;
    ASSERT_EQ(max, 60);
    int hints = 0;
    HintManager::OnAddHint = [&](const std::string&) { ++hints; };

    g.line->ClickSeeAD();
    EXPECT_TRUE(g.line->IsAvailable);
    EXPECT_FALSE(g.line->NewUse);
    EXPECT_EQ(g.game.Store().GetInt(LineStateManager::key_LineStateManagerNewUser), 1);
    EXPECT_EQ(g.availableEvents, 1);
    EXPECT_EQ(g.txt->GetText(), "60");
    EXPECT_TRUE(g.LongLine());
    EXPECT_EQ(hints, 0) << "no advertisement was asked for";

    g.game.Frame();  // the first tick comes at once
    EXPECT_EQ(g.txt->GetText(), "59");
    EXPECT_FLOAT_EQ(g.img->FillAmount(), 59.0f / 60.0f);
    EXPECT_EQ(g.game.Store().GetInt(LineStateManager::key_RemainTimer), 59);
    g.game.Seconds(10.0f);
    EXPECT_EQ(g.line->CountTimer(), 49);

    g.line->ClickSeeAD();  // on already: nothing
    EXPECT_EQ(g.line->CountTimer(), 49);
    EXPECT_EQ(g.availableEvents, 1);
    HintManager::OnAddHint = nullptr;
}

// Seconds spent off the HUD, on the game-over screen or watching an advertisement are not counted.
TEST(LinePowerUp, CountsOnlyOnTheHud) {
    struct Case {
        const char* what;
        bool gameUI, gameOverUI, adOnScreen;
        int counted;  // over 3 s
    };
    for (Case c : {Case{"on the HUD", true, false, false, 3}, Case{"HUD closed", false, false, false, 0},
                   Case{"game-over screen over the HUD", true, true, false, 0},
                   Case{"advertisement on screen", true, false, true, 0}}) {
        SCOPED_TRACE(c.what);
        LineGame g("30", true);
        ASSERT_TRUE(g.line->IsAvailable);
        const int before = g.line->CountTimer();
        if (!c.gameUI) g.ui->Close("GameUI");
        if (c.gameOverUI) g.ui->Open("GameOverUI");
        auto* bridge = TrivoloManager::Instance();
        ASSERT_TRUE(bridge);
        bridge->isOpenAd = c.adOnScreen;
        g.game.Seconds(3.0f);
        EXPECT_EQ(before - g.line->CountTimer(), c.counted);
        bridge->isOpenAd = false;
    }
}

TEST(LinePowerUp, AStoredCountdownResumesWithTheLineOn) {
    LineGame g("25", true);
    EXPECT_TRUE(g.line->IsAvailable);
    EXPECT_TRUE(g.line->IsCounting());
    EXPECT_TRUE(g.LongLine());
    EXPECT_EQ(g.txt->GetText(), "24") << "resumed at 25, first tick at once";
    EXPECT_EQ(g.game.Store().GetInt(LineStateManager::key_RemainTimer), 24);
}

// Run out mid-level, the line stays on until the level's state changes.
TEST(LinePowerUp, AnExpiredLineStaysOnUntilTheLevelStateChanges) {
    LineGame g("2", true);
    g.game.Seconds(3.0f);
    EXPECT_EQ(g.line->CountTimer(), 0);
    EXPECT_FALSE(g.line->IsCounting());
    EXPECT_TRUE(g.line->IsAvailable);
    EXPECT_TRUE(g.LongLine());
    EXPECT_EQ(g.game.Store().GetInt(LineStateManager::key_RemainTimer), 0);
    const int events = g.availableEvents;

    g.game.levelManager->RestartLevel();
    g.game.Frame();
    EXPECT_FALSE(g.line->IsAvailable);
    EXPECT_FALSE(g.LongLine());
    EXPECT_EQ(g.txt->GetText(), "");
    EXPECT_FLOAT_EQ(g.img->FillAmount(), 0.0f);
    EXPECT_EQ(g.availableEvents, events + 1);
}

// A later rental costs an advertisement; with none ready the hint shows and the line stays off.
TEST(LinePowerUp, ALaterRentalWithoutAReadyAdStaysOff) {
    LineGame g(std::nullopt, true);
    ASSERT_FALSE(g.line->NewUse);
    std::string hint;
    HintManager::OnAddHint = [&](const std::string& h) { hint = h; };
    g.line->ClickSeeAD();
    g.game.Frames(2);
    EXPECT_EQ(hint, "The Ads are loading ...");
    EXPECT_FALSE(g.line->IsAvailable);
    EXPECT_EQ(g.availableEvents, 0);
    HintManager::OnAddHint = nullptr;
}

TEST(LinePowerUp, BadStoredCountdownsAreRepairedWithAWarning) {
    struct Case {
        const char* stored;
        int seconds;  // after the repair, before the first tick
    };
    for (Case c : {Case{"-5", 0}, Case{"1000000000", 60}, Case{"abc", 0}, Case{"2.5", 0}}) {
        SCOPED_TRACE(c.stored);
        LogCapture log;
        LineGame g(c.stored, true);
        EXPECT_TRUE(log.Contains("key_LineStateRemainTimer")) << "no warning";
        EXPECT_EQ(g.line->IsAvailable, c.seconds > 0);
        if (c.seconds > 0) EXPECT_EQ(g.line->CountTimer(), c.seconds - 1);
        else EXPECT_EQ(g.game.Store().GetInt(LineStateManager::key_RemainTimer, -1), 0);
    }
}

// A later rental pays with a rewarded advertisement: watched to the end, the line comes on one
// frame after the close and the gain is reported; closed early, nothing.
TEST(LinePowerUp, ALaterRentalIsPaidByAWatchedAdvertisement) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        LineGame g(std::nullopt, true, true);
        g.ads.WaitLoaded();
        g.line->ClickSeeAD();
        ASSERT_EQ(g.ads.sdk->Overlay(), engine::PublisherSdk::EOverlay::Rewarded);
        EXPECT_TRUE(g.ads.HasEvent("ads_RVbutton_click"));
        if (watched) g.ads.sdk->SkipToEnd();
        g.ads.sdk->Close();
        EXPECT_FALSE(g.line->IsAvailable) << "never inside the advertisement's callback";
        g.game.Frames(2);
        EXPECT_EQ(g.line->IsAvailable, watched);
        EXPECT_EQ(g.ads.HasEvent("skill_obtain"), watched);
        if (watched) {
            EXPECT_EQ(g.availableEvents, 1);
            EXPECT_EQ(g.line->CountTimer(), 59);
        }
    }
}
