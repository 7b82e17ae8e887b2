#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"

namespace GameLogic {

// Stops the movement animations of chosen objects when a ball (tag "Player") or a target (tag
// "LevelTarget") hits this obstacle: every running engine::TweenAnimation on each listed object is
// killed without completing, so the object stays where it is.
//
// Prefab field: "NeedToKillTweenObjs" (object paths).
class CollisionKillTween : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> NeedToKillTweenObjs;

    void Deserialize(engine::FieldReader& r) override;
    void OnCollisionEnter(const engine::Collision& c) override;
};

}  // namespace GameLogic
