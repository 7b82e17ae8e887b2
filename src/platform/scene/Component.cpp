/*
 * Keeps a component's enabled flag and tells the scene when a change to it takes effect.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {

Transform* Collision::GetTransform() const { return gameObject ? gameObject->GetTransform() : nullptr; }


bool Component::IsActiveAndEnabled() const { return _enabled && _owner && _owner->ActiveInHierarchy() && IsAlive(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is already stored, so under an inactive owner the change stays silent and only
    // IsActiveAndEnabled's inputs differ.
    if (!_owner || !_owner->ActiveInHierarchy() || !IsAlive()) return;
    Scene* s = _owner->GetScene();
    if (enabled)
        s->EnableComponent(this);
    else
        s->DisableComponent(this);
}

// Writes the flag directly, so the scene's EnableComponent and DisableComponent are not called.
void Component::Deserialize(FieldReader& reader) { reader.Field("enabled", _enabled); }

}  // namespace engine
