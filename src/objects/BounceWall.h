#pragma once
#include <cstdint>

#include "objects/LevelObject.h"

namespace GameLogic {

// A springy wall: a ball (tag "Player") leaving it has its velocity multiplied by `Bounce`, the
// vertical part dropped and the speed capped at `MaxSpeed`, for the first `BounceTime` exits of
// each ball; the count is per wall and restarts when the level manager readies a new ball.
// Carries the tag "BounceWall" on the layer "LevelObj".
//
// Prefab fields: "MaxSpeed" (units/s), "Bounce", "BounceTime".
class BounceWall : public LevelObject {
public:
    float MaxSpeed = 40.0f;
    float Bounce = 2.0f;
    int32_t BounceTime = 5;

    void Deserialize(engine::FieldReader& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionExit(const engine::Collision& c) override;

    // The OnNewBall handler: the next ball starts with a fresh count.
    void LevelStateChange() { _bounceTimer = 0; }
    int32_t BounceCount() const { return _bounceTimer; }

private:
    int32_t _bounceTimer = 0;
    engine::Ref<LevelManager> _subscribedTo;
};

}  // namespace GameLogic
