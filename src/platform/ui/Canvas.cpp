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
    ++_fullPasses;
    ++_edits;
    _changed.clear();
    _settingsChanged = false;
    _laidOutSize = {w, h};
    _scaleFactor = ComputeScaleFactor(w, h);
    _canvasRect = {{0.0f, 0.0f}, {w / _scaleFactor, h / _scaleFactor}};
    LayoutMapping mapping{{0.0f, h}, {_scaleFactor, _scaleFactor}};
    SceneObject* obj = GetGameObject();
    // The root's own placement is ignored (it is the canvas rect), but a change of it still
    // reaches Refresh, which then lays out the whole canvas.
    if (auto* rt = obj->GetComponent<RectTransform>()) {
        rt->SetComputed(_canvasRect, mapping);
        rt->StampLayout(this, _canvasRect, mapping);
    }
    Transform* t = obj->GetTransform();
    for (size_t i = 0; i < t->ChildCount(); ++i)
        RectTransform::LayoutTree(t->GetChild(i)->GetGameObject(), _canvasRect, mapping, this);
}

void Canvas::Refresh(float w, float h) {
    if (_fullPasses == 0 || _settingsChanged || !(_laidOutSize == Vector2{w, h})) {
        Layout(w, h);
        return;
    }
    // Queued rects in the order they changed; a rect laid out meanwhile as part of an earlier
    // one's subtree is no longer queued and is skipped.
    for (size_t i = 0; i < _changed.size(); ++i) {
        RectTransform* rt = _changed[i].Get();
        if (!rt || !rt->_queued) continue;
        SceneObject* obj = rt->GetGameObject();
        if (obj == GetGameObject()) {
            Layout(w, h);
            return;
        }
        RectTransform::LayoutTree(obj, rt->_parentRect, rt->_parentMapping, this);
    }
    _changed.clear();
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
