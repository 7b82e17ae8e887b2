#pragma once
#include <vector>

#include "level/ELevelState.h"
#include "level/LevelData.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class RigidBody;
}

namespace GameLogic {
class LevelManager;
class LevelTarget;
class Bomb;
class LevelDiamond;
}  // namespace GameLogic

namespace GameLogic::Config {

// On a level root: finds the level's targets and bombs when instantiated, wakes the targets and lays
// out the small diamonds when its own level starts playing, returns the diamonds when it goes.
//
// Prefab fields: "ID": [group, sub-level] (must equal the file's identity), "DiamondPath": [paths].
class LevelDataMono : public engine::Behaviour {
public:
    LevelData data;
    std::vector<engine::Ref<LevelTarget>> LevelTargets;
    std::vector<engine::Ref<Bomb>> LevelBombs;
    std::vector<engine::Ref<LevelDiamond>> SmallLevelDiamonds;

    void Deserialize(engine::FieldReader& r) override;
    void Awake() override;
    void OnDestroy() override;

    void OnLevelStateChange(ELevelState state);
    void WakeUpTargets();
    void SpawnDiamonds();
    void RecycleDiamonds();
    void Clean() { RecycleDiamonds(); }
    // Authoring helper: identity from the root's name "Level_G_S" and the "D_Path" children.
    // False when the name does not have that form.
    bool DefaultSetValue();

    std::vector<Bomb*> Bombs() const;
    std::vector<LevelDiamond*> Diamonds() const;

private:
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    Pose RelativePose(const engine::Transform* t) const;
    void SettleBodies();

    engine::Ref<LevelManager> _levelManager;
    std::vector<std::pair<engine::Ref<engine::RigidBody>, Pose>> _authored;
    bool _subscribed = false;
};

}  // namespace GameLogic::Config
