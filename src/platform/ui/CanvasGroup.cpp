/*
 * Works out the inherited alpha and interactability of an object by walking from it up to its root
 * on each call, with nothing cached.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"

namespace engine::ui {

namespace {
const SceneObject* ParentOf(const SceneObject* o) {
    const Transform* p = o->GetTransform()->Parent();
    return p ? p->GetGameObject() : nullptr;
}
}  // namespace

float CanvasGroup::AlphaOf(const SceneObject* obj) {
    float a = 1.0f;
    // A group at 0.5 inside one at 0.8 gives 0.4. Disabled groups are passed over.
    for (const SceneObject* o = obj; o; o = ParentOf(o))
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled()) a *= g->_alpha;
    return a;
}

bool CanvasGroup::InteractableOf(const SceneObject* obj) {
    // One blocking group is enough; an interactable group further down cannot override it.
    for (const SceneObject* o = obj; o; o = ParentOf(o))
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->_interactable) return false;
    return true;
}

void CanvasGroup::Deserialize(FieldReader& r) {
    Component::Deserialize(r);
    r.Field("alpha", _alpha);
    r.Field("interactable", _interactable);
    r.Field("blocksRaycasts", _blocksRaycasts);
}

ENGINE_REGISTER_COMPONENT(CanvasGroup);

}  // namespace engine::ui
