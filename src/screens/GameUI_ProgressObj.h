#pragma once
#include <array>
#include <string>

#include "platform/scene/Behaviour.h"

namespace engine::ui {
class Image;
}

// The HUD's five-point row of the group's sub-levels: the first four points show passed or not
// yet passed, the fifth the group's end — the diamond for even groups (their fifth level is a
// diamond level), the pixel gem for odd ones.
//
// Scene data (all required): "Points" (exactly five image paths), "PassedPoint", "NotPassedPoint",
// "PixelPoint", "DiamondPoint" (sprite resource names).
class GameUI_ProgressObj : public engine::Behaviour {
public:
    std::array<engine::Ref<engine::ui::Image>, 5> Points;
    std::string PassedPoint, NotPassedPoint, PixelPoint, DiamondPoint;

    // Shows the row for the level manager's CurLevel.
    void RefreshProgress();

    void Deserialize(engine::FieldReader& reader) override;
};
