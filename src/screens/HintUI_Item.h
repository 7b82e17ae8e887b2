#pragma once
#include "platform/scene/Behaviour.h"

namespace engine::ui {
class Text;
}

// Marks the hint bubble. Its label is driven by HintUI.
//
// Scene data: "Txt_Content" (object path of the label).
class HintUI_Item : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> Txt_Content;

    void Deserialize(engine::FieldReader& reader) override;
};
