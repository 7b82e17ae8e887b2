#pragma once
#include "ads/AdEnums.h"
#include "ads/AnalyticEnums.h"
#include "level/ELevelState.h"
#include "level/LevelID.h"
#include "platform/tween/Tween.h"
#include "screens/UIBase.h"

namespace engine::ui {
class Animator;
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine::ui

class GameUI_ProgressObj;
namespace GameLogic {
class LevelManager;
class SkillManager;
class ResetCountManager;
class LineStateManager;
class ControlPlayer;
}  // namespace GameLogic

// The in-game HUD "GameUI": level numbers and the group's five-point row, the level's target
// progress bar (filled by the level manager's target-hit event, pulsing the next-level badge when
// full), the skill button with its energy ring (shaking while full), the trajectory-line button
// with its countdown ring, skip (from 3 balls left on ordinary levels), reset (from 0.2 s after a
// shot until the next ball), the shop button with the owned-skin count and the affordable-skin
// badge, the vibration switch, the aiming tip and the level-complete flourish. Every rewarded
// button asks the ad controller and grants its reward one frame after a watched advertisement.
//
// Opened at game start and after a revive; never closed. The back key opens the pause overlay.
//
// Scene data (object paths inside the screen, all required): "Txt_CurLv", "Txt_NextLv",
// "Trans_NextLv", "Btn_Skip", "Btn_Skin", "Tog_Vibrate", "Img_LvProgress", "Img_SkinNotice",
// "CompletedEff", "CompletedEff_Left", "CompletedEff_Right", "Btn_Reset", "Txt_ResetCount",
// "Btn_Skill", "Img_SkillProgress", "Img_SkillFull", "SkillBtnAnim" (an Animator with states
// "idle" and "shake"), "TipObj", "ProgressObj", "Btn_Line", "Img_LineNewUse", "Txt_LineTimer",
// "Img_LineTimer", "Gobj_Counting", "Txt_SkinCount"; "Spt_HasCount", "Spt_NoCount" (sprite
// names, optional, unused).
class GameUI : public UIBase {
public:
    static constexpr const char* NAME = "GameUI";
    static constexpr float ResetDelay = 0.2f;

    engine::Ref<engine::ui::Text> Txt_CurLv, Txt_NextLv;
    engine::Ref<engine::SceneObject> Trans_NextLv;
    engine::Ref<engine::ui::Button> Btn_Skip, Btn_Skin;
    engine::Ref<engine::ui::Toggle> Tog_Vibrate;
    engine::Ref<engine::ui::Image> Img_LvProgress;
    engine::Ref<engine::ui::Image> Img_SkinNotice;
    engine::Ref<engine::SceneObject> CompletedEff, CompletedEff_Left, CompletedEff_Right;
    engine::Ref<engine::ui::Button> Btn_Reset;
    engine::Ref<engine::ui::Text> Txt_ResetCount;
    engine::Ref<engine::ui::Button> Btn_Skill;
    engine::Ref<engine::ui::Image> Img_SkillProgress;
    engine::Ref<engine::ui::Image> Img_SkillFull;
    engine::Ref<engine::ui::Animator> SkillBtnAnim;
    engine::Ref<engine::SceneObject> TipObj;
    std::string Spt_HasCount, Spt_NoCount;
    engine::Ref<GameUI_ProgressObj> ProgressObj;
    engine::Ref<engine::ui::Button> Btn_Line;
    engine::Ref<engine::ui::Image> Img_LineNewUse;
    engine::Ref<engine::ui::Text> Txt_LineTimer;
    engine::Ref<engine::ui::Image> Img_LineTimer;
    engine::Ref<engine::SceneObject> Gobj_Counting;
    engine::Ref<engine::ui::Text> Txt_SkinCount;

    void Init() override;
    void Open() override;
    void Close() override;
    void SendAwardBtnOpen() override;
    // The back key during play: the pause overlay.
    bool OnBack() override;

    void BtnEvnt_Skip();
    void BtnEvnt_Skin();
    void BtnEvnt_Line();
    void BtnEvnt_Reset();
    void BtnEvnt_Skill();
    void OnVibrateState(bool state);
    void OnLevelStateChange(GameLogic::ELevelState state);
    void OnNewBall();
    void BallAddForce();
    void DelayActiveResetBtn();
    void LevelCompleted(GameLogic::LevelID id);
    void OnSkillEnergyChange();
    void DiamondChange(int num);
    void SetSkinCount();
    void SetResetCountTxt();
    void OnAvailableChange();
    void SetLineBtnState();
    // Target progress: `count` targets hit of those the level started with.
    void OnLvProgress(int count);

    // Aiming tip: hidden while touch 0 is held.
    void Update() override;

    int MaxLvTargetCount() const { return _maxLvTargetCount; }

    void OnDestroy() override;
    ~GameUI() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    void SubscribeShown();
    void UnsubscribeShown();
    void UnsubscribeLongLived();
    void HideCompletedEff();
    bool AdOnScreen() const;
    // A rewarded ad of `type` shown at `place` for `skill`; when it pays, on the next frame the
    // skill's grant is reported and `grant` runs (unless this screen is gone by then).
    void WatchAdForSkill(AwardAdType type, const char* place, ESkillType skill, void (*grant)(GameUI&));

    // Handles, so that teardown never looks a service up (which could create one).
    engine::Ref<GameLogic::LevelManager> _lvManager;
    engine::Ref<GameLogic::SkillManager> _skillManager;
    GameLogic::ResetCountManager* _resetCountManager = nullptr;  // a plain singleton
    engine::Ref<GameLogic::LineStateManager> _lineStateManager;
    engine::Ref<GameLogic::ControlPlayer> _player;
    int _maxLvTargetCount = 0;
    bool _isWaittingShot = false;
    bool _initialised = false;
    bool _shownSubscribed = false;
    engine::Tween _nextLvPulse;
};
