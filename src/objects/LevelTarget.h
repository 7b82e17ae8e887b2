#pragma once
#include "objects/ILevelSleepObj.h"
#include "objects/LevelObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {
class RigidBody;
}

namespace GameLogic {

// A body the player must knock over. Hit by the ball (tag "Player"), by a hit target, by a bomb or
// by being pushed more than 0.1 units from where it settled; a hit target fades to DeathColor, is
// reported two frames later and leaves once it is still, fallen, or 2 s after its fade.
//
// Hit cue: every real touch that hits it (the ball, a clone, a hit target) flashes the child
// "HitFlash" (inactive in the prefab; shown for HitFlashTime s, its EffectBurst replaying on
// each show) and shows the pooled target-hit burst at the first contact point (HitBurstLift above it); the ball's touches
// also play the target sound. Hits without a touch (displacement, bombs) show no cue, and a ball
// that only passes close by triggers nothing.
class LevelTarget : public LevelObject, public ILevelSleepObj {
public:
    bool IsMovable = false;
    engine::Color DeathColor{0.25f, 0.25f, 0.3f, 1.0f};
    engine::Ref<engine::RigidBody> Rigidbody;
    bool HitReasonIsPlayer = false;
    bool IsHitting = false;

    void Deserialize(engine::FieldReader& r) override;
    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;

    void WakeUp() override;
    void BeenHitByPlayer();
    void InitPos();

    bool IsWakeUp() const { return _isWakeUp; }
    bool IsDie() const { return _isDie; }
    bool DieAnimIsCompleted() const { return dieAnimCompleted; }
    float DeathColorTime() const { return _deathColorTimer; }
    static constexpr const char* HitFlashName = "HitFlash";
    static constexpr float HitFlashTime = 0.35f;
    // The burst shows this much above the contact point, so that the ball does not hide it.
    static constexpr float HitBurstLift = 0.4f;
    // The flash is showing.
    bool HitFlashShowing() const;

private:
    void Die();
    void UnregisterThis();
    void SendBeenHit();
    void DieAnimCompleted() { dieAnimCompleted = true; }
    void PlayHitSound();
    void ShowHitCue(const engine::Collision& c);
    void EndHitFlash();

    engine::Ref<LevelManager> _levelManager;
    float _checkDieTimer = 0.0f;
    bool dieAnimCompleted = false;
    bool _isDie = false;
    engine::Color _originColor;
    bool _initPos = false;
    engine::Vector3 _originalPos;
    float _deathColorTimer = 0.4f;
    bool _isWakeUp = false;
    engine::Ref<engine::SceneObject> _hitFlash;
};

}  // namespace GameLogic
