#pragma once
#include <cstdint>

namespace engine {
class Scene;
}

namespace carom {

// A hash of the position and velocity bits of every active rigid body of the scene, in scene
// order: two runs that end in the same hash ended in the same physical state. Inactive bodies
// (pooled clones) are left out: they take no part in play, and where a pool last left one
// depends on what was played before.
uint64_t SceneStateHash(const engine::Scene& scene);

}  // namespace carom
