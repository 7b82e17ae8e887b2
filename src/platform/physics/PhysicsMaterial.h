#pragma once

namespace engine {

// Surface response of a collider. Two touching surfaces combine by averaging their bounciness and
// their friction (rolling friction combines the way Bullet does by default).
struct PhysicsMaterial {
    float bounciness = 0.0f;       // restitution, 0 (no bounce) to 1 (elastic)
    float friction = 0.6f;         // Coulomb friction coefficient
    float rollingFriction = 0.0f;  // resistance to rolling, per unit of normal force
};

}  // namespace engine
