/*
 * Drives the play HUD, the result screens, the pause overlay and rewarded advertisements through a
 * simulated game, and checks that the screen prefabs build and report bad data. The play tests use
 * the PlayScreens fixture: they start a level, move the scene on with Frame, Frames or Seconds,
 * press buttons with TapOn, then read scene nodes, the level manager `lm` and the game's
 * singletons. Checks hold only after enough frames or seconds have run, so the waits are part of
 * each test. Tests that loop over cases rebuild the fixture by calling TearDown and SetUp
 * themselves.
 */
#include <string>
#include <vector>

#include "ads/GameAnalyticMgr.h"
#include "economy/PlayerData.h"
#include "economy/SkinManager.h"
#include "game/GameKeys.h"
#include "game/ShotDriver.h"
#include "platform/input/ScriptedInput.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/GameOverUI.h"
#include "screens/GameUI.h"
#include "screens/GameWinUI.h"
#include "screens/PauseUI.h"
#include "screens/PlayScreensFixture.h"
#include "objects/LevelTarget.h"
#include "skills/SkillManager.h"
#include "support/LogCapture.h"

using GameLogic::ELevelState;
using GameLogic::LevelID;

namespace {

std::string TextOf(engine::SceneObject* o) {
    auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
}
std::string SpriteOf(engine::SceneObject* o) {
    auto* i = o ? o->GetComponent<engine::ui::Image>() : nullptr;
    return i ? i->Sprite() : "<none>";
}

// Lets a test choose how many balls are left without shooting the others away.
class HudScreens : public PlayScreens {
protected:
    GameUI* Hud() { return manager->GetUI<GameUI>(); }
    // A new ball is readied with `lifeBefore` balls left before it is spent.
    void NewBallWithLife(int lifeBefore) {
        // The life is set first because readying the next ball takes one off it: 5 before gives 4
        // left, which is the number the skip checks speak of.
        GameLogic::ControlPlayer::Instance()->SetLife(lifeBefore);
        lm->ResetToNextBall();
    }
};

}  // namespace

// ---- HUD ----

TEST_F(HudScreens, SkipShowsFromThreeBallsLeftOnOrdinaryLevelsOnly) {
    int shows = 0;
    // Counts parameters, not events: one value must hold both "skip" and "showbtn" to add one.
    GameAnalyticMgr::SetEventObserver([&](const std::string&, const GameAnalyticMgr::Params& p) {
        for (auto& [k, v] : p)
            if (v.find("skip") != std::string::npos && v.find("showbtn") != std::string::npos) ++shows;
    });
    Play(LevelID(0, 2));
    // Walks over the limit from above: 5 becomes 4 and the button stays hidden, 4 becomes 3 and it
    // shows, 3 becomes 2 and it stays.
    NewBallWithLife(5);
    EXPECT_FALSE(Shown("GameUI/Btn_Skip")) << "4 balls left";
    NewBallWithLife(4);
    EXPECT_TRUE(Shown("GameUI/Btn_Skip")) << "3 balls left";
    // Taken as a baseline, so the later check only asks that no report was added, however many
    // came with the first showing.
    int afterFirst = shows;
    NewBallWithLife(3);
    EXPECT_TRUE(Shown("GameUI/Btn_Skip"));
    EXPECT_EQ(shows, afterFirst) << "still shown: reported once";
    // The observer holds a reference to the local `shows`, so it has to be removed before the test
    // returns.
    GameAnalyticMgr::SetEventObserver(nullptr);
}

TEST_F(HudScreens, SkipStaysHiddenOnADiamondLevel) {
    Play(LevelID(0, 5));
    // The level's single ball is already in play, so none is left. Zero is within the limit of
    // three, so it is the kind of level that hides the button here, not the count.
    EXPECT_EQ(GameLogic::ControlPlayer::Instance()->Life(), 0);
    EXPECT_FALSE(Shown("GameUI/Btn_Skip"));
}

TEST_F(HudScreens, ResetIsPressableFromAFifthOfASecondAfterAShotUntilTheNextBall) {
    Play(LevelID(0, 1));
    auto* reset = Node("GameUI/Btn_Reset")->GetComponent<engine::ui::Button>();
    auto* player = GameLogic::ControlPlayer::Instance();
    int shots = 0;
    // Counting pushes proves that the drag really shot the ball; without that, a disabled reset
    // button would say nothing about the delay.
    player->OnAddForceEvnt += [&] { ++shots; };
    // A real drag on the table that sends the ball back, away from the target; ends on release.
    auto shoot = [&] {
        // The frames are numbered from 1 up to and including LastFrame, so the whole drag has been
        // played when `shoot` returns.
        engine::ScriptedInput drag = carom::ShotDriver::PlanShot(*scene, {0, 0, -1}, 1.5f);
        for (uint64_t f = 1; f <= drag.LastFrame(); ++f) Frame([&](engine::Input& in) { drag.Apply(in, f); });
    };
    EXPECT_FALSE(reset->IsInteractable()) << "no shot yet";
    shoot();
    ASSERT_EQ(shots, 1);
    Seconds(0.1f);
    EXPECT_FALSE(reset->IsInteractable());
    // 0.1 + 0.15 = 0.25 s since the shot, just past the 0.2 s at which the button opens.
    Seconds(0.15f);
    EXPECT_TRUE(reset->IsInteractable());
    TapOn("GameUI/Btn_Reset");
    // Three balls with one in play leave 2; readying the next one brings this to 1.
    EXPECT_EQ(player->Life(), 1) << "the reset readied the next ball";
    EXPECT_FALSE(reset->IsInteractable());
    // A new ball inside the 0.2 s cancels the pending enable.
    shoot();
    Seconds(0.1f);
    lm->ResetToNextBall();
    // 0.1 + 0.3 = 0.4 s after the shot, well past 0.2 s, so an enable that had not been cancelled
    // would show by now.
    Seconds(0.3f);
    EXPECT_FALSE(reset->IsInteractable());
}

TEST_F(HudScreens, AffordableSkinBadgeAtTheRandomPriceAndNotBelow) {
    struct Case {
        int diamonds;
        bool badge;
    };
    for (Case c : {Case{199, false}, Case{200, true}}) {
        SCOPED_TRACE(c.diamonds);
        // The framework has already run SetUp for this test, so each case closes that fixture
        // first and starts on a new one, free of the skins and diamonds of the case before.
        TearDown();
        SetUp();
        Build();
        SkinManager& skins = SkinManager::Instance();
        // Two ball skins owned of ten (ball price 200), every tail owned (tail price 0).
        skins.UnlockSkin(ESkinType::Ball, 2);
        for (uint32_t id = 1; id <= 10; ++id) skins.UnlockSkin(ESkinType::Tail, id);
        ASSERT_EQ(skins.GetRandomPrice(ESkinType::Ball), 200);
        // With every tail owned the price is 0, which any wallet covers. The 199 case therefore
        // also checks that a sold-out type does not light the badge.
        ASSERT_EQ(skins.GetRandomPrice(ESkinType::Tail), 0);
        Tap({W * 0.5f, H * 0.55f});
        Frames(2);
        // Adding the difference to the present balance brings the wallet to exactly 199 or 200.
        PlayerData::Instance().AddDiamond(c.diamonds - PlayerData::Instance().Diamond());
        Frame();
        EXPECT_EQ(Shown("GameUI/Btn_Skin/Img_SkinNotice"), c.badge);
        // 2 balls and 10 tails owned, out of 10 of each.
        EXPECT_EQ(TextOf(Node("GameUI/Btn_Skin/CountPill/Txt_SkinCount")), "12/20");
    }
}

TEST_F(HudScreens, FirstLaunchShakesAFullSkillButtonAndTheNextLaunchDoesNot) {
    Play();
    auto* anim = Node("GameUI/Btn_Skill")->GetComponent<engine::ui::Animator>();
    EXPECT_EQ(anim->CurrentState(), "shake");
    EXPECT_TRUE(Shown("GameUI/Btn_Skill/Img_SkillFull"));
    EXPECT_FLOAT_EQ(Node("GameUI/Btn_Skill/Img_SkillProgress")->GetComponent<engine::ui::Image>()->FillAmount(), 1.0f);

    // Second launch on the same store: the gift is taken, the bar is empty.
    auto kept = std::move(store);
    // The store was moved out beforehand, so what the first launch saved outlives this teardown.
    TearDown();
    SetUp();
    // This replaces the fixture's own store, so the current-store pointer has to be set again
    // before Play reads from it.
    store = std::move(kept);
    engine::KeyValueStore::SetCurrent(store.get());
    Play();
    EXPECT_EQ(Node("GameUI/Btn_Skill")->GetComponent<engine::ui::Animator>()->CurrentState(), "idle");
    EXPECT_FALSE(Shown("GameUI/Btn_Skill/Img_SkillFull"));
}

TEST_F(HudScreens, ProgressRowShowsTheGroupsSubLevelsAndItsEnd) {
    struct Case {
        int group, sub;
        int passed;
        const char* last;
        const char* cur;
        const char* next;
    };
    // For group 0, sub-level 3, two levels are passed: P0 and P1 are marked, P2 and P3 are still
    // to do. P4 stands for the group's last level and has its own sprite, a diamond or a pixel
    // depending on the group. The badges count groups from 1, so group 0 reads "1" and then "2".
    for (Case c : {Case{0, 3, 2, "Image/UI/point_diamond", "1", "2"}, Case{1, 2, 1, "Image/UI/point_pixel", "2", "3"}}) {
        SCOPED_TRACE(c.group);
        TearDown();
        SetUp();
        PlayAt(c.group, c.sub);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(SpriteOf(Node("GameUI/LvHeader/ProgressObj/P" + std::to_string(i))),
                      i < c.passed ? "Image/UI/point_passed" : "Image/UI/point_todo")
                << i;
        EXPECT_EQ(SpriteOf(Node("GameUI/LvHeader/ProgressObj/P4")), c.last);
        EXPECT_EQ(TextOf(Node("GameUI/LvHeader/CurLv/Txt_CurLv")), c.cur);
        EXPECT_EQ(TextOf(Node("GameUI/LvHeader/Trans_NextLv/Txt_NextLv")), c.next);
    }
}

TEST_F(HudScreens, ProgressBarFillsWithTheLevelsHitsAndPulsesTheNextLevelBadge) {
    Play(LevelID(0, 1));
    auto* bar = Node("GameUI/LvHeader/BarBack/Img_LvProgress")->GetComponent<engine::ui::Image>();
    int targets = Hud()->MaxLvTargetCount();
    ASSERT_GT(targets, 0);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
    // Raises the hit event by hand with the full target count, so the bar goes to targets /
    // targets = 1 without a shot.
    lm->OnTargetBeenHit.Invoke(targets);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    // Looks at the badge in the middle of its pulse; 0.3 s later, at 0.5 s, it must be back to its
    // normal size.
    Seconds(0.2f);
    EXPECT_GT(Node("GameUI/LvHeader/Trans_NextLv")->GetTransform()->LocalScale().x, 1.1f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Node("GameUI/LvHeader/Trans_NextLv")->GetTransform()->LocalScale().x, 1.0f);
}

// ---- result screens ----

TEST_F(HudScreens, GameOverNeverShowsTheDiamondReviveAndRestartNeedsNoAd) {
    PlayAt(0, 2);
    // Whatever the scene data says: the diamond revive shown before the screen opens.
    manager->GetUI<GameOverUI>()->Btn_DiamondRevival->GetGameObject()->SetActive(true);
    // An ordinary level has three balls and none of these hits a target, so the third stop loses
    // it.
    for (int i = 0; i < 3; ++i) BallStops();
    ASSERT_EQ(lm->LevelState(), ELevelState::Fail);
    ASSERT_TRUE(manager->IsOpening(GameOverUI::NAME));
    EXPECT_FALSE(Shown("GameOverUI/Panel/Btn_DiamondRevival"));
    EXPECT_EQ(TextOf(Node("GameOverUI/Panel/Btn_Revival/Balls/Txt_ReviveBallCount")), "+3");
    Seconds(0.4f);  // the card has popped in
    TapOn("GameOverUI/Panel/Btn_Continue");
    EXPECT_FALSE(manager->IsOpening(GameOverUI::NAME));
    Frames(2);
    EXPECT_EQ(lm->LevelState(), ELevelState::Playing);
    // Restart goes back to the first level of the group, not to the level that was lost.
    EXPECT_EQ(lm->CurLevel(), LevelID(0, 1));
}

TEST_F(HudScreens, WinScreenShowsTheCollectedDiamondsAndTheMultiplierWord) {
    Play(LevelID(0, 5));
    // A diamond level ends with its only ball and opens the win screen even when nothing was
    // collected, hence "+0".
    BallStops();
    ASSERT_TRUE(manager->IsOpening(GameWinUI::NAME));
    EXPECT_EQ(TextOf(Node("GameWinUI/Panel/Reward/Txt_DiamondCount")), "+0");
    GameWinUI* win = manager->GetUI<GameWinUI>();
    // The word names the total, one more than the multiplier: 1 extra share makes "DOUBLE". A
    // value beyond 3 has no word and gives an empty string.
    for (auto [m, word] : std::vector<std::pair<int, std::string>>{{1, "DOUBLE"}, {2, "TRIPLE"}, {3, "FOURFOLD"}, {4, ""}}) {
        win->multipleCount = m;
        EXPECT_EQ(win->GetMultipleStr(), word);
    }
}

// The continue button within two frames of the diamond level's end (before the next level is
// built and parked): the next level plays, nothing is parked, and it can be lost, revived and won.
TEST_F(HudScreens, ContinueRightAfterADiamondLevelEndsKeepsTheNextLevelWinnable) {
    PlayAt(0, 5);
    BallStops();  // frame F: the level ends, the win screen opens
    ASSERT_TRUE(manager->IsOpening(GameWinUI::NAME));
    auto* btn = Node("GameWinUI/Panel/Btn_Continue");
    // The screen opened in this very frame. Laying it out by hand places the button without
    // spending one of the two frames the test has before the next level is built.
    ui->Layout(W, H);
    engine::Vector2 p = btn->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
    Tap(p);  // F+1 down, F+2 up: the click comes before the two-frame build of the next level
    EXPECT_FALSE(manager->IsOpening(GameWinUI::NAME));
    // Longer than the two-frame build, so a level that was still going to be parked would be there
    // by now.
    Frames(4);
    EXPECT_EQ(lm->NextLevelObject(), nullptr);
    ASSERT_EQ(lm->LevelState(), ELevelState::Playing);
    // Taken before the level is lost, to compare after the revive: targets of a parked level
    // counted in by mistake would push the number above this.
    int own = lm->CurTargetCount();
    while (lm->LevelState() == ELevelState::Playing) BallStops();
    ASSERT_EQ(lm->LevelState(), ELevelState::Fail);
    GameLogic::Game::Instance()->Revive();
    EXPECT_EQ(lm->CurTargetCount(), own) << "only the level's own targets";
}

// ---- pause and keys ----

TEST_F(HudScreens, EscPausesWithTheClockStandingAndResumes) {
    Build();
    // HandleKey returns whether the key was used, which is what these checks read.
    EXPECT_FALSE(carom::GameKeys::HandleKey(SDLK_ESCAPE)) << "nothing to go back from on the menu";
    EXPECT_TRUE(carom::GameKeys::HandleKey(SDLK_SPACE)) << "Space starts from the menu";
    Frames(2);
    ASSERT_EQ(lm->LevelState(), ELevelState::Playing);
    EXPECT_FALSE(carom::GameKeys::HandleKey(SDLK_SPACE)) << "and does nothing in play";
    EXPECT_FALSE(GameLogic::ControlPlayer::Instance()->GetGameObject()->GetComponent<GameLogic::ControllBall>()->isControl);

    EXPECT_TRUE(carom::GameKeys::HandleKey(SDLK_ESCAPE));
    ASSERT_TRUE(manager->IsOpening(PauseUI::NAME));
    float t = scene->Clock().Time();
    Seconds(1.0f);
    // Exact comparison of floats is right here, since a clock that stands keeps the very same
    // value.
    EXPECT_EQ(scene->Clock().Time(), t) << "the game clock stands while paused";
    Tap({W * 0.5f, H * 0.9f});  // on the backdrop: taken by the overlay, no aim starts
    EXPECT_TRUE(manager->IsOpening(PauseUI::NAME));
    EXPECT_TRUE(carom::GameKeys::HandleKey(SDLK_ESCAPE)) << "Esc closes the topmost overlay";
    EXPECT_FALSE(manager->IsOpening(PauseUI::NAME));
    // Closing the overlay does not move the clock by itself; it takes a frame to see it run again.
    Frame();
    EXPECT_GT(scene->Clock().Time(), t);
}

TEST_F(HudScreens, PauseOverTheGameOverScreenRestartsTheGroupAndClosesBoth) {
    PlayAt(1, 3);
    for (int i = 0; i < 3; ++i) BallStops();
    ASSERT_TRUE(manager->IsOpening(GameOverUI::NAME));
    carom::GameKeys::HandleKey(SDLK_ESCAPE);
    ASSERT_TRUE(manager->IsOpening(PauseUI::NAME)) << "the HUD under the result screen opens the pause";
    TapOn("PauseUI/Panel/Btn_Restart");
    EXPECT_FALSE(manager->IsOpening(PauseUI::NAME));
    EXPECT_FALSE(manager->IsOpening(GameOverUI::NAME));
    Frames(2);
    EXPECT_EQ(lm->LevelState(), ELevelState::Playing);
    // The level lost was 3 of group 1, and the restart from the pause goes to level 1 of that
    // group.
    EXPECT_EQ(lm->CurLevel(), LevelID(1, 1));
}

// ---- bad screen data ----

TEST(ScreenPrefabs, EveryShippedScreenBuildsWithoutAProblem) {
    // There is no fixture behind a plain TEST, so the data root and the layers are set up here
    // before any prefab is loaded.
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    engine::Scene scene;
    for (const char* name : {"GameUI", "GameOverUI", "GameWinUI", "PauseUI", "MenuUI", "SettingUI", "DiamondUI", "HintUI"}) {
        auto asset = engine::Prefab::Load(std::string("Prefabs/UI/") + name);
        ASSERT_TRUE(asset) << name;
        // Build collects the problems in a list, so one run reports each of them for a screen
        // instead of stopping at the first.
        std::vector<engine::PrefabIssue> issues;
        engine::Prefab::Build(asset, scene, issues);
        for (auto& i : issues) ADD_FAILURE() << i.ToString();
    }
}

TEST(ScreenPrefabs, AMissingFieldOrNodeIsOneLineNamingTheFileAndTheNode) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    auto asset = engine::Prefab::Load("Prefabs/UI/GameOverUI");
    ASSERT_TRUE(asset);
    // `edit` breaks the GameOverUI component's JSON in one way; `expected` is text that must then
    // appear in the log.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        std::string expected;
    };
    std::vector<Case> cases{
        {"misspelled field", [](nlohmann::json& c) { c["Btn_Contine"] = c["Btn_Continue"]; c.erase("Btn_Continue"); },
         "GameOverUI: GameOverUI: GameOverUI.Btn_Continue: missing"},
        {"missing node", [](nlohmann::json& c) { c["Panel"] = "Card"; }, "GameOverUI.Panel: no object at \"Card\""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for each case, so that an edit touches neither the loaded asset nor the next
        // case.
        nlohmann::json doc = *asset->doc;
        for (auto& comp : doc["root"]["components"])
            if (comp["type"] == "GameOverUI") c.edit(comp);
        engine::Scene scene;
        // Has to exist before Instantiate runs, to catch what it logs.
        LogCapture log;
        EXPECT_EQ(engine::Prefab::Instantiate(engine::Prefab::FromJson("Prefabs/UI/GameOverUI", doc), scene), nullptr);
        // Exactly one error: a single broken reference must not set off further messages.
        ASSERT_EQ(log.Count(engine::ELogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.expected)) << log.Contains("");
        EXPECT_TRUE(log.Contains("Prefabs/UI/GameOverUI"));
    }
}

// ---- rewarded advertisements, watched through the local ad network's overlay ----

namespace {

// Adds the steps around a rewarded advertisement. Its tests let 2.5 s of play pass first, because
// an advertisement has to load before a button can show it.
class RewardedScreens : public HudScreens {
protected:
    engine::PublisherSdk* Sdk() { return engine::PublisherSdk::Find(); }
    // The player watches the advertisement to its end and taps its close button.
    void WatchAdToTheEnd() {
        // An ASSERT in a helper leaves only the helper; the test goes on, and its own checks after
        // the call still run.
        ASSERT_TRUE(Sdk());
        ASSERT_EQ(Sdk()->Overlay(), engine::PublisherSdk::EOverlay::Rewarded) << "no advertisement on screen";
        // The extra 0.1 s makes sure the countdown has run out before the close button is tapped.
        Seconds(Sdk()->RewardedRemaining() + 0.1f);
        engine::Transform* close = Sdk()->OverlayObject()->GetTransform()->Find("Close");
        ASSERT_TRUE(close);
        TapOn(close->GetGameObject());
        Frames(2);  // the reward comes one frame after the close
    }
    // Spends balls until the level is no longer in play, whatever their number, then waits for the
    // game-over card to finish popping in so that its buttons can be tapped.
    void LoseOrdinaryLevel() {
        while (lm->LevelState() == ELevelState::Playing) BallStops();
        ASSERT_EQ(lm->LevelState(), ELevelState::Fail);
        Seconds(0.4f);
    }
};

}  // namespace

TEST_F(RewardedScreens, ReviveByAdGivesFreshBallsAndAFullSkillBar) {
    PlayAt(0, 2);
    Seconds(2.5f);  // the first advertisement has loaded
    // The first launch starts with a full bar. Emptying it makes the full bar at the end proof of
    // the revive.
    GameLogic::SkillManager::Instance()->SetCurEnergy(0);
    ASSERT_FALSE(Shown("GameUI/Btn_Skill/Img_SkillFull"));
    LoseOrdinaryLevel();
    TapOn("GameOverUI/Panel/Btn_Revival");
    // Taps and keys while the advertisement is up reach nothing below it.
    TapOn("GameOverUI/Panel/Btn_Continue");
    EXPECT_TRUE(manager->IsOpening(GameOverUI::NAME));
    carom::GameKeys::HandleKey(SDLK_SPACE);
    EXPECT_FALSE(manager->IsOpening(PauseUI::NAME));
    WatchAdToTheEnd();
    EXPECT_FALSE(manager->IsOpening(GameOverUI::NAME));
    EXPECT_EQ(lm->LevelState(), ELevelState::Playing);
    EXPECT_EQ(lm->CurLevel(), LevelID(0, 2)) << "the same level goes on";
    EXPECT_EQ(GameLogic::ControlPlayer::Instance()->Life(), 2) << "three new balls, one in play";
    EXPECT_TRUE(GameLogic::SkillManager::Instance()->IsEnergyFull());
    EXPECT_TRUE(Shown("GameUI/Btn_Skill/Img_SkillFull"));
}

TEST_F(RewardedScreens, WinScreenAdAddsTheCollectedDiamondsTimesTheMultiplierThenGoesOn) {
    struct Case {
        int collected, multiple;
        const char* shown;
        int added;
    };
    // With 7 collected and a multiplier of 2 the advertisement adds 7 x 2 = 14. The 7 are already
    // in the wallet, so the player ends with 21, three times the find. With nothing collected it
    // adds 0, and the game must still go on.
    for (Case c : {Case{0, 1, "+0", 0}, Case{7, 2, "+7", 14}}) {
        SCOPED_TRACE(c.shown);
        TearDown();
        SetUp();
        PlayAt(0, 5);
        Seconds(2.5f);
        // The ball picked up `collected` small diamonds on its way (each went to the wallet).
        lm->AddLevelDiamond(c.collected);
        PlayerData::Instance().AddDiamond(c.collected);
        // Read after the collected diamonds went in, so the difference at the end is the
        // advertisement's share alone.
        int before = PlayerData::Instance().Diamond();
        BallStops();
        ASSERT_TRUE(manager->IsOpening(GameWinUI::NAME));
        EXPECT_EQ(TextOf(Node("GameWinUI/Panel/Reward/Txt_DiamondCount")), c.shown);
        // Set once the screen is open, since opening it draws a multiplier of its own.
        manager->GetUI<GameWinUI>()->multipleCount = c.multiple;  // the draw of this opening
        Seconds(0.5f);
        TapOn("GameWinUI/Panel/Btn_Double");
        WatchAdToTheEnd();
        EXPECT_EQ(PlayerData::Instance().Diamond(), before + c.added);
        EXPECT_FALSE(manager->IsOpening(GameWinUI::NAME));
        // Level 5 is the last of its group, so the next one is the first of group 1.
        EXPECT_EQ(lm->CurLevel(), LevelID(1, 1));
    }
}

// The HUD's skip, paid by an advertisement while a won level waits for its move on: the game
// moves on once, to the level after the skipped one.
TEST_F(RewardedScreens, SkipByAdDuringThePendingAdvanceMovesOnOnce) {
    PlayAt(1, 2);
    Seconds(2.5f);
    NewBallWithLife(4);
    ASSERT_TRUE(Shown("GameUI/Btn_Skip"));
    // Recording begins after PlayAt, so the start of level (1, 2) itself is not in the list.
    std::vector<LevelID> starts;
    lm->OnLevelStateChange += [&](ELevelState s) {
        if (s == ELevelState::Playing) starts.push_back(lm->CurLevel());
    };
    // Copied out first, so the loop that hits the targets does not walk LevelTargets while hits
    // may be changing it.
    std::vector<GameLogic::LevelTarget*> targets;
    for (auto& t : lm->LevelTargets) targets.push_back(t.Get());
    for (auto* t : targets) t->BeenHitByPlayer();
    Frames(2);
    // The level is won but its move to the next one is still waiting; the skip has to come in this
    // gap.
    ASSERT_EQ(lm->LevelState(), ELevelState::Succeed);
    TapOn("GameUI/Btn_Skip");
    WatchAdToTheEnd();
    // Leaves time for the cancelled move to show itself. If it still ran, a second entry would
    // appear in `starts`.
    Seconds(5.0f);
    EXPECT_EQ(lm->CurLevel(), LevelID(1, 3));
    EXPECT_EQ(starts, (std::vector<LevelID>{LevelID(1, 3)})) << "one start, none from the cancelled move";
}
