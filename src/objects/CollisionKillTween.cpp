/*
 * On a hit by a ball or a target, walks the listed objects and kills the running tween animations
 * found on each.
 */
#include "objects/CollisionKillTween.h"

#include "foundation/Const.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/tween/TweenAnimation.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(CollisionKillTween);

void CollisionKillTween::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    r.ObjectRefs("NeedToKillTweenObjs", NeedToKillTweenObjs);
}

void CollisionKillTween::OnCollisionEnter(const engine::Collision& c) {
    if (!c.gameObject) return;
    if (!c.gameObject->CompareTag(Const::Tags::Player) && !c.gameObject->CompareTag(Const::Tags::LevelTarget)) return;
    for (auto& ref : NeedToKillTweenObjs) {
        auto* obj = ref.Get();
        // A listed object may be gone by the time of the hit; the rest are still handled.
        if (!obj) continue;
        // One object can carry several animations, so all of them are visited.
        for (auto* anim : obj->GetComponents<engine::TweenAnimation>())
            if (anim->HasRunningTween()) anim->Kill(false);
    }
}

}  // namespace GameLogic
