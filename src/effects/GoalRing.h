#pragma once
#include "platform/core/Object.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class MeshRenderer;
}

namespace GameLogic {
class LevelTarget;
}

// The soft light ring under a target that says "knock this over": a flat transparent mesh on a
// child of the target (visual only: no collider, no body). When its target is hit the ring fades
// out over `FadeSeconds` of game time and stays off. Only the fading ring gets a material of its
// own, so the rings of a level batch into one draw until then.
//
// Prefab field: "FadeSeconds" (0.25).
class GoalRing : public engine::Behaviour {
public:
    float FadeSeconds = 0.25f;

    void Deserialize(engine::FieldReader& r) override;
    void Awake() override;
    void Update() override;

    // True once the ring has gone out.
    bool IsOut() const { return _out; }

private:
    engine::Ref<GameLogic::LevelTarget> _target;
    engine::Ref<engine::MeshRenderer> _renderer;
    float _fade = -1.0f;  // seconds into the fade; negative: lit
    float _alpha = 1.0f;  // the material's own alpha, faded from
    bool _out = false;
};
