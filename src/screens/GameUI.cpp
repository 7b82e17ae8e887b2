/*
 * Drives the in-game HUD: game events become labels, fill bars and button states, and taps become
 * game actions or rewarded advertisements. Init has to run before Open, because it fetches the
 * services that the handlers use and adds the level and line subscriptions, which stay until
 * teardown. Open then reads the current values and adds a second set of subscriptions, which Close
 * takes off again. The start of a level stores its target count, and later hit counts are scaled
 * against it. Pending timers are cancelled at teardown so that none calls into a destroyed screen.
 */
#include "screens/GameUI.h"

#include <algorithm>

#include "ads/AdController.h"
#include "ads/AnalyticEnums.h"
#include "ads/GameAnalyticMgr.h"
#include "screens/AdOnScreen.h"
#include "ball/ControlPlayer.h"
#include "economy/PlayerData.h"
#include "effects/SoundControl.h"
#include "effects/VibratorTool.h"
#include "economy/SkinManager.h"
#include "foundation/Scheduler.h"
#include "level/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "screens/GameUI_ProgressObj.h"
#include "screens/PauseUI.h"
#include "screens/ScreenFields.h"
#include "screens/UIManager.h"
#include "screens/ShopUI.h"
#include "skills/LineStateManager.h"
#include "skills/ResetCountManager.h"
#include "skills/SkillManager.h"

ENGINE_REGISTER_COMPONENT(GameUI);

using GameLogic::ELevelState;
using GameLogic::LevelManager;
using GameLogic::LineStateManager;
using GameLogic::ResetCountManager;
using GameLogic::SkillManager;

namespace {
using Click = engine::Delegate<void()>;
using Switch = engine::Delegate<void(bool)>;
// For skip and skill the same place name goes with both the badge report and the advertisement
// request, so the two must not drift apart.
constexpr const char* SkipPlace = "game_skip";
constexpr const char* LinePlace = "game_line";
constexpr const char* SkillPlace = "game_skill";

// A missing object is left alone, so callers can pass a handle without testing it first.
void Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
void Show(const engine::Ref<engine::SceneObject>& o, bool on) { Show(o.Get(), on); }
// Switches the whole object the component sits on, not just the component.
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (T* t = c.Get()) t->GetGameObject()->SetActive(on);
}
// A missing component counts as not shown.
template <class T>
bool Shown(const engine::Ref<T>& c) {
    T* t = c.Get();
    return t && t->GetGameObject()->ActiveSelf();
}
}  // namespace

void GameUI::Deserialize(engine::FieldReader& r) {
    UIBase::Deserialize(r);
    // The handlers below dereference many of these handles without a null test, so a new field
    // used that way belongs in this list too.
    RequireFields(r, {"Txt_CurLv", "Txt_NextLv", "Trans_NextLv", "Btn_Skip", "Btn_Skin", "Tog_Vibrate",
                      "Img_LvProgress", "Img_SkinNotice", "CompletedEff", "CompletedEff_Left", "CompletedEff_Right",
                      "Btn_Reset", "Txt_ResetCount", "Btn_Skill", "Img_SkillProgress", "Img_SkillFull",
                      "SkillBtnAnim", "TipObj", "ProgressObj", "Btn_Line", "Img_LineNewUse", "Txt_LineTimer",
                      "Img_LineTimer", "Gobj_Counting", "Txt_SkinCount"});
    r.ComponentRef("Txt_CurLv", Txt_CurLv);
    r.ComponentRef("Txt_NextLv", Txt_NextLv);
    r.ObjectRef("Trans_NextLv", Trans_NextLv);
    r.ComponentRef("Btn_Skip", Btn_Skip);
    r.ComponentRef("Btn_Skin", Btn_Skin);
    r.ComponentRef("Tog_Vibrate", Tog_Vibrate);
    r.ComponentRef("Img_LvProgress", Img_LvProgress);
    r.ComponentRef("Img_SkinNotice", Img_SkinNotice);
    r.ObjectRef("CompletedEff", CompletedEff);
    r.ObjectRef("CompletedEff_Left", CompletedEff_Left);
    r.ObjectRef("CompletedEff_Right", CompletedEff_Right);
    r.ComponentRef("Btn_Reset", Btn_Reset);
    r.ComponentRef("Txt_ResetCount", Txt_ResetCount);
    r.ComponentRef("Btn_Skill", Btn_Skill);
    r.ComponentRef("Img_SkillProgress", Img_SkillProgress);
    r.ComponentRef("Img_SkillFull", Img_SkillFull);
    r.ComponentRef("SkillBtnAnim", SkillBtnAnim);
    r.ObjectRef("TipObj", TipObj);
    r.Field("Spt_HasCount", Spt_HasCount);
    r.Field("Spt_NoCount", Spt_NoCount);
    r.ComponentRef("ProgressObj", ProgressObj);
    r.ComponentRef("Btn_Line", Btn_Line);
    r.ComponentRef("Img_LineNewUse", Img_LineNewUse);
    r.ComponentRef("Txt_LineTimer", Txt_LineTimer);
    r.ComponentRef("Img_LineTimer", Img_LineTimer);
    r.ObjectRef("Gobj_Counting", Gobj_Counting);
    r.ComponentRef("Txt_SkinCount", Txt_SkinCount);
}

// ---- screen hooks ----

void GameUI::Init() {
    Btn_Skip->OnClick() += Click(this, &GameUI::BtnEvnt_Skip);
    Btn_Skin->OnClick() += Click(this, &GameUI::BtnEvnt_Skin);
    Btn_Line->OnClick() += Click(this, &GameUI::BtnEvnt_Line);
    Btn_Reset->OnClick() += Click(this, &GameUI::BtnEvnt_Reset);
    Btn_Skill->OnClick() += Click(this, &GameUI::BtnEvnt_Skill);
    Tog_Vibrate->OnValueChanged() += Switch(this, &GameUI::OnVibrateState);
    _lvManager = LevelManager::Instance();
    _skillManager = SkillManager::Instance();
    _resetCountManager = &ResetCountManager::Instance();
    _lineStateManager = LineStateManager::Instance();
    _player = GameLogic::ControlPlayer::Instance();
    // Subscribed here and not in Open, so level events still reach the HUD after Close; OnDestroy
    // removes them.
    _lvManager->OnLevelStateChange += engine::Delegate<void(ELevelState)>(this, &GameUI::OnLevelStateChange);
    _lvManager->OnNewBall += Click(this, &GameUI::OnNewBall);
    _lvManager->OnLevelCompleted += engine::Delegate<void(GameLogic::LevelID)>(this, &GameUI::LevelCompleted);
    // The target progress bar follows the level's hits (left unconnected in the first design,
    // where the bar stayed empty).
    _lvManager->OnTargetBeenHit += engine::Delegate<void(int)>(this, &GameUI::OnLvProgress);
    _lineStateManager->OnAvailableChange += Click(this, &GameUI::OnAvailableChange);
    Show(Img_LineNewUse, _lineStateManager->NewUse);
    // The line manager receives the countdown label and ring; no code in this class writes to them
    // afterwards.
    _lineStateManager->SetTimerTxt(Txt_LineTimer.Get(), Img_LineTimer.Get());
    Show(Btn_Skip, false);
    Show(CompletedEff, false);
    // Reset stays locked until a shot has been made and DelayActiveResetBtn runs.
    Btn_Reset->SetInteractable(false);
    // Teardown tests this flag, so a screen destroyed before Init has nothing to undo.
    _initialised = true;
}

// Reads every display afresh, because changes made while the screen was closed did not reach the
// handlers that Close removed. A second Open without a Close between only repeats the refresh,
// since SubscribeShown returns early.
void GameUI::Open() {
    // The argument is ignored; the call just checks the present diamond balance against the skin
    // prices.
    DiamondChange(0);
    // Set without notifying, so that showing the stored state does not come back through
    // OnVibrateState as if the player had switched it.
    if (auto* v = VibratorTool::Instance()) Tog_Vibrate->SetIsOnWithoutNotify(v->GetVibatorState());
    SubscribeShown();
    SetSkinCount();
    OnSkillEnergyChange();
    SetResetCountTxt();
    ProgressObj->RefreshProgress();
    SetLineBtnState();
}

void GameUI::Close() { UnsubscribeShown(); }

// The flag keeps repeated Opens from adding the handlers again, and it tells teardown whether
// there is anything to remove.
void GameUI::SubscribeShown() {
    if (_shownSubscribed) return;
    _shownSubscribed = true;
    _player->OnAddForceEvnt += Click(this, &GameUI::BallAddForce);
    _skillManager->OnEnergyChange += Click(this, &GameUI::OnSkillEnergyChange);
    _resetCountManager->OnResetCountChange += Click(this, &GameUI::SetResetCountTxt);
    PlayerData::Instance().OnDiamondChange += engine::Delegate<void(int32_t)>(this, &GameUI::DiamondChange);
    SkinManager::Instance().UnlockCallback += Click(this, &GameUI::SetSkinCount);
}

// Runs from Close and again from OnDestroy; the flag turns the second call into a no-op. The
// player and skill manager are held by handles that may already be empty, hence the tests.
void GameUI::UnsubscribeShown() {
    if (!_shownSubscribed) return;
    _shownSubscribed = false;
    if (auto* p = _player.Get()) p->OnAddForceEvnt -= Click(this, &GameUI::BallAddForce);
    if (auto* skills = _skillManager.Get()) skills->OnEnergyChange -= Click(this, &GameUI::OnSkillEnergyChange);
    if (_resetCountManager) _resetCountManager->OnResetCountChange -= Click(this, &GameUI::SetResetCountTxt);
    PlayerData::Instance().OnDiamondChange -= engine::Delegate<void(int32_t)>(this, &GameUI::DiamondChange);
    SkinManager::Instance().UnlockCallback -= Click(this, &GameUI::SetSkinCount);
}

// Reports a badge view for the buttons that currently offer an advertisement: skip while it is
// shown, line while its countdown object is off, and skill while the full-energy image is hidden.
void GameUI::SendAwardBtnOpen() {
    AdController* ads = AdController::Instance();
    if (!ads) return;
    if (Shown(Btn_Skip)) ads->ShowRewardedBadgeView(AwardAdType::skip, SkipPlace);
    if (!Gobj_Counting->ActiveSelf()) ads->ShowRewardedBadgeView(AwardAdType::line, LinePlace);
    if (!Shown(Img_SkillFull)) ads->ShowRewardedBadgeView(AwardAdType::multiply_balls, SkillPlace);
}

// Returns true only when the pause overlay was opened here. A hidden HUD or a pause overlay that
// is already open gives false.
bool GameUI::OnBack() {
    UIManager* ui = UIManager::Instance();
    // Not over an advertisement: the ad overlay owns the screen until it closes.
    if (!GetGameObject()->ActiveSelf() || ui->IsOpening(PauseUI::NAME) || AdOnScreen()) return false;
    ui->Open(PauseUI::NAME);
    return true;
}

bool GameUI::AdOnScreen() const { return IsAdOnScreen(); }

// ---- buttons ----

void GameUI::BtnEvnt_Skip() {
    // The button handlers all begin with this test, so a tap during an advertisement cannot
    // request another one or change the game beneath it.
    if (AdOnScreen()) return;
    WatchAdForSkill(AwardAdType::skip, SkipPlace, ESkillType::skip, [](GameUI& ui) { ui._lvManager->SkipLevel(); });
}

void GameUI::BtnEvnt_Skin() {
    if (AdOnScreen()) return;
    UIManager::Require().Open(ShopUI::NAME);
    // Visiting the shop clears the notice; a later DiamondChange can raise it again.
    Show(Img_SkinNotice, false);
}

void GameUI::BtnEvnt_Line() {
    if (AdOnScreen()) return;
    // This tap does not go through WatchAdForSkill. The line manager takes it, and the button is
    // redrawn when OnAvailableChange fires.
    _lineStateManager->ClickSeeAD();
    Show(Img_LineNewUse, false);
}

void GameUI::BtnEvnt_Reset() {
    if (AdOnScreen()) return;
    _resetCountManager->ResetBall();
}

void GameUI::BtnEvnt_Skill() {
    if (AdOnScreen()) return;
    // With a full bar the tap uses the skill at once. Below that it requests an advertisement
    // whose reward is GiveFullEnergy, not ActiveSkill.
    if (_skillManager->IsEnergyFull()) {
        GameAnalyticMgr::Prop_Skill_Use(_lvManager->CurLvSourceID());
        _skillManager->ActiveSkill();
        return;
    }
    WatchAdForSkill(AwardAdType::multiply_balls, SkillPlace, ESkillType::multiply_balls,
                    [](GameUI& ui) { ui._skillManager->GiveFullEnergy(); });
}

// The grant is a plain function pointer, so a reward lambda cannot capture anything; it is handed
// the live screen when the reward falls due.
void GameUI::WatchAdForSkill(AwardAdType type, const char* place, ESkillType skill, void (*grant)(GameUI&)) {
    std::string level = GameAnalyticMgr::GetLevelStr(_lvManager->CurLvSourceID());
    GameAnalyticMgr::AwardVideo(EnumName(type), EAdAnaState::clickbtn, level);
    // The callbacks hold a handle instead of a raw pointer, because the screen may be destroyed
    // before the result or the delayed frame arrives.
    engine::Ref<GameUI> self(this);
    AdController::Require().ShowIncentivizedAd(
        place,
        [self, type, skill, grant](const std::string& scene) {
            // A result that names another advertisement type grants nothing.
            if (scene != EnumName(type)) return;
            Scheduler::Instance().AddFrame(1, false, Click([self, skill, grant] {
                GameUI* s = self.Get();
                if (!s) return;
                // The level is read again here, so the grant is reported for the level current on
                // this frame, while the string above was fixed at the tap.
                GameAnalyticMgr::Prop_Skill_Get(skill, ESkillGetWay::ads, s->_lvManager->CurLvSourceID());
                grant(*s);
            }));
        },
        type, level, true);
}

void GameUI::OnVibrateState(bool state) {
    if (auto* v = VibratorTool::Instance()) v->SetVibatorState(state);
}

// ---- level events ----

void GameUI::OnLevelStateChange(ELevelState state) {
    if (state != ELevelState::Playing) return;
    // This is the divisor in OnLvProgress, so it has to be stored before the level's first hit is
    // reported.
    _maxLvTargetCount = _lvManager->CurTargetCount();
    Img_LvProgress->SetFillAmount(0.0f);
    GameLogic::LevelID lv = _lvManager->CurLevel();
    // FirID counts from zero: a FirID of 0 shows 1 as the current level and 2 as the next.
    Txt_CurLv->SetText(std::to_string(lv.FirID + 1));
    Txt_NextLv->SetText(std::to_string(lv.FirID + 2));
    // Update hides the tip at the first press, and it stays hidden until the next change to
    // Playing.
    Show(TipObj.Get(), true);
    ProgressObj->RefreshProgress();
    SetLineBtnState();
}

void GameUI::OnNewBall() {
    _isWaittingShot = true;
    // The timer of the previous shot may still be pending. If a ball arrives 0.1 s after a shot,
    // that timer would unlock reset 0.1 s later, before the new ball has been fired.
    Scheduler::Instance().RemoveTimer(Click(this, &GameUI::DelayActiveResetBtn));
    Btn_Reset->SetInteractable(false);
    // On an ordinary level 4 balls hide the skip button and 3 show it; a diamond level hides it
    // whatever the count.
    if (_player->Life() <= 3 && !LevelManager::IsDiamondLevel(_lvManager->CurLevel())) {
        // With the button already up, the reports below are skipped, so going from 3 balls to 2
        // and 1 counts as one appearance.
        if (Shown(Btn_Skip)) return;
        GameAnalyticMgr::AwardVideo(EnumName(AwardAdType::skip), EAdAnaState::showbtn, _lvManager->CurLvSourceID().ToString());
        if (auto* ads = AdController::Instance()) ads->ShowRewardedBadgeView(AwardAdType::skip, SkipPlace);
        Show(Btn_Skip, true);
    } else {
        Show(Btn_Skip, false);
    }
}

void GameUI::BallAddForce() {
    _isWaittingShot = false;
    // The unlock goes through a timer bound to a named method, so that OnNewBall and teardown can
    // cancel it.
    Scheduler::Instance().AddTimer(ResetDelay, false, Click(this, &GameUI::DelayActiveResetBtn));
}

void GameUI::DelayActiveResetBtn() { Btn_Reset->SetInteractable(true); }

void GameUI::LevelCompleted(GameLogic::LevelID id) {
    Show(CompletedEff.Get(), true);
    // On an ordinary level, finishing with 3 balls plays the side effects and the sound, while 2
    // balls show the centre effect alone. Diamond levels get everything regardless.
    bool flourish = LevelManager::IsDiamondLevel(id) || _player->Life() >= 3;
    Show(CompletedEff_Left.Get(), flourish);
    Show(CompletedEff_Right.Get(), flourish);
    if (flourish)
        if (auto* sound = SoundControl::Instance()) sound->PlayCompleteSound();
    Scheduler::Instance().AddTimer(4.0f, false, Click(this, &GameUI::HideCompletedEff));
}

void GameUI::HideCompletedEff() { Show(CompletedEff.Get(), false); }

void GameUI::OnLvProgress(int count) {
    // With 8 targets, 2 hits fill 0.25 of the bar, and a count above 8 is held at 1. A target
    // count of zero gives an empty bar and avoids the division.
    float fill = _maxLvTargetCount > 0 ? std::clamp(static_cast<float>(count) / static_cast<float>(_maxLvTargetCount), 0.0f, 1.0f)
                                       : 0.0f;
    Img_LvProgress->SetFillAmount(fill);
    // The exact comparison works because equal counts divide to exactly 1 and the clamp holds
    // larger ones there.
    if (fill == 1.0f)
        if (engine::SceneObject* badge = Trans_NextLv.Get()) {
            engine::Transform* t = badge->GetTransform();
            // Another hit report at full may arrive in mid-pulse. Without the kill and the reset
            // to normal size, the new pulse would start from an enlarged badge and return to that
            // size.
            _nextLvPulse.Kill();
            t->SetLocalScale(engine::Vector3::One());
            // Two yoyo loops of 0.2 s take the badge to 1.2 and back in 0.4 s.
            _nextLvPulse = engine::Tweener::Default().DoScale(t, 1.2f, 0.2f).SetLoops(2, engine::ELoopType::Yoyo);
        }
}

// ---- displays ----

void GameUI::OnSkillEnergyChange() {
    float max = static_cast<float>(_skillManager->MaxEnergy);
    // An energy of 5 out of 10 fills half the ring; the test keeps a zero maximum out of the
    // division.
    Img_SkillProgress->SetFillAmount(max > 0.0f ? static_cast<float>(_skillManager->CurEnergy()) / max : 0.0f);
    if (_skillManager->CurEnergy() < _skillManager->MaxEnergy) {
        SkillBtnAnim->Play("idle");
        Show(Img_SkillFull, false);
        if (auto* ads = AdController::Instance()) ads->ShowRewardedBadgeView(AwardAdType::multiply_balls, SkillPlace);
    } else {
        SkillBtnAnim->Play("shake");
        Show(Img_SkillFull, true);
    }
}

// Raises the shop notice when a random skin is affordable, trying balls before tails. If neither
// is, it returns without hiding a notice that is already up; BtnEvnt_Skin does that.
void GameUI::DiamondChange(int /*num*/) {
    // Leaves CurSkinType alone while the shop is open, since the page would otherwise change under
    // the player.
    if (UIManager::Require().IsOpening(ShopUI::NAME)) return;
    SkinManager& skins = SkinManager::Instance();
    int diamond = PlayerData::Instance().Diamond();
    int ball = skins.GetRandomPrice(ESkinType::Ball);
    int tail = skins.GetRandomPrice(ESkinType::Tail);
    ESkinType page;
    // A price of zero or less never counts as affordable. With 150 diamonds, a ball price of 200
    // and a tail price of 100 select the tail page.
    if (ball > 0 && ball <= diamond)
        page = ESkinType::Ball;
    else if (tail > 0 && tail <= diamond)
        page = ESkinType::Tail;
    else
        return;
    // The shop opens on the page of the affordable skin.
    ShopUI::CurSkinType = page;
    Show(Img_SkinNotice, true);
}

void GameUI::SetSkinCount() { Txt_SkinCount->SetText(SkinManager::Instance().GetAllUnlockNumString()); }

// The label is kept blank whatever the count is.
void GameUI::SetResetCountTxt() { Txt_ResetCount->SetText(""); }

void GameUI::OnAvailableChange() {
    // Once the line is no longer available the button offers its advertisement again, so the badge
    // is reported.
    if (!_lineStateManager->IsAvailable)
        if (auto* ads = AdController::Instance()) ads->ShowRewardedBadgeView(AwardAdType::line, LinePlace);
    SetLineBtnState();
}

// The button's image and the countdown object are opposites: while the line is available the image
// is off and the countdown shows. Only the image component is disabled, so the button's object
// stays active.
void GameUI::SetLineBtnState() {
    bool available = _lineStateManager->IsAvailable;
    if (auto* img = Btn_Line->GetGameObject()->GetComponent<engine::ui::Image>()) img->SetEnabled(!available);
    Show(Gobj_Counting.Get(), available);
    Show(Img_LineNewUse, _lineStateManager->NewUse);
}

void GameUI::Update() {
    if (GetGameObject()->GetScene()->GetInput().GetMouseButton(0)) Show(TipObj.Get(), false);
}

// ---- teardown ----

void GameUI::UnsubscribeLongLived() {
    if (!_initialised) return;
    _initialised = false;
    Scheduler::Instance().RemoveTimer(Click(this, &GameUI::DelayActiveResetBtn));
    Scheduler::Instance().RemoveTimer(Click(this, &GameUI::HideCompletedEff));
}

void GameUI::OnDestroy() {
    _nextLvPulse.Kill();
    if (_initialised) {
        if (auto* lm = _lvManager.Get()) {
            lm->OnLevelStateChange -= engine::Delegate<void(ELevelState)>(this, &GameUI::OnLevelStateChange);
            lm->OnNewBall -= Click(this, &GameUI::OnNewBall);
            lm->OnLevelCompleted -= engine::Delegate<void(GameLogic::LevelID)>(this, &GameUI::LevelCompleted);
            lm->OnTargetBeenHit -= engine::Delegate<void(int)>(this, &GameUI::OnLvProgress);
        }
        if (auto* line = _lineStateManager.Get()) line->OnAvailableChange -= Click(this, &GameUI::OnAvailableChange);
    }
    UnsubscribeShown();
    // Must come last, because it clears _initialised, which the block above tests.
    UnsubscribeLongLived();
}

// After a normal OnDestroy both flags are already false, so nothing is removed twice.
GameUI::~GameUI() {
    // A scene torn down as a whole runs no OnDestroy; the process-wide services outlive it.
    if (_shownSubscribed) {
        PlayerData::Instance().OnDiamondChange -= engine::Delegate<void(int32_t)>(this, &GameUI::DiamondChange);
        if (_resetCountManager) _resetCountManager->OnResetCountChange -= Click(this, &GameUI::SetResetCountTxt);
        SkinManager::Instance().UnlockCallback -= Click(this, &GameUI::SetSkinCount);
    }
    UnsubscribeLongLived();
}
