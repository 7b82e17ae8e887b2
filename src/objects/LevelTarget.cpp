/*
 * Carries a target from its wake-up to its removal. A touch or a push ends in BeenHitByPlayer,
 * which latches the hit, starts the fade and sets two timers: one reports the hit to the level
 * manager, the other marks the fade as done. Only then does Update watch for the moment the body
 * may leave, and Die hides and unregisters it. WakeUp must come first, as hits are ignored until
 * then.
 */
#include "objects/LevelTarget.h"
#include "effects/SoundControl.h"

#include "effects/GradientByMat.h"
#include "foundation/Const.h"
#include "foundation/pool/EffectPoolManager.h"
#include "foundation/Scheduler.h"
#include "level/LevelManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(LevelTarget);

void LevelTarget::Deserialize(engine::FieldReader& r) {
    LevelObject::Deserialize(r);
    r.Field("IsMovable", IsMovable);
    r.Field("DeathColor", DeathColor);
}

void LevelTarget::Awake() {
    LevelObject::Awake();
    Rigidbody = GetGameObject()->GetComponent<engine::RigidBody>();
    HitReasonIsPlayer = false;
    // Fetched here as well because the base class returns before setting its own pointer when no
    // renderer is found.
    _levelManager = LevelManager::Instance();
    if (InitColor) _originColor = InitColor->GetColor();
    if (auto* flash = GetTransform()->Find(HitFlashName)) _hitFlash = flash->GetGameObject();
}

void LevelTarget::WakeUp() {
    // The rest position is taken half a second later, so movement while the target settles does
    // not count as a push; until then Update skips the displacement test.
    Invoke(Method(this, &LevelTarget::InitPos), 0.5f);
    if (_levelManager) _levelManager->RegisterTarget(this);
    // The fade plays on the renderer's object, so that is the one that gets its GradientObj early.
    engine::SceneObject* fadeObj = Renderer ? Renderer->GetGameObject() : GetGameObject();
    if (auto* gradients = GradientByMat::Instance())
        gradients->PrepareGradient(fadeObj, _originColor, DeathColor, _deathColorTimer);
    _isWakeUp = true;
}

void LevelTarget::InitPos() {
    _originalPos = GetTransform()->Position();
    _initPos = true;
}

void LevelTarget::Update() {
    if (!_isWakeUp) return;
    if (dieAnimCompleted && !_isDie) {
        _checkDieTimer += Clock().DeltaTime();
        auto* rb = Rigidbody.Get();
        float speed = rb ? rb->Velocity().Magnitude() : 0.0f;
        float y = rb ? rb->Position().y : GetTransform()->Position().y;
        // Without a rigid body the speed counts as 0, so the target leaves on the first check
        // after its fade. The height limit works both above and below the table.
        if (speed <= 0.1f || std::fabs(y) > LevelManager::SceneLimitY || _checkDieTimer > 2.0f) {
            Die();
            return;
        }
    }
    if (!IsMovable && _initPos && engine::Vector3::Distance(GetTransform()->Position(), _originalPos) > 0.1f)
        BeenHitByPlayer();
}

void LevelTarget::BeenHitByPlayer() {
    // The latch lets Update and repeated collisions call this freely: the fade, the timers and the
    // report happen once per target.
    if (!_isWakeUp || HitReasonIsPlayer) return;
    HitReasonIsPlayer = true;
    IsHitting = true;
    if (auto* gradients = GradientByMat::Instance())
        gradients->BeginGradient(Renderer.Get(), _originColor, DeathColor, _deathColorTimer);
    // The callbacks hold a Ref and test it, since the target may be gone when they run.
    engine::Ref<LevelTarget> self(this);
    Scheduler::Instance().AddTimer(_deathColorTimer, false, Scheduler::OnScheduler([self] {
                                        if (self) self->DieAnimCompleted();
                                    }));
    Scheduler::Instance().AddFrame(2, false, Scheduler::OnScheduler([self] {
                                        if (self) self->SendBeenHit();
                                    }));
}

void LevelTarget::SendBeenHit() {
    if (_levelManager) _levelManager->TargetBeenHit(this);
}

void LevelTarget::Die() {
    if (auto* pools = EffectPoolManager::Instance()) pools->GetTargetEffectInstance(GetTransform()->Position());
    _isDie = true;
    GetGameObject()->SetActive(false);
    UnregisterThis();
}

// SoundControl::PlayTargetSound(), wired when the sound service is merged.
void LevelTarget::PlayHitSound() {
    if (auto* s = SoundControl::Instance()) s->PlayTargetSound();
}

void LevelTarget::UnregisterThis() {
    if (_levelManager) _levelManager->UnregisterTarget(this);
}

bool LevelTarget::HitFlashShowing() const {
    auto* flash = _hitFlash.Get();
    return flash && flash->ActiveSelf();
}

void LevelTarget::ShowHitCue(const engine::Collision& c) {
    if (auto* flash = _hitFlash.Get()) {
        flash->SetActive(false);  // a flash that is still showing starts again
        flash->SetActive(true);
        // Without this, the hide left from an earlier touch would cut the new flash short: a
        // second touch 0.2 s after the first would show for only 0.15 s.
        CancelInvoke(Method(this, &LevelTarget::EndHitFlash));
        Invoke(Method(this, &LevelTarget::EndHitFlash), HitFlashTime);
    }
    engine::Vector3 point = c.contacts.empty() ? GetTransform()->Position() : c.contacts.front().point;
    point.y += HitBurstLift;
    if (auto* pools = EffectPoolManager::Instance()) pools->ShowTargetHitEffect(point);
}

void LevelTarget::EndHitFlash() {
    if (auto* flash = _hitFlash.Get()) flash->SetActive(false);
}

void LevelTarget::OnCollisionEnter(const engine::Collision& c) {
    if (!_isWakeUp || !c.gameObject) return;
    if (c.gameObject->CompareTag(Const::Tags::LevelTarget)) PlayHitSound();
    if (c.gameObject->CompareTag(Const::Tags::Player)) {
        PlayHitSound();
        ShowHitCue(c);
        BeenHitByPlayer();
    } else if (auto* other = c.gameObject->GetComponent<LevelTarget>(); other && other->HitReasonIsPlayer) {
        // Tested before BeenHitByPlayer sets the flag, so a target resting against hit ones shows
        // the cue once, while the ball's touches show it each time.
        if (!HitReasonIsPlayer) ShowHitCue(c);
        BeenHitByPlayer();
    }
}

}  // namespace GameLogic
