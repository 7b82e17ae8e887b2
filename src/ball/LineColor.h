#pragma once
#include "platform/math/Color.h"

namespace GameLogic {

// One colour band of the trajectory line: used for drag lengths below `maxDis` (exclusive) that no
// earlier band took. The ball lists its bands in ascending `maxDis`.
struct LineColor {
    float maxDis = 0.0f;
    engine::Color color = engine::Color::White();
};

}  // namespace GameLogic
