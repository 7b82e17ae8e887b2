/*
 * Moves a content rect against a view rect by drag, inertia or normalized position, and reports
 * the position when it changes. Each move edits the content's anchoredPosition and then calls
 * Relayout at once, because Bounds compares computed rects. BeginDrag must come before Drag, which
 * measures from the recorded start. Tick estimates a velocity during the drag and, after EndDrag,
 * coasts with it through MoveContent, which pulls the content back at its edges.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

namespace {
RectTransform* ParentRect(const RectTransform* rt) {
    const Transform* p = rt->GetTransform()->Parent();
    return p ? p->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

// Re-lays out `rt` in its parent's last rect so its rect follows a changed anchoredPosition.
void Relayout(RectTransform* rt) {
    RectTransform* parent = ParentRect(rt);
    if (!parent || !parent->IsLaidOut()) return;
    RectTransform::LayoutTree(rt->GetGameObject(), parent->LayoutRect(), parent->Mapping(), rt->LayoutCanvas());
}

// Content smaller than the view is treated as view-sized, placed by its pivot (as it rests).
void PadToView(float& cMin, float& cMax, float vSize, float pivot) {
    float size = cMax - cMin;
    // Content from 0 to 40 in a view of 100 with pivot 0.5 lacks 60, so it becomes -30 to 70 and
    // its pivot point stays at 20.
    if (size >= vSize) return;
    cMin -= (vSize - size) * pivot;
    cMax = cMin + vSize;
}

// Gives the shift that closes a gap between content and view edge: content starting at 5 in a view
// starting at 0 gives -5. At most one side can have a gap, since Bounds has padded the content to
// at least the view's size.
float Offset(float cMin, float cMax, float vMin, float vMax) {
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0.0f;
}
}  // namespace

RectTransform* ScrollRect::Content() const { return _content.Get(); }
void ScrollRect::SetContent(RectTransform* rt) { _content = rt; }
RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetComponent<RectTransform>();
}
void ScrollRect::SetViewport(RectTransform* rt) { _viewport = rt; }

bool ScrollRect::Bounds(Rect& view, Rect& content) const {
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    if (!c || !v || !c->IsLaidOut() || !v->IsLaidOut()) return false;
    RectTransform* parent = ParentRect(c);
    if (!parent) return false;
    const LayoutMapping& m = parent->Mapping();
    Rect vs = v->ScreenRect();
    // The view may sit elsewhere in the tree, so its screen rect is converted to the space of the
    // content's parent, where LayoutRect is expressed. The y flip makes sorting necessary.
    Vector2 a = m.ToLayout(vs.min), b = m.ToLayout(vs.max);
    view = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    content = c->LayoutRect();
    PadToView(content.min.x, content.max.x, view.Width(), c->Pivot().x);
    PadToView(content.min.y, content.max.y, view.Height(), c->Pivot().y);
    return true;
}

Vector2 ScrollRect::NormalizedPosition() const {
    Rect view, content;
    if (!Bounds(view, content)) return {};
    auto axis = [](float vMin, float cMin, float cSize, float vSize) {
        float range = cSize - vSize;
        // With nothing to scroll the division has no meaning, so the answer is just one end or the
        // other.
        if (range <= 0.0f) return vMin > cMin ? 1.0f : 0.0f;
        return (vMin - cMin) / range;
    };
    return {axis(view.min.x, content.min.x, content.Width(), view.Width()),
            axis(view.min.y, content.min.y, content.Height(), view.Height())};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    Rect view, content;
    RectTransform* c = Content();
    if (!Bounds(view, content)) return;
    // With content 300 wide, a view 100 wide and p.x = 0.25, the content's left edge goes 50 units
    // left of the view's.
    Vector2 target{view.min.x - p.x * (content.Width() - view.Width()),
                   view.min.y - p.y * (content.Height() - view.Height())};
    Vector2 delta = target - content.min;
    if (content.Width() <= view.Width()) delta.x = 0.0f;
    if (content.Height() <= view.Height()) delta.y = 0.0f;
    c->SetAnchoredPosition(c->AnchoredPosition() + delta);
    Relayout(c);
    NotifyIfMoved();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }

// Moves first and corrects afterwards, which takes a second layout only when an edge was overrun.
// The returned correction is non-zero on an axis that hit its limit, and Tick relies on that to
// stop there.
Vector2 ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = Content();
    if (!c) return {};
    if (!_horizontal) delta.x = 0.0f;
    if (!_vertical) delta.y = 0.0f;
    c->SetAnchoredPosition(c->AnchoredPosition() + delta);
    Relayout(c);
    Rect view, content;
    if (!Bounds(view, content)) return {};
    Vector2 fix{Offset(content.min.x, content.max.x, view.min.x, view.max.x),
                Offset(content.min.y, content.max.y, view.min.y, view.max.y)};
    if (fix.x != 0.0f || fix.y != 0.0f) {
        c->SetAnchoredPosition(c->AnchoredPosition() + fix);
        Relayout(c);
    }
    return fix;
}

void ScrollRect::BeginDrag(Vector2 screenPosition) {
    RectTransform* c = Content();
    if (!c) return;
    _dragging = true;
    _velocity = {};
    _dragStartPointer = screenPosition;
    _dragStartContent = c->AnchoredPosition();
}

void ScrollRect::Drag(Vector2 screenPosition) {
    RectTransform* c = Content();
    if (!_dragging || !c) return;
    RectTransform* parent = ParentRect(c);
    if (!parent) return;
    Vector2 scale = parent->Mapping().scale;
    Vector2 d = screenPosition - _dragStartPointer;
    // Screen y runs down, layout y up.
    Vector2 local{scale.x != 0.0f ? d.x / scale.x : 0.0f, scale.y != 0.0f ? -d.y / scale.y : 0.0f};
    // Working from the drag's start, not the last event, means a pointer that overran an edge must
    // come back the same distance before the content moves again. At scale 2, a pointer 30 pixels
    // down gives a y offset of -15.
    Vector2 target = _dragStartContent + local;
    MoveContent(target - c->AnchoredPosition());
    NotifyIfMoved();
}

// The velocity is left alone so that the next Tick can coast with it, or clear it when inertia is
// off.
void ScrollRect::EndDrag() { _dragging = false; }

void ScrollRect::Tick(float dt) {
    RectTransform* c = Content();
    if (!c || dt <= 0.0f) return;
    Vector2 pos = c->AnchoredPosition();
    if (_dragging) {
        if (_hasPrev) {
            Vector2 v = (pos - _prevContentPosition) / dt;
            // Smooths jitter by blending in part of the newest speed: a dt of 0.02 takes 20
            // percent, and 0.1 or longer replaces the old value.
            float t = Mathf::Clamp01(dt * 10.0f);
            _velocity = _velocity + (v - _velocity) * t;
        }
    } else if (_inertia && (_velocity.x != 0.0f || _velocity.y != 0.0f)) {
        // The rate is the share of speed left after one second, so the decay doesn't depend on
        // frame length: at 0.5, two half-second ticks also leave half.
        _velocity = _velocity * std::pow(_decelerationRate, dt);
        // Decay alone would approach zero without a clear end, so speeds under 1 unit per second
        // are cut to zero.
        if (std::fabs(_velocity.x) < 1.0f) _velocity.x = 0.0f;
        if (std::fabs(_velocity.y) < 1.0f) _velocity.y = 0.0f;
        Vector2 fix = MoveContent(_velocity * dt);
        if (fix.x != 0.0f) _velocity.x = 0.0f;
        if (fix.y != 0.0f) _velocity.y = 0.0f;
        NotifyIfMoved();
    } else if (!_inertia) {
        _velocity = {};
    }
    // Recorded after any coasting, and also while idle, so that the first tick of a drag measures
    // only the movement since the previous tick.
    _prevContentPosition = c->AnchoredPosition();
    _hasPrev = true;
}

void ScrollRect::NotifyIfMoved() {
    Vector2 p = NormalizedPosition();
    if (p == _lastNotified) return;
    // Stored before the callbacks run, so a handler that scrolls to this same position doesn't
    // trigger another notification.
    _lastNotified = p;
    _onValueChanged.Invoke(p);
}

void ScrollRect::Deserialize(FieldReader& r) {
    Component::Deserialize(r);
    r.ComponentRef("content", _content);
    r.ComponentRef("viewport", _viewport);
    r.Field("horizontal", _horizontal);
    r.Field("vertical", _vertical);
    r.Field("inertia", _inertia);
    r.Field("decelerationRate", _decelerationRate);
    r.Field("clip", _clip);
}

ENGINE_REGISTER_COMPONENT(ScrollRect);

}  // namespace engine::ui
