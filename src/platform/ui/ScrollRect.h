#pragma once
#include "platform/core/Event.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace engine::ui {

class RectTransform;

// Scrolls `content` inside `viewport` (its own rect when unset) by dragging with the pointer.
// Movement is clamped: the content never leaves a gap at an edge of the viewport; content
// smaller than the viewport rests where its pivot puts it. After a drag the content keeps moving
// with `inertia`, its speed multiplied by `decelerationRate` every second. With `clip` the
// viewport's children are drawn and hit only inside the viewport's rect.
//
// normalizedPosition is (0, 0) at the left and bottom ends and (1, 1) at the right and top ends;
// an axis whose content fits in the viewport reads 0. Reading or setting positions needs a
// layout pass first (UISystem::Update or Layout).
//
// Prefab fields: "content", "viewport" (object paths), "horizontal", "vertical", "inertia",
// "decelerationRate", "clip".
class ScrollRect : public Component {
public:
    RectTransform* Content() const;
    void SetContent(RectTransform* rt);
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* rt);
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool v) { _horizontal = v; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool v) { _vertical = v; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool v) { _inertia = v; }
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float r) { _decelerationRate = r; }
    bool Clip() const { return _clip; }
    void SetClip(bool c) { _clip = c; }

    // Content speed in canvas units per second.
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    // Raised with the normalized position whenever the content moved.
    Event<Vector2>& OnValueChanged() { return _onValueChanged; }

    // Drag notifications from UISystem, screen pixels.
    void BeginDrag(Vector2 screenPosition);
    void Drag(Vector2 screenPosition);
    void EndDrag();
    // Inertia and velocity tracking; called by UISystem every update.
    void Tick(float dt);

    void Deserialize(FieldReader& reader) override;

private:
    // Viewport and content bounds in the layout space of the content's rect; false before layout.
    bool Bounds(Rect& view, Rect& content) const;
    // Moves the content by `delta` canvas units (masked by the enabled axes), then clamps;
    // returns the clamping correction.
    Vector2 MoveContent(Vector2 delta);
    void NotifyIfMoved();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    bool _clip = true;

    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _dragStartPointer;
    Vector2 _dragStartContent;
    Vector2 _prevContentPosition;
    bool _hasPrev = false;
    Vector2 _lastNotified{-1.0f, -1.0f};
    Event<Vector2> _onValueChanged;
};

}  // namespace engine::ui
