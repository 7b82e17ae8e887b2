#pragma once
#include "platform/math/Vector3.h"

namespace GameLogic {

// A predicted bounce of the aimed ball: where its centre is at the bounce and the unit direction it
// leaves in. `dir` is zero where the prediction ends (the ball stops against a non-wall object).
struct BallPathPoint {
    engine::Vector3 point;
    engine::Vector3 dir;
};

}  // namespace GameLogic
