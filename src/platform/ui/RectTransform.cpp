/*
 * Computes widget rectangles from anchors, pivot and size, walking down the object tree and
 * handing each child its parent's rect and screen mapping. Each rect laid out under a canvas
 * remembers that canvas, its pass count and the parent's values. A later edit uses these to queue
 * the rect with the canvas, and the next layout clears the queued flag.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {

namespace {
Rect ScreenOf(const Rect& r, const LayoutMapping& m) {
    // Layout y grows up and screen y down, so the mapped corners swap vertically; a negative scale
    // swaps them too. Sorting restores min <= max.
    Vector2 a = m.ToScreen(r.min);
    Vector2 b = m.ToScreen(r.max);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}
}  // namespace

void RectTransform::SetComputed(const Rect& layoutRect, const LayoutMapping& ownMapping) {
    _layoutRect = layoutRect;
    _mapping = ownMapping;
    _screenRect = ScreenOf(layoutRect, ownMapping);
    _laidOut = true;
}

Canvas* RectTransform::LayoutCanvas() const { return _canvas.Get(); }

void RectTransform::MarkLayoutChanged() {
    if (_queued) return;
    Canvas* c = _canvas.Get();
    if (!c || _canvasPass != c->_fullPasses) return;  // not under a canvas's last layout: nothing to redo
    _queued = true;
    c->_changed.emplace_back(this);
    ++c->_edits;
}

void RectTransform::StampLayout(Canvas* canvas, const Rect& parentRect, const LayoutMapping& parentMapping) {
    // Without a canvas the earlier canvas and pass stay in place, while the parent values are
    // still replaced.
    if (canvas) {
        if (!(_canvas == canvas)) _canvas = canvas;
        _canvasPass = canvas->_fullPasses;
        GetTransform()->ReportScaleChanges();
    }
    _parentRect = parentRect;
    _parentMapping = parentMapping;
    _queued = false;
}

void RectTransform::LayoutTree(SceneObject* obj, const Rect& parentRect, const LayoutMapping& parentMapping, Canvas* canvas) {
    // An inactive object stops the walk, so its whole subtree keeps the rects and stamps of its
    // last layout.
    if (!obj->ActiveInHierarchy()) return;
    Rect rect = parentRect;
    LayoutMapping mapping = parentMapping;
    if (auto* rt = obj->GetComponent<RectTransform>()) {
        Vector2 psize = parentRect.Size();
        Vector2 aMin{parentRect.min.x + psize.x * rt->_anchorMin.x, parentRect.min.y + psize.y * rt->_anchorMin.y};
        Vector2 aMax{parentRect.min.x + psize.x * rt->_anchorMax.x, parentRect.min.y + psize.y * rt->_anchorMax.y};
        // On one axis, a parent from 0 to 200 with anchors 0.25 and 0.75, sizeDelta 20, pivot 0.5
        // and anchoredPosition 10 gives an anchor box of 50 to 150, size 120, pivot at 110 and a
        // rect from 50 to 170.
        Vector2 size = (aMax - aMin) + rt->_sizeDelta;
        Vector2 reference{aMin.x + (aMax.x - aMin.x) * rt->_pivot.x, aMin.y + (aMax.y - aMin.y) * rt->_pivot.y};
        Vector2 pivotPos = reference + rt->_anchoredPosition;
        rect.min = {pivotPos.x - size.x * rt->_pivot.x, pivotPos.y - size.y * rt->_pivot.y};
        rect.max = rect.min + size;

        Vector3 ls = obj->GetTransform()->LocalScale();
        Vector2 s{ls.x * rt->_extraScale, ls.y * rt->_extraScale};
        // Scale about the pivot: screen = parent(pivot + s * (p - pivot)).
        mapping.scale = {parentMapping.scale.x * s.x, parentMapping.scale.y * s.y};
        // The shift keeps the pivot still on screen: with parent origin 0, parent scale 1, s = 2
        // and pivot 110, the origin is -110 and the pivot maps to -110 + 220 = 110. The y sign
        // differs because ToScreen subtracts y.
        mapping.origin = {parentMapping.origin.x + parentMapping.scale.x * pivotPos.x * (1.0f - s.x),
                          parentMapping.origin.y - parentMapping.scale.y * pivotPos.y * (1.0f - s.y)};
        rt->SetComputed(rect, mapping);
        rt->StampLayout(canvas, parentRect, parentMapping);
    }
    Transform* t = obj->GetTransform();
    for (size_t i = 0; i < t->ChildCount(); ++i) LayoutTree(t->GetChild(i)->GetGameObject(), rect, mapping, canvas);
}

void RectTransform::Deserialize(FieldReader& r) {
    Component::Deserialize(r);
    r.Field("anchorMin", _anchorMin);
    r.Field("anchorMax", _anchorMax);
    r.Field("pivot", _pivot);
    r.Field("anchoredPosition", _anchoredPosition);
    r.Field("sizeDelta", _sizeDelta);
}

ENGINE_REGISTER_COMPONENT(RectTransform);

}  // namespace engine::ui
