/*
 * Runs a coroutine that swaps one renderer's shared material through a list at a fixed pace.
 * BeginGradient must fill the fields before it starts Play, which reads them; _routine is 0 when
 * no fade is running.
 */
#include "effects/GradientObj.h"

#include "platform/log/Log.h"
#include "platform/render/BaseRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(GradientObj);

void GradientObj::BeginGradient(engine::BaseRenderer* renderer, const std::vector<std::shared_ptr<engine::Material>>& list,
                                float seconds) {
    if (list.empty() || !renderer) {
        engine::Log::Error("GradientObj Error ");
        return;
    }
    ren = renderer;
    mats = list;
    timer = seconds;
    // Stopped first, so that two fades never write to the renderer in turns.
    if (_routine) StopRoutine(_routine);
    _routine = StartRoutine(Play());
}

// Seven materials over 0.7 seconds show for 0.1 seconds each. BeginGradient rejects an empty list,
// so the division has a nonzero count.
engine::Routine GradientObj::Play() {
    // The step is fixed at the start; the list and the renderer are this fade's own copies.
    const float wait = timer / static_cast<float>(mats.size());
    const auto list = mats;
    const engine::Ref<engine::BaseRenderer> target = ren;
    for (const auto& m : list) {
        // Resolved again at each step, because the renderer may be destroyed during a wait.
        if (auto* r = target.Get()) r->SetSharedMaterial(m);
        co_await engine::WaitForSeconds{wait};
    }
    _routine = 0;
}

}  // namespace GameLogic
