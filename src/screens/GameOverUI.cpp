/*
 * Offers the player a revive for watching an advertisement, or a restart of the level. A revive
 * runs in stages: the tap requests the advertisement, its callback marks the screen as closing,
 * and a scheduled call then closes the screen and gives the reward. A restart does its work within
 * the tap. Both taps pass the same gate, whose closing flag stays set until the next Open, so one
 * opening leads to one outcome.
 */
#include "screens/GameOverUI.h"

#include <fmt/format.h>

#include "ads/AdController.h"
#include "ads/AnalyticEnums.h"
#include "ads/GameAnalyticMgr.h"
#include "screens/AdOnScreen.h"
#include "screens/CardPop.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "level/Game.h"
#include "level/LevelManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/ScreenFields.h"
#include "screens/UIManager.h"
#include "skills/SkillManager.h"

ENGINE_REGISTER_COMPONENT(GameOverUI);

namespace {
using Click = engine::Delegate<void()>;
constexpr const char* RevivePlace = "gameover_continue";
}  // namespace

void GameOverUI::Deserialize(engine::FieldReader& r) {
    UIBase::Deserialize(r);
    // Init and Open use the buttons and texts without a null check, so the scene data has to
    // supply them.
    RequireFields(r, {"Btn_Revival", "Btn_Continue", "Txt_ReviveBallCount", "Txt_DiamondRevivalCount",
                      "Btn_DiamondRevival", "Panel"});
    r.ComponentRef("Btn_Revival", Btn_Revival);
    r.ComponentRef("Btn_Continue", Btn_Continue);
    r.ComponentRef("Txt_ReviveBallCount", Txt_ReviveBallCount);
    r.ComponentRef("Txt_DiamondRevivalCount", Txt_DiamondRevivalCount);
    r.ComponentRef("Btn_DiamondRevival", Btn_DiamondRevival);
    r.ObjectRef("Panel", Panel);
}

void GameOverUI::Init() {
    const auto& params = ConfigManger::Instance().GameParam();
    diamondCost = params->ReviveDiamondCount;
    Btn_Revival->OnClick() += Click(this, &GameOverUI::ContinueGame);
    Btn_Continue->OnClick() += Click(this, &GameOverUI::RestartGame);
    Btn_DiamondRevival->OnClick() += Click(this, &GameOverUI::DiamondContinue);
    Btn_Revival->GetGameObject()->SetActive(true);
    Txt_ReviveBallCount->SetText(fmt::format("+{}", params->PlayerReviveLife));
    Txt_DiamondRevivalCount->SetText(std::to_string(diamondCost));
}

void GameOverUI::Open() {
    // The same instance can be opened again after a revive or restart left the flag set, and its
    // buttons would then stay dead.
    _closing = false;
    Btn_DiamondRevival->GetGameObject()->SetActive(false);
    // The offer is reported as shown only while the revive button is switched on.
    if (Btn_Revival->GetGameObject()->ActiveSelf())
        GameAnalyticMgr::AwardVideo(EnumName(AwardAdType::revive), EAdAnaState::showbtn,
                                    GameLogic::LevelManager::Require().CurLvSourceID().ToString());
    // The card pops in; the buttons are live at once.
    PopInCard(Panel.Get());
}

void GameOverUI::Close() {
    FinishCardPop(Panel.Get());
}

void GameOverUI::SendAwardBtnOpen() {
    if (auto* ads = AdController::Instance()) ads->ShowRewardedBadgeView(AwardAdType::revive, RevivePlace);
}

// The flag covers the time after a choice is made, including the frame between the advertisement's
// callback and the reward; the other test covers the advertisement itself.
bool GameOverUI::AcceptsTaps() const { return !_closing && !IsAdOnScreen(); }

void GameOverUI::ContinueGame() {
    if (!AcceptsTaps()) return;
    std::string level = GameAnalyticMgr::GetLevelStr(GameLogic::LevelManager::Require().CurLvSourceID());
    GameAnalyticMgr::AwardVideo(EnumName(AwardAdType::revive), EAdAnaState::clickbtn, level);
    // The screen may be destroyed while the advertisement is up; the callback then finds null and
    // no revive follows.
    engine::Ref<GameOverUI> self(this);
    AdController::Require().ShowIncentivizedAd(
        RevivePlace, [self](const std::string& scene) { if (GameOverUI* s = self.Get()) s->OnReviveAd(scene); },
        AwardAdType::revive, level, true);
}

void GameOverUI::OnReviveAd(const std::string& scene) {
    // The name compared is that of the award type, not RevivePlace. With any other name the screen
    // stays open and its flag unchanged, so the player can still choose.
    if (scene != EnumName(AwardAdType::revive)) return;
    // Set before the wait, or a restart tapped in that frame would be followed by a revive in the
    // restarted level.
    _closing = true;
    // The reward follows one frame later, never inside the advertisement's close notification.
    engine::Ref<GameOverUI> self(this);
    Scheduler::Instance().AddFrame(1, false, Click([self] {
        if (GameOverUI* s = self.Get()) s->ToContinue();
    }));
}

// One advertisement is recorded as two gains, the revive itself and multiply_balls as its bonus,
// both under the level that is current before play resumes.
void GameOverUI::ToContinue() {
    UIManager::Require().Close(NAME);
    GameLogic::LevelID source = GameLogic::LevelManager::Require().CurLvSourceID();
    GameAnalyticMgr::Prop_Skill_Get(ESkillType::revive, ESkillGetWay::ads, source);
    GameAnalyticMgr::Prop_Skill_Get(ESkillType::multiply_balls, ESkillGetWay::ads_bonus, source);
    GameLogic::SkillManager::Require().GiveFullEnergy();
    GameLogic::Game::Require().Revive();
}

void GameOverUI::RestartGame() {
    if (!AcceptsTaps()) return;
    _closing = true;
    UIManager::Require().Close(NAME);
    GameLogic::LevelManager::Require().RestartLevel();
}

void GameOverUI::DiamondContinue() { Btn_DiamondRevival->GetGameObject()->SetActive(false); }

// Each removal mirrors a subscription made in Init. The buttons may already be gone when the
// screen is destroyed, so each reference is checked first.
void GameOverUI::OnDestroy() {
    if (auto* b = Btn_Revival.Get()) b->OnClick() -= Click(this, &GameOverUI::ContinueGame);
    if (auto* b = Btn_Continue.Get()) b->OnClick() -= Click(this, &GameOverUI::RestartGame);
    if (auto* b = Btn_DiamondRevival.Get()) b->OnClick() -= Click(this, &GameOverUI::DiamondContinue);
}
