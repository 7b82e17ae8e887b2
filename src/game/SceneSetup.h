#pragma once
#include <optional>
#include <string>

#include "level/LevelID.h"

namespace engine {
class Scene;
}

namespace carom {

// Builds the game scene from data: the layer table, then the scene prefab "Prefabs/Scene/Main"
// (the start-up object, "Main" with its services, "/Player", the camera, the light).
class SceneSetup {
public:
    static constexpr const char* ScenePrefab = "Prefabs/Scene/Main";

    // Loads "Settings/Layers"; false with a one-line error naming the file and field.
    static bool LoadLayers(std::string* error);
    // Instantiates the scene; with `level`, the level manager plays that source level (test mode).
    // False (error logged) when the scene prefab cannot be built.
    static bool Build(engine::Scene& scene, std::optional<GameLogic::LevelID> level);
};

}  // namespace carom
