#pragma once
#include "foundation/MonoSingleton.h"
#include "platform/math/Vector3.h"

namespace engine {
class Transform;
}  // namespace engine

namespace GameLogic {

// The game camera: fits the field of view to the screen's shape, moves from the overview to the
// playing position when a game starts, and slides along z from one level root to the next.
class FightCamera : public MonoSingleton<FightCamera> {
public:
    engine::Vector3 FarPosition{0, 30, -20};
    engine::Vector3 NearPosition{0, 24, -14};
    float moveDuration = 0.3f;

    void Deserialize(engine::FieldReader& r) override;
    // Own creation hook: registered only through the first Instance() lookup.
    void Awake() override;

    void MoveToNearPos();
    void MoveToFarPos();
    void MoveForward(engine::Transform* target, bool immediately);
    // Vertical field of view for a screen of that size, degrees.
    static float FieldOfViewFor(float screenWidth, float screenHeight);
    float ZOffset() const { return zOffset; }

private:
    float zOffset = 0.0f;
};

}  // namespace GameLogic
