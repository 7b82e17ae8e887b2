/*
 * Scales its object up and away again with two chained tweens: OnEnable starts the growth, whose
 * completion calls Shrink. Both use the same member, so OnDisable stops whichever is running.
 */
#include "screens/GameUI_CompleteTxtAnim.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Graphic.h"

ENGINE_REGISTER_COMPONENT(GameUI_CompleteTxtAnim);

void GameUI_CompleteTxtAnim::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    r.ComponentRef("graphic", graphic);
}

void GameUI_CompleteTxtAnim::Awake() {
    if (!graphic) graphic = GetGameObject()->GetComponent<engine::ui::Graphic>();
}

void GameUI_CompleteTxtAnim::OnEnable() {
    engine::Transform* t = GetTransform();
    // A run cut short by deactivation leaves its scale behind, so each start goes back to zero.
    t->SetLocalScale(engine::Vector3::Zero());
    tweener = engine::Tweener::Default()
                  .DoScale(t, 1.0f, 0.5f)
                  .SetEase(engine::EEase::OutBack)
                  .OnComplete(engine::Delegate<void()>(this, &GameUI_CompleteTxtAnim::Shrink));
}

void GameUI_CompleteTxtAnim::Shrink() {
    tweener = engine::Tweener::Default().DoScale(GetTransform(), 0.0f, 0.3f).SetDelay(1.2f).SetEase(engine::EEase::InBack);
}

void GameUI_CompleteTxtAnim::OnDisable() { tweener.Kill(); }
