/*
 * Supplies what concrete graphics share: their rectangle, final packed colour and common fields.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Rect Graphic::ScreenRect() const {
    auto* rt = GetRectTransform();
    return rt ? rt->ScreenRect() : Rect{};
}

uint32_t Graphic::PackedColor(const UIDrawContext& ctx) const {
    // The three alphas multiply: colour 0.8, tint 0.5 and inherited 0.5 give 0.2. The stored
    // colour is untouched by tinting or fading.
    Color c{_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a * ctx.alpha};
    return c.ToAbgr8();
}

void Graphic::Deserialize(FieldReader& r) {
    Component::Deserialize(r);
    r.Field("color", _color);
    r.Field("raycastTarget", _raycastTarget);
}

}  // namespace engine::ui
