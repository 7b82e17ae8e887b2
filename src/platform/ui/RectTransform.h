#pragma once
#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace engine::ui {

class Canvas;

// Maps a layout space (canvas units, y up) to screen pixels (origin top left, y down):
// screen = (origin.x + x * scale.x, origin.y - y * scale.y).
struct LayoutMapping {
    Vector2 origin;
    Vector2 scale{1.0f, 1.0f};
    Vector2 ToScreen(Vector2 p) const { return {origin.x + p.x * scale.x, origin.y - p.y * scale.y}; }
    Vector2 ToLayout(Vector2 s) const {
        return {scale.x != 0.0f ? (s.x - origin.x) / scale.x : 0.0f, scale.y != 0.0f ? (origin.y - s.y) / scale.y : 0.0f};
    }
};

// Placement of a widget inside its parent's rectangle, as reference pixels of the canvas.
//   anchorMin/anchorMax  corners of the anchor box as fractions of the parent rect, (0,0) bottom left
//   pivot                point of this rect that anchoredPosition places and that scale is about
//   anchoredPosition     pivot offset from the anchor reference point (lerp of the anchors by pivot), y up
//   sizeDelta            size minus the anchor box size (the plain size when both anchors coincide)
// The object's Transform local scale (x, y) scales the rect and its children about the pivot;
// Transform position and rotation are not used by UI objects.
//
// The computed rectangles are refreshed by UISystem's layout pass (every Update and Draw) for
// objects active under a Canvas; before the first pass they are empty. A pass redoes only what
// changed: the setters below (when the value changes) and a change of the object's local scale
// queue this rect with the canvas that laid it out, and the canvas lays out again just the
// queued subtrees, from the parent rect each was last laid out in (see Canvas::Refresh).
//
// Prefab fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta" ([x, y]).
class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v) { Set(_anchorMin, v); }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v) { Set(_anchorMax, v); }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 v) { Set(_pivot, v); }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 v) { Set(_anchoredPosition, v); }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v) { Set(_sizeDelta, v); }

    // Rect in the parent's layout space (canvas units, y up), from the last layout pass.
    const Rect& LayoutRect() const { return _layoutRect; }
    // Size of the rect in canvas units (before scale).
    Vector2 RectSize() const { return _layoutRect.Size(); }
    // On-screen rectangle in pixels (top-left origin) including every scale above and on it.
    const Rect& ScreenRect() const { return _screenRect; }
    // Mapping of this rect's own space (where its children and LayoutRect live) to the screen.
    const LayoutMapping& Mapping() const { return _mapping; }
    bool IsLaidOut() const { return _laidOut; }

    // Visual scale factor on top of the Transform scale (button press punches); 1 = none.
    float ExtraScale() const { return _extraScale; }
    void SetExtraScale(float s) {
        if (s == _extraScale) return;
        _extraScale = s;
        MarkLayoutChanged();
    }

    // Computes the rect of `obj` inside `parentRect` (the parent's own space, mapped to the screen
    // by `parentMapping`) and recurses into its active children. An object without RectTransform
    // fills its parent's rect. `canvas` (may be null) is the root canvas whose layout this is: the
    // rects laid out report their changes to it.
    static void LayoutTree(SceneObject* obj, const Rect& parentRect, const LayoutMapping& parentMapping, Canvas* canvas);
    // Sets the computed values of a canvas root directly.
    void SetComputed(const Rect& layoutRect, const LayoutMapping& ownMapping);
    // The root canvas of the last layout of this rect (null before any, or when it is gone).
    Canvas* LayoutCanvas() const;

    void Deserialize(FieldReader& reader) override;
    void OnLocalScaleChanged() override { MarkLayoutChanged(); }

private:
    friend class Canvas;
    void Set(Vector2& field, Vector2 v) {
        if (v == field) return;
        field = v;
        MarkLayoutChanged();
    }
    // Queues this rect with its canvas, once until it is laid out again.
    void MarkLayoutChanged();
    void StampLayout(Canvas* canvas, const Rect& parentRect, const LayoutMapping& parentMapping);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};
    float _extraScale = 1.0f;

    Rect _layoutRect;
    Rect _screenRect;
    LayoutMapping _mapping;
    bool _laidOut = false;

    // Where the last layout put this rect: its canvas and that canvas's full-layout count (a rect
    // whose count is not the canvas's current one was not reached by the canvas's last full
    // layout, so it is no longer under it), and the parent rect it was laid out in.
    Ref<Canvas> _canvas;
    uint64_t _canvasPass = 0;
    Rect _parentRect;
    LayoutMapping _parentMapping;
    bool _queued = false;
};

}  // namespace engine::ui
