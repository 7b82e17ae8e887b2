#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class RigidBody;
class FieldReader;

// A contact point of a collision, in world space. `normal` points from the other body towards
// the receiver of the callback.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f;
};

// What a collision callback receives. On enter `relativeVelocity` is the receiver's velocity minus
// the other's, both from before the step that brought them together; on exit it equals
// `otherVelocity`. `otherVelocity` is the other body's velocity at that moment (zero for a static
// collider).
struct Collision {
    SceneObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;       // the other collider
    RigidBody* rigidbody = nullptr;     // the other body, if it has one
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;
    Vector3 otherVelocity;
    Transform* GetTransform() const;
};

// The per-frame hooks a component implements, as bits. The scene's hook passes visit only the
// components whose type overrides the hook (so the many components without an Update cost nothing
// per frame). A component made with Component::Make<T> (AddComponent, the prefab registry) gets its
// type's bits; one made otherwise is assumed to implement every hook.
enum EFrameHook : uint8_t { kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4, kAllFrameHooks = 7 };

// Base of every component. The hooks are called by the scene in the order documented in Scene.h:
//   Awake    when the component first finds itself active in the hierarchy (at once inside the add or
//            the instantiate; for an inactive hierarchy, when it first becomes active); then OnEnable.
//   Start    once, before the first FixedUpdate/Update, after everything instantiated with it woke.
//   FixedUpdate / physics callbacks   in every fixed step of 0.02 s.
//   Update, LateUpdate                once per frame.
//   OnDisable                         when it, its object or an ancestor becomes inactive.
//   OnDestroy                         at destruction (end of the frame of the Destroy call).
//   OnApplicationPause(bool) / OnApplicationQuit   app-level notifications, to every live component.
// A hook that throws is caught by the scene and logged as an error; the frame goes on.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject* GetGameObject() const { return _owner; }
    // The owner's transform, kept beside the owner (read on every frame path, it is not worth a call).
    Transform* GetTransform() const { return _ownerTransform; }

    // A new component of type T that knows which frame hooks T overrides (see EFrameHook).
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        static_cast<Component*>(c.get())->_frameHooks = FrameHooksOf<T>();
        return c;
    }
    // The hooks T overrides. A hook counts as overridden unless `&T::Hook` names Component's own
    // (so one hidden or made inaccessible in T is called, to be safe).
    template <class T>
    static constexpr uint8_t FrameHooksOf() {
        uint8_t bits = 0;
        if constexpr (!requires { { &T::FixedUpdate } -> std::same_as<void (Component::*)()>; }) bits |= kHookFixedUpdate;
        if constexpr (!requires { { &T::Update } -> std::same_as<void (Component::*)()>; }) bits |= kHookUpdate;
        if constexpr (!requires { { &T::LateUpdate } -> std::same_as<void (Component::*)()>; }) bits |= kHookLateUpdate;
        return bits;
    }
    uint8_t FrameHooks() const { return _frameHooks; }

    // Registered type name (set by the component registry or by AddComponent).
    const std::string& TypeName() const { return _typeName; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Convenience lookups on the owning object.
    template <class T>
    T* GetComponent() const;

    // Reads scene data from a prefab node. The default reads `enabled` only.
    virtual void Deserialize(FieldReader& reader);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision& /*c*/) {}
    virtual void OnCollisionExit(const Collision& /*c*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    // Called by the scene after the object moved in the hierarchy or changed transform by a
    // teleport; physics components use it to resync.
    virtual void OnTransformTeleported() {}
    // Called when SetLocalScale changes the local scale of an object whose Transform was asked
    // to report it (Transform::ReportScaleChanges); UI layout uses it to redo only what changed.
    virtual void OnLocalScaleChanged() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class TypeRegistry;
    SceneObject* _owner = nullptr;
    Transform* _ownerTransform = nullptr;  // _owner's, set with it
    std::string _typeName;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    uint8_t _frameHooks = kAllFrameHooks;
    // Place in the scene's cached list of active components: the list's build number and index.
    uint64_t _activeListStamp = 0;
    uint32_t _activeListIndex = 0;
    uint64_t _registryBits = 0;    // the scene's type registries that hold this component
    uint64_t _registryMisses = 0;  // the scene's type registries whose type this is not
};

}  // namespace engine
