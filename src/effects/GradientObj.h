#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace engine {
class BaseRenderer;
class Material;
}  // namespace engine

namespace GameLogic {

// Plays a prepared colour fade on one renderer: shows each material of the list in turn, each for
// timer / count seconds of game time; the renderer keeps the last one. Added by GradientByMat.
class GradientObj : public engine::Behaviour {
public:
    engine::Ref<engine::BaseRenderer> ren;
    std::vector<std::shared_ptr<engine::Material>> mats;
    float timer = 0.0f;  // seconds for the whole list

    // Logs "GradientObj Error " and does nothing when `mats` is empty or `renderer` is null.
    // A fade already playing is replaced.
    void BeginGradient(engine::BaseRenderer* renderer, const std::vector<std::shared_ptr<engine::Material>>& list,
                       float seconds);

private:
    engine::Routine Play();

    uint64_t _routine = 0;
};

}  // namespace GameLogic
