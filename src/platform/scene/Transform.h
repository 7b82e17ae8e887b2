#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// Every scene object has exactly one Transform (it is part of the object, not a component).
// World values are computed from the chain of parents on demand.
class Transform {
public:
    explicit Transform(SceneObject* owner) : _owner(owner) { Changed(); }

    SceneObject* GetGameObject() const { return _owner; }

    Transform* Parent() const { return _parent; }
    // Re-parents; `worldPositionStays` keeps the world pose. Null parent makes it a scene root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t i) const;
    // Adds a child to a tree that is still being built outside the scene (no hooks run).
    void AttachBuiltChild(std::unique_ptr<SceneObject> child);
    // Room for `n` more children (a builder that knows how many it is about to attach).
    void ReserveChildren(size_t n) { _children.reserve(_children.size() + n); }
    // Takes child `i` out of a tree that is still being built outside the scene.
    std::unique_ptr<SceneObject> DetachBuiltChild(size_t i);
    // Child by name, or a relative path "a/b/c" of names.
    Transform* Find(std::string_view path) const;
    size_t SiblingIndex() const;
    Transform* Root();

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalScale() const { return _localScale; }
    // A change of value calls OnLocalScaleChanged on the object's components once something asked
    // for it with ReportScaleChanges (asking lasts for the object's life).
    void SetLocalScale(Vector3 s);
    void ReportScaleChanges() { _reportScale = true; }

    // Change stamps, for code that keeps what it derived from world poses (physics sync): every
    // change of a transform's local values or of its parent takes the next value of one
    // process-wide counter. A world pose computed when the counter read E is still the same while
    // ChainChangedAt() <= E.
    static uint64_t ChangeCounter() { return s_changes; }
    // The latest stamp of this transform and its ancestors.
    uint64_t ChainChangedAt() const {
        uint64_t latest = _changedAt;
        for (const Transform* p = _parent; p; p = p->_parent) latest = latest > p->_changedAt ? latest : p->_changedAt;
        return latest;
    }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());
    void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees);  // about local axes

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

private:
    friend class SceneObject;
    friend class Scene;
    void Changed() { _changedAt = ++s_changes; }
    static inline uint64_t s_changes = 0;
    SceneObject* _owner;
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    bool _reportScale = false;
    uint64_t _changedAt = 0;
};

}  // namespace engine
