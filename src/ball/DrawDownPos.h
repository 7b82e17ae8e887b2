#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace GameLogic {

// The drag-start marker: the half-transparent sprite "Image/startPoint" where the finger first met
// the aim plane, turned like the main camera so that it faces it. One shared instance on a root
// object "startPoint", inactive while hidden.
class DrawDownPos : public engine::Behaviour {
public:
    static constexpr const char* SpriteName = "Image/startPoint";

    static DrawDownPos* Init();
    static DrawDownPos* Instance() { return _ins.Get(); }

    void OnDestroy() override;
    // Moves the marker to `pos` and shows it.
    void SetPosition(engine::Vector3 pos);
    void Clear();

private:
    static inline engine::Ref<DrawDownPos> _ins;
};

}  // namespace GameLogic
