/*
 * Gives a ball leaving the wall a boosted, flattened and capped velocity for a limited number of
 * exits. The count restarts on enabling and on each new ball, through the subscription that
 * OnEnable makes and OnDisable removes.
 */
#include "objects/BounceWall.h"

#include "foundation/Const.h"
#include "level/LevelManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(BounceWall);

void BounceWall::Deserialize(engine::FieldReader& r) {
    LevelObject::Deserialize(r);
    r.Field("MaxSpeed", MaxSpeed);
    r.Field("Bounce", Bounce);
    r.Field("BounceTime", BounceTime);
}

void BounceWall::OnEnable() {
    _bounceTimer = 0;
    if (mLevelManager) {
        mLevelManager->OnNewBall += engine::Delegate<void()>(this, &BounceWall::LevelStateChange);
        _subscribedTo = mLevelManager;
    }
}

void BounceWall::OnDisable() {
    // Through a handle: the level manager may already be gone when a level is torn down.
    if (auto* lm = _subscribedTo.Get()) lm->OnNewBall -= engine::Delegate<void()>(this, &BounceWall::LevelStateChange);
    _subscribedTo.Reset();
}

void BounceWall::OnCollisionExit(const engine::Collision& c) {
    if (!c.gameObject || !c.rigidbody || !c.gameObject->CompareTag(Const::Tags::Player)) return;
    // Counted before the test, so a BounceTime of 5 boosts exits 1 to 5; from the sixth on the
    // velocity is left alone.
    _bounceTimer += 1;
    if (_bounceTimer > BounceTime) return;
    engine::Vector3 v = c.otherVelocity * Bounce;
    v.y = 0.0f;
    // Measured after the vertical part is dropped, so the cap applies to horizontal speed: (30, 0,
    // 40) is 50 long and becomes (24, 0, 32) at MaxSpeed 40.
    if (v.Magnitude() > MaxSpeed) v = v.Normalized() * MaxSpeed;
    c.rigidbody->SetVelocity(v);
}

}  // namespace GameLogic
