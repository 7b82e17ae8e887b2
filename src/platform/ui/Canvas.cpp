#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "detail/ui/UIFields.h"

namespace engine::ui {

float Canvas::ComputeScaleFactor(float w, float h) const {
    if (_scaleMode == ECanvasScaleMode::ConstantPixelSize) return _constantScale > 0.0f ? _constantScale : 1.0f;
    if (w <= 0.0f || h <= 0.0f || _referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f) return 1.0f;
    float m = Mathf::Clamp01(_match);
    float logW = std::log2(w / _referenceResolution.x);
    float logH = std::log2(h / _referenceResolution.y);
    return std::exp2(logW + (logH - logW) * m);
}

void Canvas::Layout(float w, float h) {
    _scaleFactor = ComputeScaleFactor(w, h);
    _canvasRect = {{0.0f, 0.0f}, {w / _scaleFactor, h / _scaleFactor}};
    LayoutMapping mapping{{0.0f, h}, {_scaleFactor, _scaleFactor}};
    SceneObject* obj = GetGameObject();
    if (auto* rt = obj->GetComponent<RectTransform>()) rt->SetComputed(_canvasRect, mapping);
    Transform* t = obj->GetTransform();
    for (size_t i = 0; i < t->ChildCount(); ++i)
        RectTransform::LayoutTree(t->GetChild(i)->GetGameObject(), _canvasRect, mapping);
}

void Canvas::Deserialize(FieldReader& r) {
    Component::Deserialize(r);
    r.Field("referenceResolution", _referenceResolution);
    r.Field("matchWidthOrHeight", _match);
    r.Field("sortingOrder", _sortingOrder);
    ReadEnumField(r, "scaleMode", _scaleMode, {"ScaleWithScreenSize", "ConstantPixelSize"});
    r.Field("scaleFactor", _constantScale);
}

ENGINE_REGISTER_COMPONENT(Canvas);

}  // namespace engine::ui
