/*
 * Swaps one renderer's shared material on a ball hit and swaps it back after a short delay. Awake
 * must have found the renderer and stored its material before the first hit.
 */
#include "objects/CollisionColor.h"

#include "foundation/Const.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(CollisionColor);

void CollisionColor::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    std::string name;
    r.Field("Collision", name);
    if (!name.empty()) {
        Collision = engine::Material::Load(name);
        // Only a name that fails to load is reported here; an empty one leaves Collision null,
        // which CheckLevel reports.
        if (!Collision) r.Report("Collision", "material \"" + name + "\" could not be loaded");
    }
}

void CollisionColor::Awake() {
    _meshRenderer = GetGameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    // Stored once here, not at each hit: a second hit during a flash would otherwise save the
    // flash material as the normal one.
    if (auto* mr = _meshRenderer.Get()) Normal = mr->SharedMaterial();
}

void CollisionColor::OnCollisionEnter(const engine::Collision& c) {
    if (!c.gameObject || !c.gameObject->CompareTag(Const::Tags::Player)) return;
    auto* mr = _meshRenderer.Get();
    if (!mr || !Collision) return;
    mr->SetSharedMaterial(Collision);
    Invoke(Method(this, &CollisionColor::DelaySetNormalColor), FlashSeconds);
}

void CollisionColor::DelaySetNormalColor() {
    if (auto* mr = _meshRenderer.Get()) mr->SetSharedMaterial(Normal);
}

void CollisionColor::CheckLevel(std::vector<std::string>& problems) const {
    if (!Collision) problems.push_back("Collision: no flash material");
    // Searches afresh instead of using _meshRenderer, so the check does not depend on Awake having
    // run.
    if (!GetGameObject()->GetComponentInChildren<engine::MeshRenderer>(true))
        problems.push_back("Collision: no mesh renderer to flash");
}

}  // namespace GameLogic
