/*
 * Stores position, rotation and scale relative to the parent and works out world values by
 * recursing up the parent chain on each call. The world setters convert into the parent's space,
 * write the local value and call Changed(). Reparenting moves the owning pointer between child
 * lists or the scene's roots, then has the object refresh its active state.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace engine {

Transform* Transform::GetChild(size_t i) const {
    return i < _children.size() ? _children[i]->GetTransform() : nullptr;
}

// Takes one path segment per turn, matching direct children by name, inactive ones included. The
// first match is final: for "A/B" with two children named A, only the first is searched for B.
// Empty segments are skipped, so "A//B" equals "A/B", and a path with no names gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (auto& c : cur->_children)
            if (c->Name() == name) {
                next = c->GetTransform();
                break;
            }
        cur = next;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// Also 0 when the owner is in neither list, as for the root of a detached tree.
size_t Transform::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _owner->GetScene()->Roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == _owner) return i;
    return 0;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (Transform* p = parent; p; p = p->_parent) assert(p != this && "cannot parent under own descendant");
    // The world values must be read before the move, while the old parent chain still applies.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    Scene* scene = _owner->GetScene();
    // A pooled effect moving between its parked place and the table keeps the active list.
    const bool keepList = scene->KeepListThroughMove(_owner, parent);
    // With the list kept, the detach marks nothing and the change is stamped once, at the new
    // place. Otherwise both the old and the new place are marked.
    std::unique_ptr<SceneObject> self = scene->DetachFromParent(_owner, !keepList);
    if (!self) return;  // not in the scene (detached tree roots are adopted, not parented)
    _parent = parent;
    if (parent)
        parent->_children.push_back(std::move(self));
    else
        scene->_roots.push_back(std::move(self));
    if (worldPositionStays) {
        // _parent is already the new one here, so these setters convert into its space.
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // World scale 2 under a parent of scale 4 gives local 0.5. Where the parent's scale is 0,
        // the world scale is kept as the local one instead of dividing.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    Changed();
    if (keepList) scene->MarkChangeKeepingList(_owner);  // at its new place
    else scene->MarkHierarchyChanged(_owner);
    // Runs after the object is linked and stamped, so hooks see it at its new place. A root counts
    // as having an active parent.
    _owner->RefreshActive(parent ? parent->_owner->ActiveInHierarchy() : true);
    for (auto& c : _owner->Components()) c->OnTransformTeleported();
}

// Links the child without refreshing its active state, so no hooks run here, unlike in SetParent.
void Transform::AttachBuiltChild(std::unique_ptr<SceneObject> child) {
    child->GetTransform()->_parent = this;
    child->GetTransform()->Changed();
    SceneObject* raw = child.get();
    _children.push_back(std::move(child));
    raw->GetScene()->MarkHierarchyChanged(raw);
}

// Ownership passes to the caller; an index past the end gives null.
std::unique_ptr<SceneObject> Transform::DetachBuiltChild(size_t i) {
    if (i >= _children.size()) return nullptr;
    std::unique_ptr<SceneObject> c = std::move(_children[i]);
    _children.erase(_children.begin() + static_cast<long>(i));
    c->GetTransform()->_parent = nullptr;
    c->GetTransform()->Changed();
    return c;
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    Changed();
}
void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q.Normalized();
    Changed();
}
void Transform::SetLocalScale(Vector3 s) {
    // Compared before the write, while the old scale is still there; setting an equal scale
    // notifies no component.
    const bool report = _reportScale && !(s == _localScale);
    _localScale = s;
    Changed();
    if (report)
        for (auto& c : _owner->Components())
            if (c->IsAlive()) c->OnLocalScaleChanged();
}

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    Changed();
}

Quaternion Transform::Rotation() const {
    return _parent ? (_parent->Rotation() * _localRotation).Normalized() : _localRotation;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the local part is the parent's inverse times q.
    _localRotation = _parent ? (_parent->Rotation().Inverse() * q).Normalized() : q.Normalized();
    Changed();
}

// Multiplies scales axis by axis and ignores rotations, so it is only approximate below a rotated
// object with an unevenly scaled parent.
Vector3 Transform::LossyScale() const {
    return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - Position();
    // A target practically at this position gives no direction to face, so the rotation is left as
    // it was.
    if (d.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

// Multiplying on the right turns about the object's own axes, not the parent's.
void Transform::Rotate(Vector3 e) { SetLocalRotation(_localRotation * Quaternion::Euler(e)); }

// Scales, rotates, then translates, at each level up to the root. With scale 2, no rotation and
// position (5, 0, 0), a root maps (1, 0, 0) to (7, 0, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = _localRotation * Vector3::Scale(local, _localScale) + _localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost parent first: 7 - 5 = 2, then 2 / 2 = 1. An
// axis with scale 0 cannot be inverted and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    p = _localRotation.Inverse() * (p - _localPosition);
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(p.x, _localScale.x), div(p.y, _localScale.y), div(p.z, _localScale.z)};
}

}  // namespace engine
