#pragma once
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameClock.h"

namespace engine {

class PhysicsWorld;
class Input;

// The scene: owns the root objects, the game clock, the physics world and touch input, and runs the
// frame. One scene is active at a time (Scene::Active()), which is what static lookups search.
//
// Order of one frame, Step(dt):
//   1. the clock advances (not while paused);
//   2. Start of every component that has not started yet;
//   3. each due fixed step: FixedUpdate hooks, one physics step, then collision and trigger
//      callbacks of that step;
//   4. Start of components added since (2), then Update hooks;
//   5. routines and delayed calls that are due, in the order they were started;
//   6. LateUpdate hooks.
// The runner then renders and calls EndFrame(), which destroys what was destroyed this frame.
// Input is polled by the runner before Step. Hooks visit objects depth-first in hierarchy order.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Active();
    void MakeActive();

    GameClock& Clock() { return _clock; }
    const GameClock& Clock() const { return _clock; }
    PhysicsWorld& Physics() { return *_physics; }
    Input& GetInput() { return *_input; }

    // A new active object under `parent` (null: a root), awake at once.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A new object outside the scene; nothing wakes until it is adopted.
    std::unique_ptr<SceneObject> CreateDetached(std::string name);
    // Puts a detached tree into the scene under `parent` (null: a root) and wakes what is active.
    // It becomes the child (or root) at `siblingIndex`, past the last one by default.
    SceneObject* Adopt(std::unique_ptr<SceneObject> tree, Transform* parent, bool worldPositionStays = false,
                       size_t siblingIndex = SIZE_MAX);

    // Destroys at the end of this frame, or `delay` seconds of game time later. Handles test false
    // and hooks stop at once (a delayed destroy takes effect when it is due).
    void Destroy(SceneObject* obj, float delay = 0.0f);
    void Destroy(Component* c);

    // "/Root/Child" from the scene roots; "Name" finds a root by name. Active objects only.
    SceneObject* Find(std::string_view path) const;
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }

    // First component of type T on an active object, depth-first over the roots. This and
    // FindObjectsOfType walk the whole scene: for rare callers. Frame code uses ComponentsOfType.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& r : _roots)
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : _roots) {
            auto v = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), v.begin(), v.end());
        }
        return out;
    }
    // What FindObjectsOfType<T>() returns — live components of type T (or derived) on objects active
    // in the hierarchy, whatever their enabled state, in depth-first hierarchy order (roots in
    // order; an object's components in order, then its children's) — read from a registry kept by
    // the component lifecycle instead of a scene walk (see TypeRegistry). The result is a copy, so
    // hooks called while iterating it may change the scene.
    template <class T>
    std::vector<T*> ComponentsOfType() {
        std::vector<T*> out;
        ComponentsOfType(out);
        return out;
    }
    // The same into `out` (cleared first), so that a caller asking every frame keeps its buffer.
    template <class T>
    void ComponentsOfType(std::vector<T*>& out) {
        const std::vector<Component*>& members = RegistryMembers<T>();
        out.clear();
        out.reserve(members.size());
        for (Component* c : members) out.push_back(static_cast<T*>(c));
    }
    // The first of them (null when there is none), without a copy.
    template <class T>
    T* FirstOfType() {
        const std::vector<Component*>& members = RegistryMembers<T>();
        return members.empty() ? nullptr : static_cast<T*>(members.front());
    }
    // The same members, read in place: for a loop that calls nothing that could change the
    // hierarchy (the view is the registry's own list, which the next change rebuilds).
    template <class T>
    TypeRegistry::View<T> ComponentsOfTypeInPlace() {
        return TypeRegistry::View<T>{&RegistryMembers<T>()};
    }
    // Changes whenever the hierarchy, an active flag or a component set changed since the last
    // call; lets callers keep what they derived from the scene until then.
    uint64_t HierarchyStamp() const { return _hierarchyStamp; }
    // Every live component of every object in the scene that is active in the hierarchy.
    void ForEachActiveComponent(const std::function<void(Component*)>& fn) const;

    // Runs one frame of `dt` seconds (see the order above).
    void Step(double dt);
    // Destroys what is due; call after rendering.
    void EndFrame();
    // App pause (focus loss, minimise): the clock stops and every component hears about it.
    void SetPaused(bool paused);
    bool Paused() const { return _clock.Paused(); }
    // App quit: every component's OnApplicationQuit.
    void Quit();
    bool QuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }
    // A failure the game cannot recover from: the runner stops after this frame and the
    // application reports `message` (one line) and exits 1. The first failure is kept.
    void Fail(std::string message) {
        if (_failure.empty()) _failure = message.empty() ? std::string("unknown failure") : std::move(message);
        _quitRequested = true;
    }
    const std::string& Failure() const { return _failure; }

    // Calls `fn` on a component's hook, catching and logging what it throws.
    template <class F>
    void SafeCall(Component* c, const char* hook, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogHookFailure(c, hook, e.what());
        } catch (...) {
            LogHookFailure(c, hook, "unknown exception");
        }
    }
    // The hierarchy, an active flag or a component set changed: the cached list of active
    // components is rebuilt before the next hook pass.
    void MarkHierarchyChanged() {
        _activeList.reset();
        _startsPending = true;
        ++_hierarchyStamp;
    }
    // The same for a change made at `at` (see SceneObject::SubtreeChangedSince), which also stamps
    // `at` and its ancestors.
    void MarkHierarchyChanged(SceneObject* at);
    // A change at `at` that the cached active list was patched for: stamped as any change, but the
    // list is kept.
    void MarkChangeKeepingList(SceneObject* at);
    // Counts the changes marked at an object; stamps objects' subtrees (SubtreeChangedSince).
    uint64_t HierarchyChanges() const { return _hierarchyChanges; }

    // Routines and delayed calls (used through Behaviour).
    uint64_t StartRoutine(Behaviour* owner, Routine r);
    void StopRoutine(uint64_t id);
    void StopRoutines(const Behaviour* owner);
    void AddInvoke(Behaviour* owner, Behaviour::Method m, float delay);
    void CancelInvoke(const Behaviour* owner, const Behaviour::Method* m);
    bool IsInvoking(const Behaviour* owner, const Behaviour::Method* m) const;
    size_t RoutineCount() const { return _routines.size(); }

    // Internal: lifecycle plumbing called by SceneObject.
    void WakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    // Offers a component to every type registry (at attach, and when its object becomes active).
    // Offers `c` to every registry it has not been offered to yet. Whether a type is a
    // registry's is decided once per dynamic type (a cast each), not once per component.
    void OfferToRegistries(Component* c) {
        if (((c->_registryBits | c->_registryMisses) & _registryBitsInUse) == _registryBitsInUse) return;
        OfferToRegistries(c, _registryBitsInUse);
    }
    bool HasRegistries() const { return !_registries.empty(); }

private:
    struct RoutineEntry {
        uint64_t id;
        Ref<Behaviour> owner;
        Routine::Handle handle;
    };
    struct InvokeEntry {
        Ref<Behaviour> owner;
        Behaviour::Method method;
        double due;
    };
    struct DelayedDestroy {
        Ref<SceneObject> obj;
        double due;
    };

    // Every live component of an active object, depth-first (`all`), and for each frame hook the
    // ones among them whose type implements it, in the same order. Shared so that a pass keeps
    // walking its own snapshot while hooks change the hierarchy. Raw pointers are safe for a pass:
    // a component destroyed meanwhile keeps its memory until EndFrame (it tests not alive), and any
    // destruction drops the lists before the next pass.
    struct ActiveLists {
        std::vector<Component*> all;
        std::vector<Component*> fixedUpdate, update, lateUpdate;
    };
    // Marks a hook pass from its start to its end (passes never nest).
    struct PassScope {
        explicit PassScope(Scene& s) : scene(s) {
            scene._passStart = scene._activityChanges;
            scene._inPass = true;
        }
        ~PassScope() { scene._inPass = false; }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;
        Scene& scene;
    };
    void RunStarts();
    void RunHook(std::vector<Component*> ActiveLists::*list, void (Component::*hook)(), const char* name);
    void CollectActive(std::vector<Ref<Component>>& out) const;
    std::shared_ptr<const ActiveLists> ActiveList();
    // Calls fn(Component*) for every live component of an object active in the hierarchy,
    // depth-first in hierarchy order.
    template <class F>
    void VisitActive(F&& fn) const {
        std::vector<const SceneObject*> stack;  // its own: fn may start another visit
        stack.reserve(64);
        for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back(it->get());
        VisitActiveFrom(stack, fn);
    }
    // The same for the subtree at `at` (which must be active in the hierarchy to be visited).
    template <class F>
    void VisitActiveUnder(const SceneObject* at, F&& fn) const {
        std::vector<const SceneObject*> stack{at};
        VisitActiveFrom(stack, fn);
    }
    template <class F>
    static void VisitActiveFrom(std::vector<const SceneObject*>& stack, F&& fn) {
        while (!stack.empty()) {
            const SceneObject* o = stack.back();
            stack.pop_back();
            if (!o->ActiveInHierarchy()) continue;
            for (auto& c : o->_components)
                if (c->IsAlive()) fn(c.get());
            const auto& kids = o->GetTransform()->_children;
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
        }
    }
    // Component::IsActiveAndEnabled, inlined for the hook passes.
    static bool HookDue(const Component* c) {
        return c->_enabled && !c->_invalidated && c->_owner && c->_owner->ActiveInHierarchy();
    }
    // Whether a pass that began at `passStart` (an ActivityChanges() count) calls `c` now: due, and
    // its object was active when the pass began. The active list may hold components of objects
    // deactivated since it was built (see ActivityChanged), which a pass must skip even when a hook
    // of the same pass activates them again, as a list built when the pass began would not hold them.
    static bool PassDue(const Component* c, uint64_t passStart) {
        return HookDue(c) && (c->_owner->_activityChangedAt <= passStart || c->_owner->_activeAtPassStart);
    }
    // An activity change of the objects in `changed` (each already holding its new state), made at
    // `at`: the active list is kept when it holds every component of the objects that became active.
    void ActivityChanged(SceneObject* at, const std::vector<Ref<SceneObject>>& changed);
    // Before `obj` moves under `parent` (null: to the end of the roots): whether the active list
    // stays valid through the move, patched by this call. It does when the subtree goes under an
    // inactive parent (its components leave the list) or when none of its components is in the
    // list (what becomes active is then appended by ActivityChanged, if the subtree lands last).
    bool KeepListThroughMove(SceneObject* obj, Transform* parent);
    // Appends the active components of the subtree at `at`, none of which may be in the list, when
    // that subtree is the last of the hierarchy order. False when it is not (nothing changed).
    bool AppendLastSubtree(SceneObject* at);
    // The list to patch, copied first when a pass still iterates it.
    ActiveLists& MutableActiveList();
    // Build number of the current active list (built now if the hierarchy changed).
    uint64_t ActiveListStamp();
    TypeRegistry& RegistryFor(const void* key, TypeRegistry::Matcher matches);
    // A new, empty registry (RegistryFor offers it what is already active).
    TypeRegistry& AddRegistry(const void* key, TypeRegistry::Matcher matches);
    template <class T>
    const std::vector<Component*>& RegistryMembers() {
        static_assert(std::is_base_of_v<Component, T>);
        static constexpr char key = 0;
        TypeRegistry& reg = RegistryFor(&key, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
        const uint64_t built = ActiveListStamp();
        return reg.Members(built, _hierarchyStamp);
    }
    void LogHookFailure(Component* c, const char* hook, const char* what);
    void ResumeRoutine(RoutineEntry& e);
    void RunRoutinesAndInvokes();
    void StopRoutinesUnder(SceneObject* obj);
    void StopRoutinesUnder(SceneObject* obj, const std::vector<const Component*>& owners);
    void DestroyTree(std::unique_ptr<SceneObject> obj);
    void MarkDestroyed(SceneObject* obj);
    // Takes `obj` out of its parent's children (or the roots); `mark` marks the hierarchy changed.
    std::unique_ptr<SceneObject> DetachFromParent(SceneObject* obj, bool mark = true);

    GameClock _clock;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<Input> _input;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<std::unique_ptr<SceneObject>> _pendingDestroy;
    std::vector<std::unique_ptr<Component>> _pendingComponentDestroy;
    std::vector<DelayedDestroy> _delayedDestroys;
    std::vector<RoutineEntry> _routines;  // in id order
    std::vector<uint64_t> _routineIds;    // RunRoutinesAndInvokes's, kept
    bool _inRoutinePhase = false;
    std::vector<InvokeEntry> _invokes;
    uint64_t _nextRoutineId = 1;
    std::shared_ptr<ActiveLists> _activeList;
    uint32_t _nextListIndex = 0;  // the list index the next appended component takes
    std::array<size_t, 4> _activeListSizes{};  // of the last lists built, to reserve
    uint64_t _activeListStamp = 0;
    // Moves with every change of the hierarchy, an active flag or a component set (HierarchyStamp).
    uint64_t _hierarchyStamp = 1;
    // Counts objects' activity changes; a pass remembers the count it began at (PassDue).
    uint64_t _activityChanges = 0;
    uint64_t _passStart = 0;
    bool _inPass = false;
    // Some component may be due its Start: set by every change that can make an unstarted
    // component active and enabled (hierarchy, enable), cleared when a start pass begins.
    bool _startsPending = true;
    std::vector<std::unique_ptr<TypeRegistry>> _registries;
    uint64_t _registryBitsInUse = 0;  // the bits of _registries
    uint64_t _hierarchyChanges = 0;
    // Which registries a dynamic component type belongs to: `known` registries were asked.
    struct TypeMatches {
        uint64_t known = 0, matched = 0;
    };
    std::unordered_map<const std::type_info*, TypeMatches> _typeMatches;
    void OfferToRegistries(Component* c, uint64_t registryBits);
    bool _quitRequested = false;
    std::string _failure;
    friend class Transform;
    friend class SceneObject;
};

}  // namespace engine
