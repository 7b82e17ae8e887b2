/*
 * Folds the raw bits of six floats per body into one 64-bit value by xor and multiply, so the
 * order of the bodies counts.
 */
#include "game/StateHash.h"

#include <cstring>

#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace carom {

uint64_t SceneStateHash(const engine::Scene& scene) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
        uint32_t bits;
        // Bits are compared, not values: 0.0 and -0.0 hash differently.
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (auto* rb : scene.FindObjectsOfType<engine::RigidBody>(false)) {
        engine::Vector3 p = rb->GetTransform()->Position();
        engine::Vector3 v = rb->Velocity();
        for (float f : {p.x, p.y, p.z, v.x, v.y, v.z}) mix(f);
    }
    return h;
}

}  // namespace carom
