#pragma once
#include "objects/LevelObject.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace engine {
class RigidBody;
class Transform;
}  // namespace engine

namespace GameLogic {

// A trigger volume that pushes the ball (tag "Player") that entered it with the constant
// world-space force `Force` (newtons, mass matters), once per physics step for every collider
// staying inside, until any collider leaves. On entry it plays the boost pulse on its visual.
//
// The boost pulse ("effect_jiasu"): a scale punch, 0.4 s, of the first child whose subtree has a
// mesh renderer (the arrow). Prefab field: "Force" ([x, y, z]).
class Accelerator : public LevelObject {
public:
    static constexpr float PulseSeconds = 0.4f;

    engine::Vector3 Force;

    void Deserialize(engine::FieldReader& r) override;
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    engine::RigidBody* ForceTarget() const { return _forceTarget.Get(); }

private:
    void PlayBoostEffect();

    engine::Ref<engine::RigidBody> _forceTarget;
    engine::Ref<engine::SceneObject> _anim;
    engine::Tween _pulse;
};

}  // namespace GameLogic
