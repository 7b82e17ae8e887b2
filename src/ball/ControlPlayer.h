#pragma once
#include <string>

#include "foundation/MonoSingleton.h"
#include "foundation/Scheduler.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"

namespace engine {
class RigidBody;
class SceneObject;
class TextMesh;
struct Collision;
}  // namespace engine

namespace GameLogic {

class ControllBall;
class SkillManager;

// Controller of the player's ball ("/Player"): applies the shot, caps the speed and judges when a
// shot ball has come to rest, counts the balls left and shows the count over the ball, gives the
// collision feedback, readies the ball on the level's start position and switches the tails.
//
// Each physics step while the level is playing and nothing else carries the ball:
//   timers advance only after the shot; the speed is capped at MaxSpeed; after the first second,
//   time below 1 unit/s accumulates and past 2 s stops the ball; 3 s without a contact stops it;
//   the ball is at rest when (after the first second) its speed is at most 0.1, or it left the
//   area: |y| > 10, |x| > 7.5, or z more than 13 from the level root's z.
//
// Prefab fields: "MaxSpeed" (40), "Gobj_SkillTailParent", "Gobj_NormalTailParent" (object paths).
class ControlPlayer : public MonoSingleton<ControlPlayer> {
public:
    static constexpr float SleepThreshold = 5.0f;
    static constexpr float LowSpeed = 1.0f;
    static constexpr float RestSpeed = 0.1f;
    static constexpr float LowSpeedTime = 2.0f;
    static constexpr float NoContactTime = 3.0f;
    static constexpr float AreaHalfWidth = 7.5f;
    static constexpr float AreaHalfLength = 13.0f;
    static constexpr float AreaHalfHeight = 10.0f;
    // Frames after a change of Life until the count shows.
    static constexpr uint32_t LifeTxtDelayFrames = 3;

    float MaxSpeed = 40.0f;
    engine::Ref<engine::SceneObject> Gobj_SkillTailParent;
    engine::Ref<engine::SceneObject> Gobj_NormalTailParent;
    engine::Event<> BallStopMoveEvnt;
    engine::Delegate<void(int)> OnPlayerLifeChange;
    engine::Event<> OnAddForceEvnt;
    // Another mechanism moves the ball (the whirlpool): speed governance and rest detection wait.
    bool BeOtherControl = false;

    // Own creation hook: registered only through the first Instance() lookup.
    void Awake() override;
    void Deserialize(engine::FieldReader& r) override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider* other) override;

    int Life() const { return _life; }
    // Stores the count, schedules its display, then raises OnPlayerLifeChange.
    void SetLife(int life);
    // True only for a ball that was shot and has come to rest.
    bool StopMove() const;
    engine::RigidBody* Rigidbody() const;

    // The shot entry point (the impulse, from ControllBall::AddForce): with the multi-ball skill
    // armed, SkillManager::DoSkill fans out the clones and pushes this ball last; otherwise
    // AddForce at once.
    void CheckAddForce(engine::Vector3 force);
    // Applies `force` as an impulse, hides the count and raises OnAddForceEvnt.
    void AddForce(engine::Vector3 force);
    void SetStopMove();
    void SetOriginalPos(engine::Vector3 pos);
    void SetToOriginalPos();
    void ReActiveControl();
    // Handler of the skill being armed: the skill tail replaces the normal one.
    void OnActiveSkill();
    void SetLifeTxt();
    // Shows the count only while the level is playing: a level's balls are set when it starts,
    // one second before play (while the camera travels to it), and the count then would read one
    // more than the player has; the first ball's count follows 3 frames after play begins.
    void ShowLifeTxt();
    void HideLifeTxt();
    // The pooled wall-hit effect under `pos`, on the table.
    void ShowCollisionEffect(engine::Vector3 pos);
    // Vibration, the wall sound and the wall-hit effect of a ball's collision (the player's ball
    // and the clones).
    static void CollisionFeedback(const engine::Collision& c);

    engine::Vector3 OriginalPosition() const { return _originalPosition; }
    engine::TextMesh* LifeTxt() const;
    // Timer read-outs (tests, tools).
    float ControlTimer() const { return _controlTimer; }
    float LowSpeedTimer() const { return _lowSpeedTimer; }
    float NoneCollisionTimer() const { return _noneCollisionTimer; }

protected:
    int _life = 0;
    engine::Ref<ControllBall> _controlBall;
    engine::Vector3 _originalPosition;
    bool _stopMove = false;
    float _controlTimer = 0.0f;
    float _lowSpeedTimer = 0.0f;
    float _noneCollisionTimer = 0.0f;
    engine::Ref<engine::TextMesh> _lifeTxt;
    engine::Ref<SkillManager> _skillManager;

private:
    bool LevelPlaying() const;
    bool OutOfArea(engine::Vector3 position) const;
    // Call sites of the sound and vibration services.
    static void Vibrate();
    static void PlayWallSound(const std::string& tag);
    static void SetActive(const engine::Ref<engine::SceneObject>& obj, bool active);

    // The delayed display of the count; a lambda holding a handle so that a pending call outliving
    // the ball does nothing. Kept so that it can be removed from the scheduler.
    Scheduler::OnScheduler _showLifeTxtCallback;
};

}  // namespace GameLogic
