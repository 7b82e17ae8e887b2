/*
 * Runs the player's ball through a shot. SetOriginalPos places it and clears the state of the last
 * shot, CheckAddForce releases it directly or through an armed skill, and FixedUpdate then caps
 * its speed and decides when it has come to rest, which BallStopMoveEvnt announces. Three timers
 * drive that decision: collisions and triggers restart the no-contact one, and SetToOriginalPos
 * zeroes all three. The life count over the ball appears after a short delay and is hidden at the
 * push.
 */
#include "ball/ControlPlayer.h"

#include "platform/physics/PhysicsWorld.h"
#include "effects/SoundControl.h"
#include "effects/VibratorTool.h"

#include <cmath>

#include "ball/ControllBall.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "foundation/pool/EffectPoolManager.h"
#include "level/LevelManager.h"
#include "skills/SkillManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(ControlPlayer);

using engine::Vector3;

void ControlPlayer::Deserialize(engine::FieldReader& r) {
    MonoSingleton<ControlPlayer>::Deserialize(r);
    r.Field("MaxSpeed", MaxSpeed);
    r.ObjectRef("Gobj_SkillTailParent", Gobj_SkillTailParent);
    r.ObjectRef("Gobj_NormalTailParent", Gobj_NormalTailParent);
}

void ControlPlayer::Awake() {
    _controlBall = GetGameObject()->GetComponent<ControllBall>();
    _lifeTxt = GetGameObject()->GetComponentInChildren<engine::TextMesh>(true);
    if (engine::RigidBody* rb = Rigidbody()) rb->SetSleepThreshold(SleepThreshold);
    // The scheduler holds this callback for some frames, so it goes through a Ref that is checked
    // when it runs. It is kept as a member because RemoveFrame needs the same callback that
    // AddFrame was given.
    engine::Ref<ControlPlayer> self = this;
    _showLifeTxtCallback = [self] {
        if (ControlPlayer* p = self.Get()) p->ShowLifeTxt();
    };
    if (SkillManager* skills = SkillManager::Instance()) {
        skills->OnActiveSkill += {this, &ControlPlayer::OnActiveSkill};
        // Remembered so that OnDestroy unsubscribes from the manager that was subscribed to,
        // whatever Instance() returns by then.
        _skillManager = skills;
    }
}

void ControlPlayer::OnDestroy() {
    Scheduler::Instance().RemoveFrame(_showLifeTxtCallback);
    if (SkillManager* skills = _skillManager.Get()) skills->OnActiveSkill -= {this, &ControlPlayer::OnActiveSkill};
}

engine::TextMesh* ControlPlayer::LifeTxt() const { return _lifeTxt.Get(); }

void ControlPlayer::SetLife(int life) {
    _life = life;
    SetLifeTxt();
    if (OnPlayerLifeChange) OnPlayerLifeChange(_life);
}

// True only while ControllBall has control; a stop recorded at other times stays hidden until
// then.
bool ControlPlayer::StopMove() const { return _controlBall && _controlBall->isControl && _stopMove; }

engine::RigidBody* ControlPlayer::Rigidbody() const { return _controlBall ? _controlBall->Rigidbody() : nullptr; }

void ControlPlayer::CheckAddForce(Vector3 force) {
    // A shot plays the same whenever it is taken and whatever was played before it: the ball
    // leaves from rest, the physics starts afresh (nothing remembered of what came and went or
    // how long everything waited) and its steps are counted from the release.
    if (engine::RigidBody* rb = Rigidbody()) {
        rb->SetVelocity(Vector3::Zero());
        rb->SetAngularVelocity(Vector3::Zero());
        rb->WakeUp();
    }
    engine::Scene* scene = GetGameObject()->GetScene();
    scene->Physics().ResetSimulation();
    scene->Clock().RealignFixedSteps();
    SkillManager* skills = _skillManager.Get();
    if (skills && skills->DoSkillThisTime()) {
        // The armed multi-ball skill fans its clones out first; this ball is pushed last.
        engine::Ref<ControlPlayer> self = this;
        skills->DoSkill(force, [self, force] {
            if (ControlPlayer* p = self.Get()) p->AddForce(force);
        });
        // The skill's callback makes the push, so going on to AddForce here would push the ball
        // twice.
        return;
    }
    AddForce(force);
}

void ControlPlayer::AddForce(Vector3 force) {
    if (engine::RigidBody* rb = Rigidbody()) rb->AddForce(force, engine::EForceMode::Impulse);
    // A count still waiting for its delay is cancelled first; otherwise it would reappear over the
    // moving ball.
    Scheduler::Instance().RemoveFrame(_showLifeTxtCallback);
    HideLifeTxt();
    OnAddForceEvnt.Invoke();
}

// Announces the end of the movement from outside FixedUpdate; the body's velocity is left as it
// is.
void ControlPlayer::SetStopMove() {
    _stopMove = true;
    BallStopMoveEvnt.Invoke();
}

void ControlPlayer::SetOriginalPos(Vector3 pos) {
    _originalPosition = pos;
    SetToOriginalPos();
}

void ControlPlayer::SetToOriginalPos() {
    // Cleared before the ball is moved, so that no trail is drawn from the old place to the new
    // one.
    CommonFunction::ClearTrailEffect(GetTransform());
    if (auto* rb = Rigidbody()) {
        rb->Sleep();
        rb->SetDrag(0.1f);
    }
    GetTransform()->SetLocalScale(Vector3::One());
    GetTransform()->SetPosition(_originalPosition);
    GetTransform()->SetRotation(engine::Quaternion::Identity());
    // The body is moved along with the transform, so that physics does not go on from the old
    // position.
    if (auto* rb = Rigidbody()) rb->SetPosition(_originalPosition);
    BeOtherControl = false;
    _stopMove = false;
    // The low-speed time has no other reset, so without this line it would carry over and could
    // stop the next shot early.
    _controlTimer = _lowSpeedTimer = _noneCollisionTimer = 0.0f;
    SetActive(Gobj_SkillTailParent, false);
    SetActive(Gobj_NormalTailParent, true);
}

void ControlPlayer::ReActiveControl() {
    if (_controlBall) _controlBall->ReActiveControl();
}

void ControlPlayer::OnActiveSkill() {
    SetActive(Gobj_SkillTailParent, true);
    SetActive(Gobj_NormalTailParent, false);
}

void ControlPlayer::SetActive(const engine::Ref<engine::SceneObject>& obj, bool active) {
    if (engine::SceneObject* o = obj.Get()) o->SetActive(active);
}

// ---- the count over the ball ----

void ControlPlayer::SetLifeTxt() {
    // Shows one more than the stored life, so a life of 0 reads "1" and 2 reads "3".
    if (engine::TextMesh* t = _lifeTxt.Get()) t->SetText(std::to_string(_life + 1));
    Scheduler& s = Scheduler::Instance();
    // Restarts the delay, so several changes in quick succession lead to a single show.
    s.RemoveFrame(_showLifeTxtCallback);
    s.AddFrame(LifeTxtDelayFrames, false, _showLifeTxtCallback);
}

void ControlPlayer::ShowLifeTxt() {
    // Checked when the delay is over, because the level may have ended in the meantime.
    if (!LevelPlaying()) return;
    if (engine::TextMesh* t = _lifeTxt.Get()) t->GetGameObject()->SetActive(true);
}

void ControlPlayer::HideLifeTxt() {
    if (engine::TextMesh* t = _lifeTxt.Get()) t->GetGameObject()->SetActive(false);
}

// ---- speed governance and rest detection ----

bool ControlPlayer::LevelPlaying() const {
    LevelManager* lm = LevelManager::Instance();
    return lm && lm->LevelState() == ELevelState::Playing;
}

bool ControlPlayer::OutOfArea(Vector3 p) const {
    float rootZ = 0.0f;
    if (LevelManager* lm = LevelManager::Instance())
        if (engine::SceneObject* root = lm->LevelRoot()) rootZ = root->GetTransform()->Position().z;
    // Height and width are measured from the world origin, but length from the level root: with
    // the root at z = 10, the ball may be up to AreaHalfLength either side of 10. A ball exactly
    // on a limit is still inside.
    return std::abs(p.y) > AreaHalfHeight || std::abs(p.x) > AreaHalfWidth || p.z > rootZ + AreaHalfLength ||
           p.z < rootZ - AreaHalfLength;
}

void ControlPlayer::FixedUpdate() {
    engine::RigidBody* rb = Rigidbody();
    if (!rb || !LevelPlaying() || BeOtherControl) return;
    const float dt = Clock().FixedDeltaTime();
    if (_controlBall && _controlBall->isControl) {
        _controlTimer += dt;
        _noneCollisionTimer += dt;
    }
    // Reads the velocity afresh at each call, so the tests below see the cap and the forced stops
    // made in this same step.
    auto speed = [rb] { return rb->Velocity().Magnitude(); };
    if (speed() > MaxSpeed) rb->SetVelocity(rb->Velocity().Normalized() * MaxSpeed);
    // Low-speed time accumulates over the whole shot; speeding up again does not reset it.
    if (_controlTimer > 1.0f && speed() < LowSpeed) _lowSpeedTimer += dt;
    // Slow stretches add up: 0.2 s and later 0.3 s count as 0.5 s towards LowSpeedTime.
    if (_lowSpeedTimer > LowSpeedTime) rb->SetVelocity(Vector3::Zero());
    if (_noneCollisionTimer > NoContactTime) rb->SetVelocity(Vector3::Zero());

    // Comes after the forced stops, so a ball halted above can count as resting in this step. The
    // first second of control is exempt, since a ball may still be slow then; leaving the area
    // counts at once.
    const bool atRest = (_controlTimer > 1.0f && speed() <= RestSpeed) || OutOfArea(GetTransform()->Position());
    if (atRest) {
        _stopMove = true;
        BallStopMoveEvnt.Invoke();
    }
}

// ---- collision feedback ----

void ControlPlayer::OnCollisionEnter(const engine::Collision& c) {
    _noneCollisionTimer = 0.0f;
    CollisionFeedback(c);
}

// Passing through a trigger counts as contact for the timer but gives no feedback.
void ControlPlayer::OnTriggerEnter(engine::Collider* /*other*/) { _noneCollisionTimer = 0.0f; }

// Every collision vibrates, even one without an object. Sound is kept for the two wall tags, and
// the hit effect also needs a contact point, of which the first is used.
void ControlPlayer::CollisionFeedback(const engine::Collision& c) {
    Vibrate();
    if (!c.gameObject) return;
    const std::string& tag = c.gameObject->Tag();
    if (tag != Const::Tags::BounceWall && tag != Const::Tags::NormalWall) return;
    PlayWallSound(tag);
    if (!c.contacts.empty())
        if (EffectPoolManager* pool = EffectPoolManager::Instance()) pool->ShowHitWallEffect(c.contacts.front().point);
}

void ControlPlayer::ShowCollisionEffect(Vector3 pos) {
    if (EffectPoolManager* pool = EffectPoolManager::Instance()) pool->ShowHitWallEffect(pos);
}

void ControlPlayer::Vibrate() {
    if (auto* v = VibratorTool::Instance()) v->StartVibrator(10, 1);
}

void ControlPlayer::PlayWallSound(const std::string& tag) {
    auto* sound = SoundControl::Instance();
    if (!sound) return;
    if (tag == Const::Tags::BounceWall)
        sound->PlayBounceWallSound();
    else if (tag == Const::Tags::NormalWall)
        sound->PlayNormalWallSound();
}

}  // namespace GameLogic
