#pragma once
#include <memory>

#include "platform/scene/Behaviour.h"

namespace engine {
class MeshRenderer;
class Material;
}  // namespace engine

namespace GameLogic {

class LevelManager;

// Base of the level's physical pieces (walls, props, targets): caches the renderer, its shared
// material and the level manager at creation.
class LevelObject : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> Renderer;
    std::shared_ptr<engine::Material> InitColor;

    void Awake() override;
    // Authoring-time reset: the first mesh renderer in the hierarchy.
    virtual void Reset();

protected:
    engine::Ref<LevelManager> mLevelManager;
};

}  // namespace GameLogic
