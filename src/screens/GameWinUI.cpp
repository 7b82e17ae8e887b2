/*
 * Runs the win screen from opening to the next level. Open copies the level's diamond count and
 * draws a multiplier; both stay fixed until the next opening, so the reward matches what the
 * labels promised. From there either continue goes straight to NextLevel, or the double button
 * requests an advertisement whose callback leads through OnDoubleAd and a one-frame delay to
 * AddDiamondToNext. The _closing flag joins the two paths: whichever commits first sets it, and
 * AcceptsTaps then refuses both buttons until Open clears it.
 */
#include "screens/GameWinUI.h"

#include <fmt/format.h>

#include "ads/AdController.h"
#include "ads/AnalyticEnums.h"
#include "ads/GameAnalyticMgr.h"
#include "screens/AdOnScreen.h"
#include "economy/PlayerData.h"
#include "foundation/CommonString.h"
#include "foundation/Scheduler.h"
#include "level/Game.h"
#include "level/LevelManager.h"
#include "platform/core/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/CardPop.h"
#include "screens/ScreenFields.h"
#include "screens/UIManager.h"

ENGINE_REGISTER_COMPONENT(GameWinUI);

namespace {
using Click = engine::Delegate<void()>;
constexpr const char* DoublePlace = "win_double";
}  // namespace

void GameWinUI::Deserialize(engine::FieldReader& r) {
    UIBase::Deserialize(r);
    // Init and Open use these references without null checks, so a missing key has to be reported
    // here, at load.
    RequireFields(r, {"Btn_Double", "Btn_Continue", "Txt_DiamondCount", "Txt_MultipleTip", "Panel", "Badge"});
    r.ComponentRef("Btn_Double", Btn_Double);
    r.ComponentRef("Btn_Continue", Btn_Continue);
    r.ComponentRef("Txt_DiamondCount", Txt_DiamondCount);
    r.ComponentRef("Txt_MultipleTip", Txt_MultipleTip);
    r.ObjectRef("Panel", Panel);
    r.ObjectRef("Badge", Badge);
}

void GameWinUI::Init() {
    Btn_Double->OnClick() += Click(this, &GameWinUI::DoubleAward);
    Btn_Continue->OnClick() += Click(this, &GameWinUI::ToNextLevel);
    Btn_Double->GetGameObject()->SetActive(true);
}

void GameWinUI::Open() {
    _closing = false;
    // The offer is reported as shown only if the double button is really active.
    if (Btn_Double->GetGameObject()->ActiveSelf())
        GameAnalyticMgr::AwardVideo(EnumName(AwardAdType::Ads_clearance_reward), EAdAnaState::showbtn,
                                    GameLogic::LevelManager::Require().CurLvSourceID().ToString());
    diamondCount = GameLogic::Game::Require().StageDiamond;
    Txt_DiamondCount->SetText(fmt::format("+{}", diamondCount));
    // The upper bound is exclusive: the draw gives 1, 2 or 3, the values GetMultipleStr has words
    // for.
    multipleCount = engine::Random::Range(1, 4);
    Txt_MultipleTip->SetText(GetMultipleStr());

    // The card pops in, then the multiplier badge swings to draw the eye to the offer.
    PopInCard(Panel.Get());
    engine::Tweener& tw = engine::Tweener::Default();
    if (engine::SceneObject* b = Badge.Get()) {
        engine::Transform* t = b->GetTransform();
        // Ends tweens left on the badge by an earlier opening, which would otherwise fight the new
        // ones over its scale.
        tw.Kill(t);
        t->SetLocalScale(engine::Vector3::Zero());
        tw.DoScale(t, 1.0f, 0.3f).SetDelay(0.25f).SetEase(engine::EEase::OutBack);
        // The pop-in ends at 0.25 + 0.3 = 0.55 s, so a start at 0.6 s keeps the two tweens from
        // overlapping. It then runs without end between full size and 1.12, 0.45 s each way, which
        // is why the handle is kept for Close and OnDestroy.
        _badgeTween = tw.DoScale(t, 1.12f, 0.45f).SetDelay(0.6f).SetEase(engine::EEase::InOutSine).SetLoops(-1, engine::ELoopType::Yoyo);
    }
}

void GameWinUI::Close() {
    _badgeTween.Kill();
    FinishCardPop(Panel.Get());
    if (engine::SceneObject* b = Badge.Get()) {
        // Also catches the pop-in, which _badgeTween does not cover when the screen closes early.
        // The scale is then set back to full, since a killed tween leaves it wherever it stood.
        engine::Tweener::Default().Kill(b->GetTransform());
        b->GetTransform()->SetLocalScale(engine::Vector3::One());
    }
}

void GameWinUI::SendAwardBtnOpen() {
    if (auto* ads = AdController::Instance()) ads->ShowRewardedBadgeView(AwardAdType::Ads_clearance_reward, DoublePlace);
}

std::string GameWinUI::GetMultipleStr() const {
    switch (multipleCount) {
        case 1: return CommonString::GetStringByID(5);
        case 2: return CommonString::GetStringByID(6);
        case 3: return CommonString::GetStringByID(7);
        default: return "";
    }
}

bool GameWinUI::AcceptsTaps() const { return !_closing && !IsAdOnScreen(); }

void GameWinUI::DoubleAward() {
    if (!AcceptsTaps()) return;
    std::string level = GameAnalyticMgr::GetLevelStr(GameLogic::LevelManager::Require().CurLvSourceID());
    GameAnalyticMgr::AwardVideo(EnumName(AwardAdType::Ads_clearance_reward), EAdAnaState::clickbtn, level);
    // The answer may come after the screen is gone, so the callback holds a Ref and does nothing
    // once it is empty.
    engine::Ref<GameWinUI> self(this);
    AdController::Require().ShowIncentivizedAd(
        DoublePlace, [self](const std::string& scene) { if (GameWinUI* s = self.Get()) s->OnDoubleAd(scene); },
        AwardAdType::Ads_clearance_reward, level, true);
}

void GameWinUI::OnDoubleAd(const std::string& scene) {
    // The callback's string is compared with the award type's name, not with DoublePlace. On a
    // mismatch _closing stays false and both buttons keep working.
    if (scene != EnumName(AwardAdType::Ads_clearance_reward)) return;
    _closing = true;
    // The reward follows one frame later, never inside the advertisement's close notification.
    engine::Ref<GameWinUI> self(this);
    // Taps are already refused during this frame, so continue cannot advance the level before the
    // reward is paid.
    Scheduler::Instance().AddFrame(1, false, Click([self] {
        if (GameWinUI* s = self.Get()) s->AddDiamondToNext();
    }));
}

void GameWinUI::AddDiamondToNext() {
    // Only the extra part is added. With 7 collected and a multiplier of 3 this pays 21, which
    // makes 28 with the 7 already in the wallet: "FOURFOLD".
    int reward = diamondCount * multipleCount;
    // The level is read for the report before NextLevel moves on.
    GameAnalyticMgr::Prop_Diamond_Get(reward, EGetDiamondWay::ads,
                                      GameAnalyticMgr::GetLevelStr(GameLogic::LevelManager::Require().CurLvSourceID()));
    PlayerData::Instance().AddDiamond(reward);
    GameLogic::Game::Require().NextLevel();
}

void GameWinUI::ToNextLevel() {
    if (!AcceptsTaps()) return;
    _closing = true;
    GameLogic::Game::Require().NextLevel();
}

void GameWinUI::OnDestroy() {
    _badgeTween.Kill();
    // The buttons may already be gone at teardown, hence the checks that Init does without.
    if (auto* b = Btn_Double.Get()) b->OnClick() -= Click(this, &GameWinUI::DoubleAward);
    if (auto* b = Btn_Continue.Get()) b->OnClick() -= Click(this, &GameWinUI::ToNextLevel);
}
