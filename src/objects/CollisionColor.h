#pragma once
#include <memory>

#include "level/ILevelCheckable.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace GameLogic {

// Flashes an obstacle when a ball (tag "Player") hits it: the first mesh renderer among its
// children shows `Collision` and returns to its own material (`Normal`) 0.1 s after each hit.
//
// Prefab field: "Collision" (material resource name).
class CollisionColor : public engine::Behaviour, public ILevelCheckable {
public:
    static constexpr float FlashSeconds = 0.1f;

    std::shared_ptr<engine::Material> Normal;
    std::shared_ptr<engine::Material> Collision;

    void Deserialize(engine::FieldReader& r) override;
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void CheckLevel(std::vector<std::string>& problems) const override;

    void DelaySetNormalColor();
    engine::MeshRenderer* MeshRenderer() const { return _meshRenderer.Get(); }

private:
    engine::Ref<engine::MeshRenderer> _meshRenderer;
};

}  // namespace GameLogic
