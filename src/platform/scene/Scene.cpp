#include "platform/scene/Scene.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <exception>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
Scene* g_active = nullptr;
// Due times are computed from float delays; this keeps a wait of exactly k frames from slipping a
// frame through rounding (far below one frame at any rate).
constexpr double kTimeEpsilon = 1e-6;

std::string DescribeComponent(const Component* c) {
    std::string type = c->TypeName().empty() ? typeid(*c).name() : c->TypeName();
    std::string path = c->GetGameObject() ? c->GetGameObject()->Path() : "?";
    return type + " on " + path;
}
}  // namespace

namespace {
// The types the last scene of this thread looked up by registry (key and matcher, in order).
struct RegistrySeed {
    const void* key;
    TypeRegistry::Matcher matches;
};
thread_local std::vector<RegistrySeed> g_lastRegistries;
// Seeded registries leave a scene most of its 64 for types of its own.
constexpr size_t kMaxSeededRegistries = 32;
}  // namespace

Scene::Scene() : _physics(std::make_unique<PhysicsWorld>(this)), _input(std::make_unique<Input>()) {
    if (!g_active) g_active = this;
    // A scene made after another (a tool's games, one after another) looks up the types the one
    // before it did: their registries are there from the start and are offered each component
    // as it is attached, instead of each walking every active component when first asked.
    // Registries only cache lookups, so what any lookup returns is the same.
    if (g_lastRegistries.size() <= kMaxSeededRegistries)
        for (const RegistrySeed& seed : g_lastRegistries) AddRegistry(seed.key, seed.matches);
}

Scene::~Scene() {
    if (!_registries.empty()) {
        g_lastRegistries.clear();
        for (auto& r : _registries) g_lastRegistries.push_back({r->Key(), r->GetMatcher()});
    }
    // Every object goes through its disable and destroy hooks, as at any destruction, so that
    // components can unsubscribe from process-wide services; physics is still alive meanwhile.
    while (!_roots.empty()) Destroy(_roots.back().get());
    _delayedDestroys.clear();
    EndFrame();
    for (auto& r : _routines) r.handle.destroy();
    _routines.clear();
    _invokes.clear();
    _pendingDestroy.clear();
    _pendingComponentDestroy.clear();
    _roots.clear();
    if (g_active == this) g_active = nullptr;
}

Scene* Scene::Active() { return g_active; }
void Scene::MakeActive() { g_active = this; }

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    return Adopt(CreateDetached(std::move(name)), parent, false);
}

std::unique_ptr<SceneObject> Scene::CreateDetached(std::string name) {
    return std::make_unique<SceneObject>(this, std::move(name));
}

void Scene::MarkHierarchyChanged(SceneObject* at) {
    MarkHierarchyChanged();
    const uint64_t n = ++_hierarchyChanges;
    at->_changedAt = n;
    for (Transform* t = at->GetTransform(); t; t = t->Parent()) t->GetGameObject()->_changedBelowAt = n;
}

void Scene::MarkChangeKeepingList(SceneObject* at) {
    _startsPending = true;
    ++_hierarchyStamp;
    const uint64_t n = ++_hierarchyChanges;
    at->_changedAt = n;
    for (Transform* t = at->GetTransform(); t; t = t->Parent()) t->GetGameObject()->_changedBelowAt = n;
}

Scene::ActiveLists& Scene::MutableActiveList() {
    if (_activeList.use_count() > 1) _activeList = std::make_shared<ActiveLists>(*_activeList);
    return *_activeList;
}

namespace {
template <class F>
void VisitSubtree(SceneObject* o, F&& fn) {
    fn(o);
    Transform* t = o->GetTransform();
    for (size_t i = 0; i < t->ChildCount(); ++i) VisitSubtree(t->GetChild(i)->GetGameObject(), fn);
}
}  // namespace

bool Scene::KeepListThroughMove(SceneObject* obj, Transform* parent) {
    if (!_activeList) return false;
    bool listed = false;
    VisitSubtree(obj, [&](SceneObject* o) {
        for (auto& c : o->_components)
            if (c->_activeListStamp == _activeListStamp) listed = true;
    });
    if (!listed) return true;
    if (!parent || parent->GetGameObject()->ActiveInHierarchy()) return false;
    // Parked under an inactive parent: its components leave the list, the others keep their order.
    VisitSubtree(obj, [](SceneObject* o) {
        for (auto& c : o->_components) c->_activeListStamp = 0;
    });
    ActiveLists& lists = MutableActiveList();
    const uint64_t stamp = _activeListStamp;
    auto unlisted = [stamp](const Component* c) { return c->_activeListStamp != stamp; };
    std::erase_if(lists.all, unlisted);
    std::erase_if(lists.fixedUpdate, unlisted);
    std::erase_if(lists.update, unlisted);
    std::erase_if(lists.lateUpdate, unlisted);
    return true;
}

bool Scene::AppendLastSubtree(SceneObject* at) {
    for (SceneObject* o = at;;) {
        Transform* parent = o->GetTransform()->Parent();
        const auto& siblings = parent ? parent->_children : _roots;
        if (siblings.empty() || siblings.back().get() != o) return false;
        if (!parent) break;
        o = parent->GetGameObject();
    }
    bool listed = false;
    VisitActiveUnder(at, [&](Component* c) { listed = listed || c->_activeListStamp == _activeListStamp; });
    if (listed) return false;
    ActiveLists& lists = MutableActiveList();
    VisitActiveUnder(at, [&](Component* c) {
        c->_activeListStamp = _activeListStamp;
        c->_activeListIndex = _nextListIndex++;
        lists.all.push_back(c);
        if (c->_frameHooks & kHookFixedUpdate) lists.fixedUpdate.push_back(c);
        if (c->_frameHooks & kHookUpdate) lists.update.push_back(c);
        if (c->_frameHooks & kHookLateUpdate) lists.lateUpdate.push_back(c);
    });
    return true;
}

void Scene::ActivityChanged(SceneObject* at, const std::vector<Ref<SceneObject>>& changed) {
    // Pooled effects and screens are switched on and off many times a second. The active list
    // stays a superset of the active components in hierarchy order as long as every component
    // coming back was in it when it was built (its build stamp), so only a component that was
    // not there then makes the list be rebuilt; the passes skip what is inactive (PassDue).
    bool unlisted = false;
    for (const Ref<SceneObject>& ref : changed) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        if (_inPass && o->_activityChangedAt <= _passStart) o->_activeAtPassStart = !o->_activeInHierarchy;
        o->_activityChangedAt = ++_activityChanges;
        if (o->_activeInHierarchy)
            for (auto& c : o->_components)
                if (c->IsAlive() && c->_activeListStamp != _activeListStamp) unlisted = true;
    }
    // A subtree that comes in last (a pooled effect spawned as the last root) is appended.
    const bool keep = _activeList && (!unlisted || AppendLastSubtree(at));
    if (keep) MarkChangeKeepingList(at);
    else MarkHierarchyChanged(at);
}

SceneObject* Scene::Adopt(std::unique_ptr<SceneObject> tree, Transform* parent, bool worldPositionStays,
                         size_t siblingIndex) {
    MarkHierarchyChanged();
    SceneObject* raw = tree.get();
    Vector3 wp = raw->GetTransform()->LocalPosition();
    Quaternion wr = raw->GetTransform()->LocalRotation();
    raw->GetTransform()->_parent = parent;
    raw->GetTransform()->Changed();
    auto& siblings = parent ? parent->_children : _roots;
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(siblingIndex, siblings.size())), std::move(tree));
    MarkHierarchyChanged(raw);
    if (worldPositionStays) {
        raw->GetTransform()->SetPosition(wp);
        raw->GetTransform()->SetRotation(wr);
    }
    raw->RefreshActive(parent ? parent->GetGameObject()->ActiveInHierarchy() : true);
    return raw;
}

std::unique_ptr<SceneObject> Scene::DetachFromParent(SceneObject* obj, bool mark) {
    if (mark) MarkHierarchyChanged(obj);
    else MarkChangeKeepingList(obj);
    auto& list = obj->GetTransform()->Parent() ? obj->GetTransform()->Parent()->_children : _roots;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == obj) {
            std::unique_ptr<SceneObject> out = std::move(*it);
            list.erase(it);
            out->GetTransform()->_parent = nullptr;
            out->GetTransform()->Changed();
            return out;
        }
    return nullptr;
}

void Scene::MarkDestroyed(SceneObject* obj) {
    obj->_destroying = true;
    for (auto& c : obj->_components) c->Invalidate();
    for (auto& child : obj->GetTransform()->_children) MarkDestroyed(child.get());
    obj->Invalidate();
}

void Scene::Destroy(SceneObject* obj, float delay) {
    if (!obj || !obj->IsAlive() || obj->_destroying) return;
    if (delay > 0.0f) {
        _delayedDestroys.push_back({obj, _clock.TimeExact() + delay});
        return;
    }
    // Disable hooks run now, while handles still resolve; then the subtree leaves the hierarchy.
    if (obj->ActiveInHierarchy()) {
        obj->_activeSelf = false;
        obj->RefreshActive(false);
    }
    StopRoutinesUnder(obj);
    MarkDestroyed(obj);
    auto owned = DetachFromParent(obj);
    if (owned) _pendingDestroy.push_back(std::move(owned));
}

void Scene::StopRoutinesUnder(SceneObject* obj) {
    if (_routines.empty() && _invokes.empty()) return;
    // Only the behaviours that own a routine or a delayed call have anything to stop; a destroyed
    // tree is walked once against them (in the same order as before), not each behaviour against
    // every routine and call.
    std::vector<const Component*> owners;
    owners.reserve(_routines.size() + _invokes.size());
    for (auto& r : _routines)
        if (const Behaviour* b = r.owner.Get()) owners.push_back(b);
    for (auto& e : _invokes)
        if (const Behaviour* b = e.owner.Get()) owners.push_back(b);
    if (owners.empty()) return;
    std::sort(owners.begin(), owners.end());
    StopRoutinesUnder(obj, owners);
}

void Scene::StopRoutinesUnder(SceneObject* obj, const std::vector<const Component*>& owners) {
    for (auto& c : obj->_components)
        if (std::binary_search(owners.begin(), owners.end(), static_cast<const Component*>(c.get())))
            if (auto* b = ComponentCast<Behaviour>(c.get())) {
                StopRoutines(b);
                CancelInvoke(b, nullptr);
            }
    for (auto& child : obj->GetTransform()->_children) StopRoutinesUnder(child.get(), owners);
}

void Scene::Destroy(Component* c) {
    if (!c || !c->IsAlive()) return;
    SceneObject* owner = c->GetGameObject();
    MarkHierarchyChanged(owner);
    if (c->_enabledCalled) DisableComponent(c);
    if (auto* b = ComponentCast<Behaviour>(c)) {
        StopRoutines(b);
        CancelInvoke(b, nullptr);
    }
    c->Invalidate();
    auto& list = owner->_components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            _pendingComponentDestroy.push_back(std::move(*it));
            list.erase(it);
            break;
        }
}

SceneObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& r : _roots) {
        if (r->Name() != rootName || !r->ActiveInHierarchy()) continue;
        if (slash == std::string_view::npos) return r.get();
        Transform* t = r->GetTransform()->Find(path.substr(slash + 1));
        if (t && t->GetGameObject()->ActiveInHierarchy()) return t->GetGameObject();
    }
    return nullptr;
}

void Scene::LogHookFailure(Component* c, const char* hook, const char* what) {
    Log::Errorf("{} threw in {}: {}", DescribeComponent(c), hook, what);
}

std::shared_ptr<const Scene::ActiveLists> Scene::ActiveList() {
    if (!_activeList) {
        auto lists = std::make_shared<ActiveLists>();
        lists->all.reserve(_activeListSizes[0]);
        lists->fixedUpdate.reserve(_activeListSizes[1]);
        lists->update.reserve(_activeListSizes[2]);
        lists->lateUpdate.reserve(_activeListSizes[3]);
        // Each component keeps its place in the list: the type registries read their order from it.
        const uint64_t stamp = ++_activeListStamp;
        uint32_t index = 0;
        VisitActive([&](Component* c) {
            c->_activeListStamp = stamp;
            c->_activeListIndex = index++;
            lists->all.emplace_back(c);
            if (c->_frameHooks & kHookFixedUpdate) lists->fixedUpdate.emplace_back(c);
            if (c->_frameHooks & kHookUpdate) lists->update.emplace_back(c);
            if (c->_frameHooks & kHookLateUpdate) lists->lateUpdate.emplace_back(c);
        });
        _nextListIndex = index;
        _activeListSizes = {lists->all.size(), lists->fixedUpdate.size(), lists->update.size(), lists->lateUpdate.size()};
        _activeList = std::move(lists);
    }
    return _activeList;
}

uint64_t Scene::ActiveListStamp() {
    if (!_activeList) ActiveList();  // built now; a kept list needs no shared handle to read its stamp
    return _activeListStamp;
}

TypeRegistry& Scene::RegistryFor(const void* key, TypeRegistry::Matcher matches) {
    for (auto& r : _registries)
        if (r->Key() == key) return *r;
    TypeRegistry& r = AddRegistry(key, matches);
    // Components already active; the rest are offered when they are attached or become active.
    ForEachActiveComponent([this, &r](Component* c) { OfferToRegistries(c, r.Bit()); });
    return r;
}

TypeRegistry& Scene::AddRegistry(const void* key, TypeRegistry::Matcher matches) {
    // One membership bit per registry: a scene looks up far fewer types than that.
    if (_registries.size() >= 64) throw std::logic_error("Scene: more than 64 component types looked up by registry");
    _registries.push_back(std::make_unique<TypeRegistry>(key, matches, uint64_t{1} << _registries.size()));
    TypeRegistry& r = *_registries.back();
    _registryBitsInUse |= r.Bit();
    return r;
}

namespace {
// Whether components of dynamic type `type` belong to `registry`'s type. The answer depends only on
// the two types, not on the scene, so it is worked out once per process (per thread, as scenes
// are used) rather than by a cast in every new scene: a tool's run starts a scene per game, and
// its registries met the same hundred-odd types again each time.
bool RegistryTakesType(const TypeRegistry& registry, const std::type_info* type, const Component* c) {
    struct PairHash {
        size_t operator()(const std::pair<const std::type_info*, const void*>& k) const {
            return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second);
        }
    };
    static thread_local std::unordered_map<std::pair<const std::type_info*, const void*>, bool, PairHash> answers;
    auto [it, inserted] = answers.try_emplace({type, registry.Key()}, false);
    if (inserted) it->second = registry.Matches(c);
    return it->second;
}
}  // namespace

void Scene::OfferToRegistries(Component* c, uint64_t registryBits) {
    const std::type_info* type = &typeid(*c);
    TypeMatches& m = _typeMatches[type];
    // Registry i has bit 1 << i.
    for (uint64_t unknown = registryBits & ~m.known; unknown != 0; unknown &= unknown - 1) {
        const uint64_t bit = unknown & (~unknown + 1);
        if (RegistryTakesType(*_registries[static_cast<size_t>(std::countr_zero(bit))], type, c)) m.matched |= bit;
        m.known |= bit;
    }
    const uint64_t pending = registryBits & ~(c->_registryBits | c->_registryMisses);
    for (uint64_t hits = pending & m.matched; hits != 0; hits &= hits - 1)
        _registries[static_cast<size_t>(std::countr_zero(hits))]->Offer(c, true);
    c->_registryMisses |= pending & ~m.matched;
}

void Scene::WakeComponent(Component* c) {
    if (c->_awoken) return;
    c->_awoken = true;
    SafeCall(c, "Awake", [c] { c->Awake(); });
}

void Scene::EnableComponent(Component* c) {
    if (c->_enabledCalled || !c->IsAlive()) return;
    c->_enabledCalled = true;
    _startsPending = true;
    SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
}

void Scene::DisableComponent(Component* c) {
    if (!c->_enabledCalled) return;
    c->_enabledCalled = false;
    if (auto* b = ComponentCast<Behaviour>(c)) StopRoutines(b);
    SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
}

void Scene::CollectActive(std::vector<Ref<Component>>& out) const {
    out.clear();
    ForEachActiveComponent([&out](Component* c) { out.emplace_back(c); });
}

void Scene::ForEachActiveComponent(const std::function<void(Component*)>& fn) const { VisitActive(fn); }

void Scene::RunStarts() {
    if (!_startsPending) return;
    _startsPending = false;
    auto lists = ActiveList();
    const PassScope pass(*this);
    for (Component* c : lists->all) {
        if (c->_started || !PassDue(c, _passStart)) continue;
        c->_started = true;
        SafeCall(c, "Start", [c] { c->Start(); });
    }
}

void Scene::RunHook(std::vector<Component*> ActiveLists::*list, void (Component::*hook)(), const char* name) {
    auto lists = ActiveList();
    const PassScope pass(*this);
    for (Component* c : (*lists).*list) {
        if (!c->_started || !PassDue(c, _passStart)) continue;
        SafeCall(c, name, [c, hook] { (c->*hook)(); });
    }
}

void Scene::Step(double dt) {
    _clock.BeginFrame(dt);
    RunStarts();
    if (!_clock.Paused()) {
        while (_clock.NextFixedStep()) {
            RunHook(&ActiveLists::fixedUpdate, &Component::FixedUpdate, "FixedUpdate");
            _physics->Step(_clock.FixedDeltaTime());
            _physics->DispatchEvents();
        }
    }
    RunStarts();
    RunHook(&ActiveLists::update, &Component::Update, "Update");
    RunRoutinesAndInvokes();
    RunHook(&ActiveLists::lateUpdate, &Component::LateUpdate, "LateUpdate");
}

void Scene::EndFrame() {
    double now = _clock.TimeExact();
    for (size_t i = 0; i < _delayedDestroys.size();) {
        if (_delayedDestroys[i].due <= now + kTimeEpsilon) {
            Ref<SceneObject> obj = _delayedDestroys[i].obj;
            _delayedDestroys.erase(_delayedDestroys.begin() + static_cast<long>(i));
            if (obj) Destroy(obj.Get());
        } else {
            ++i;
        }
    }
    // Destroy hooks may destroy more; loop until nothing is pending.
    while (!_pendingDestroy.empty() || !_pendingComponentDestroy.empty()) {
        auto objs = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        auto comps = std::move(_pendingComponentDestroy);
        _pendingComponentDestroy.clear();
        for (auto& c : comps) {
            Component* raw = c.get();
            if (raw->_awoken) SafeCall(raw, "OnDestroy", [raw] { raw->OnDestroy(); });
        }
        comps.clear();
        for (auto& o : objs) DestroyTree(std::move(o));
    }
}

void Scene::DestroyTree(std::unique_ptr<SceneObject> obj) {
    // Destroy hooks run children first, then the object's own components.
    for (auto& child : obj->GetTransform()->_children) {
        std::unique_ptr<SceneObject> owned = std::move(child);
        DestroyTree(std::move(owned));
    }
    obj->GetTransform()->_children.clear();
    for (auto& c : obj->_components) {
        Component* raw = c.get();
        if (raw->_awoken) SafeCall(raw, "OnDestroy", [raw] { raw->OnDestroy(); });
    }
    obj.reset();
}

void Scene::SetPaused(bool paused) {
    if (_clock.Paused() == paused) return;
    _clock.SetPaused(paused);
    std::vector<Ref<Component>> list;
    CollectActive(list);
    for (auto& r : list)
        if (Component* c = r.Get()) SafeCall(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

void Scene::Quit() {
    std::vector<Ref<Component>> list;
    CollectActive(list);
    for (auto& r : list)
        if (Component* c = r.Get()) SafeCall(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
}

// ---- routines and delayed calls ----

uint64_t Scene::StartRoutine(Behaviour* owner, Routine r) {
    Routine::Handle h = r.Release();
    if (!h) return 0;
    if (!owner || !owner->GetGameObject() || !owner->GetGameObject()->ActiveInHierarchy()) {
        h.destroy();
        return 0;
    }
    uint64_t id = _nextRoutineId++;
    _routines.push_back({id, owner, h});
    // Run synchronously up to the first wait. The entry may move while it runs (a nested start).
    RoutineEntry e = _routines.back();
    ResumeRoutine(e);
    if (e.handle.done()) {
        StopRoutine(id);
    }
    return id;
}

void Scene::ResumeRoutine(RoutineEntry& e) {
    auto& p = e.handle.promise();
    p.nowTime = _clock.TimeExact();
    p.nowFrame = _clock.FrameCount();
    p.wait = Routine::promise_type::EWait::None;
    e.handle.resume();
    if (p.error) {
        Behaviour* b = e.owner.Get();
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            Log::Errorf("routine of {} failed: {}", b ? DescribeComponent(b) : std::string("?"), ex.what());
        } catch (...) {
            Log::Error("routine failed: unknown exception");
        }
        p.error = nullptr;
    }
}

void Scene::StopRoutine(uint64_t id) {
    for (auto it = _routines.begin(); it != _routines.end(); ++it)
        if (it->id == id) {
            Routine::Handle h = it->handle;
            _routines.erase(it);
            h.destroy();
            return;
        }
}

void Scene::StopRoutines(const Behaviour* owner) {
    for (size_t i = 0; i < _routines.size();) {
        Behaviour* b = _routines[i].owner.Get();
        if (b == owner || (!b && owner == nullptr)) {
            Routine::Handle h = _routines[i].handle;
            _routines.erase(_routines.begin() + static_cast<long>(i));
            h.destroy();
        } else {
            ++i;
        }
    }
}

void Scene::AddInvoke(Behaviour* owner, Behaviour::Method m, float delay) {
    _invokes.push_back({owner, std::move(m), _clock.TimeExact() + std::max(0.0f, delay)});
}

void Scene::CancelInvoke(const Behaviour* owner, const Behaviour::Method* m) {
    std::erase_if(_invokes, [&](const InvokeEntry& e) { return e.owner.Get() == owner && (!m || e.method == *m); });
}

bool Scene::IsInvoking(const Behaviour* owner, const Behaviour::Method* m) const {
    return std::any_of(_invokes.begin(), _invokes.end(),
                       [&](const InvokeEntry& e) { return e.owner.Get() == owner && (!m || e.method == *m); });
}

void Scene::RunRoutinesAndInvokes() {
    double now = _clock.TimeExact();
    uint64_t frame = _clock.FrameCount();
    // Routines: walk by id so that starts and stops during a resume are safe. The list is in id
    // order (started routines are appended with growing ids, stops keep the order), so each id
    // is found by a binary search. The ids go into a kept buffer (a local one should a routine
    // step the scene again).
    std::vector<uint64_t> nested;
    std::vector<uint64_t>& ids = _inRoutinePhase ? nested : _routineIds;
    const bool outer = !_inRoutinePhase;
    _inRoutinePhase = true;
    ids.clear();
    for (auto& r : _routines) ids.push_back(r.id);
    for (uint64_t id : ids) {
        auto it = std::lower_bound(_routines.begin(), _routines.end(), id,
                                   [](const RoutineEntry& r, uint64_t wanted) { return r.id < wanted; });
        if (it == _routines.end() || it->id != id) continue;
        Behaviour* owner = it->owner.Get();
        if (!owner || !owner->GetGameObject()->ActiveInHierarchy()) {
            StopRoutine(id);
            continue;
        }
        auto& p = it->handle.promise();
        bool due = false;
        switch (p.wait) {
            case Routine::promise_type::EWait::None: due = true; break;
            case Routine::promise_type::EWait::Seconds: due = p.untilTime <= now + kTimeEpsilon; break;
            case Routine::promise_type::EWait::Frames: due = p.untilFrame <= frame; break;
            case Routine::promise_type::EWait::Until: due = !p.condition || p.condition(); break;
        }
        if (!due) continue;
        RoutineEntry e = *it;
        ResumeRoutine(e);
        if (e.handle.done()) StopRoutine(id);
    }
    if (outer) _inRoutinePhase = false;
    // Delayed calls, in order of scheduling; those added while running wait for the next frame.
    size_t n = _invokes.size();
    for (size_t i = 0; i < n && i < _invokes.size();) {
        if (_invokes[i].due <= now + kTimeEpsilon) {
            InvokeEntry e = std::move(_invokes[i]);
            _invokes.erase(_invokes.begin() + static_cast<long>(i));
            --n;
            Behaviour* b = e.owner.Get();
            if (b) SafeCall(b, "delayed call", [&e] { e.method(); });
        } else {
            ++i;
        }
    }
}

}  // namespace engine
