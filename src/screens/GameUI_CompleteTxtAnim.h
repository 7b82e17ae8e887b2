#pragma once
#include "platform/math/Color.h"
#include "platform/tween/Tween.h"
#include "platform/scene/Behaviour.h"

namespace engine::ui {
class Graphic;
}

// The level-complete text's flourish: every time its object becomes active it grows from nothing
// to full size over 0.5 s (out-back), stays 1.2 s, then shrinks away over 0.3 s (in-back).
// Deactivating the object kills the running tween without completing it.
//
// Scene data: "graphic" (optional object path; the graphic on the same object when absent).
class GameUI_CompleteTxtAnim : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Graphic> graphic;
    engine::Tween tweener;
    engine::Color empty{1.0f, 1.0f, 1.0f, 0.0f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    void Shrink();
};
