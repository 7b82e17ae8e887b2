#pragma once
#include "objects/LevelObject.h"

namespace GameLogic {

// A wall that takes energy out of the ball: a ball (tag "Player") leaving it keeps `Bounce` of its
// horizontal velocity and loses the vertical part. Walls carry the tag "NormalWall" on the layer
// "LevelObj" so that the trajectory prediction mirrors off them.
//
// Prefab field: "Bounce".
class NormalWall : public LevelObject {
public:
    float Bounce = 0.6f;

    void Deserialize(engine::FieldReader& r) override;
    void OnCollisionExit(const engine::Collision& c) override;
};

}  // namespace GameLogic
