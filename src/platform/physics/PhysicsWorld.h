#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"

class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btRigidBody;
class btTransform;
class btRigidBody;
class btPersistentManifold;

namespace engine {

class Scene;
class Collider;
class RigidBody;
struct PhysicsProxy;
struct Pose;

// The scene's physics: one Bullet world stepped by the scene with a fixed dt (0.02 s), once per
// fixed step, after the FixedUpdate hooks:
//   Step(dt)          sync what game code changed (registrations, layers, scales, teleports,
//                     kinematic and moved static poses), apply drag, run exactly one Bullet step,
//                     write dynamic poses back to their Transforms, gather contacts and overlaps;
//   DispatchEvents()  deliver the collision and trigger callbacks of that step.
// No game code runs inside a Bullet step, so colliders and bodies may be added, removed, enabled
// and changed from any hook, including the physics callbacks.
//
// Pairs and events. Two colliders interact only if their objects' layers collide
// (Layers::Collides) and they belong to different bodies. A solid pair needs a dynamic body on one
// side; a trigger pair needs a body (dynamic or kinematic) on one side. Callbacks go to every active
// and enabled component of the collider's object and, for a collider on a descendant of its body,
// of the body's object, in a deterministic order (by collider registration):
//   OnCollisionEnter  the step a solid pair starts touching (contact distance within 2 mm, or the
//                     solver pushed them apart); contacts with normals towards the receiver;
//   OnCollisionExit   the step it stops, or when one side leaves the world (disabled, deactivated);
//                     `otherVelocity` = the other body's velocity at that moment;
//   OnTriggerEnter / OnTriggerStay / OnTriggerExit   while a trigger and another collider overlap:
//                     Enter and Stay in the first step, Stay in every step after, Exit after.
// A side that was destroyed receives nothing, and nothing is delivered about it.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(Vector3 g);

    void Step(float dt);
    void DispatchEvents();

    // Closest hit of a ray. `direction` need not be unit length; `maxDistance` is clamped to
    // MaxQueryDistance. `layerMask` is a bit set of layers (bit n = layer n).
    // Queries filter in Bullet's broadphase, before any shape is tested: objects outside
    // `layerMask`, triggers when `triggers` is Ignore, and everything of `ignore` (a body's
    // colliders and its triggers; e.g. the ball a prediction starts from) cost only a bounds test.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                 EQueryTriggers triggers, RaycastHit& hit, const RigidBody* ignore = nullptr);
    // Closest hit of a sphere of `radius` swept from `origin`. Colliders that the sphere already
    // overlaps at `origin` are ignored for the whole cast (a cast starting inside a trigger or
    // touching a wall looks past it). `hit.distance` is the travel of the centre; the sphere's
    // centre at contact is `hit.point + hit.normal * radius`.
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, uint32_t layerMask,
                    EQueryTriggers triggers, RaycastHit& hit, const RigidBody* ignore = nullptr);
    // Whether such a cast sweeps at all: a cast without a direction, a length or a radius answers
    // false at once and, unlike every other query, applies no pending change of the scene.
    static bool SphereCastSweeps(float radius, Vector3 direction, float maxDistance);
    // A count that moves whenever a query could answer differently: a registration, rebuild or
    // layer change, a moved, teleported or re-added object, a step with any dynamic body awake.
    // The same query at the same epoch gives the same answer, so a caller may keep its results
    // (the trajectory prediction while the finger holds still). Applies pending changes first,
    // like a query: read it only where a query would be made anyway, since the moment changes
    // are applied is part of what a run does.
    uint64_t QueryEpoch();
    // Colliders overlapping or touching a sphere, in registration order.
    std::vector<Collider*> OverlapSphere(Vector3 centre, float radius, uint32_t layerMask = 0xffffffffu,
                                         EQueryTriggers triggers = EQueryTriggers::Collide,
                                         const RigidBody* ignore = nullptr);

    // A collider whose transform jumps farther than this (units) between two steps is teleported,
    // not swept: it carries no velocity and pushes nothing.
    static constexpr float TeleportDistance = 2.0f;
    static constexpr float MaxQueryDistance = 10000.0f;

    // A body whose mass-normalised kinetic energy stays under its threshold this long (seconds)
    // falls asleep.
    static constexpr float SleepDelay = 0.4f;

    // Diagnostics for tests and tools.
    size_t BulletObjectCount() const;
    // One Bullet object of the world and what it stands for, for benchmarks that rebuild the same
    // world on bare Bullet. Valid until the next step or change of the scene.
    struct BulletObjectView {
        const btRigidBody* object = nullptr;
        const RigidBody* body = nullptr;  // the body it is or follows; null for a plain static
        int layer = 0;                    // the layer the pair filter uses
        bool trigger = false;
        bool dynamic = false;  // a body moved by the simulation
        float lowEnergyTime = 0;  // how long a dynamic body has been under its sleep threshold
    };
    // Every object in Bullet's order, after pending changes are applied.
    std::vector<BulletObjectView> BulletObjects();
    size_t TouchingPairCount() const { return _pairs.size(); }
    // Whether each step reads every contact manifold, rather than holding the touching pairs of
    // objects that stayed asleep or static through the step as they were (the default). Both give
    // the same pairs and events; tests compare them.
    void SetReadEveryManifold(bool on) { _readEveryManifold = on; }
    // CPU time the stepping thread spent inside Bullet's own steps, across every world, counted
    // only while timing is on (reading a thread's CPU clock around each step is a system call):
    // what the physics of a run costs by itself, whatever the game does around it. Off by default;
    // meant for one thread (a tool's main thread).
    struct StepTiming {
        int64_t steps = 0;
        double cpuSeconds = 0.0;
    };
    static void SetStepTiming(bool on);
    static StepTiming StepTimingTotals();

    // Registration, called by the components (OnEnable / OnDisable / destruction).
    void RegisterCollider(Collider* c);
    void UnregisterCollider(Collider* c);
    void RegisterBody(RigidBody* b);
    void UnregisterBody(RigidBody* b);
    // Something about this collider or body changed that needs a rebuild before the next step.
    void MarkDirty() { _dirty = true; }
    // The simulation starts afresh: what game code changed is applied (moves, teleports and the
    // wake-ups they cause), then Bullet's world is rebuilt from the registered objects in
    // registration order with no remembered contacts, every dynamic body keeping its pose,
    // velocity and sleep state, with its sleep timers cleared. What follows then depends only on
    // the scene as it is, not on what was added, removed or simulated before: a level played after
    // a hundred others plays exactly as when it is played first. Touch and trigger state is kept,
    // so no enter or exit event comes of it. Not from inside a physics callback.
    void ResetSimulation();
    // Applies what game code changed (registrations, moves, teleports and the wake-ups they
    // cause) now rather than at the next step.
    void ApplySceneChanges() { SyncFromScene(); }
    // Re-add a body to the world after a change of kind (kinematic switch), keeping its state.
    void RefreshBody(RigidBody* b);
    // Closest distance from `point` to the body's solid colliders (0 inside) and the closest point;
    // false when the body has no collider within `maxDistance`.
    bool ClosestPointOnBody(RigidBody* b, Vector3 point, float maxDistance, float& distance, Vector3& closest);

private:
    class DynamicsWorld;
    class PairFilter;
    struct PairKey {
        uint64_t lo = 0, hi = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    struct PairState {
        bool trigger = false;
        Ref<Collider> a, b;  // a has the lower serial
        // The Bullet objects carrying a and b when the pair was last read from a manifold; valid
        // while no object has left the world since (see _contactsStale).
        const PhysicsProxy* objectA = nullptr;
        const PhysicsProxy* objectB = nullptr;
    };
    struct Pair {
        PairKey key;
        PairState state;
    };
    // A pair's run of touches in a step, and whether the pair started touching in it.
    struct TouchGroup {
        size_t begin = 0, end = 0;
        bool isNew = false;
    };
    // A collider pair touching in a step: one manifold point of a compound, or all the touching
    // points of a manifold between single shapes. Valid until the next Bullet step.
    struct Touch {
        PairKey key;
        bool trigger = false;
        bool swap = false;      // a is the manifold's body 1
        int point = -1;         // manifold point index, -1 for all touching points
        uint32_t order = 0;     // position in the step's gathering
        Collider* a = nullptr;  // lower serial
        Collider* b = nullptr;
        const PhysicsProxy* objectA = nullptr;  // the Bullet objects carrying a and b
        const PhysicsProxy* objectB = nullptr;
        const btPersistentManifold* manifold = nullptr;
    };
    enum class EEvent : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };
    struct PendingEvent {
        EEvent type;
        Ref<Collider> a, b;
        Ref<RigidBody> bodyA, bodyB;
        std::vector<ContactPoint> contacts;  // normals towards a
        Vector3 relativeVelocityA;           // a's velocity minus b's, before the step
        Vector3 velocityA, velocityB;        // at the time of the event
    };

    void Resolve();
    void SyncFromScene();
    void SyncForQuery();
    void WriteBack();
    void GatherContacts();
    void PrepareSleep(float dt);
    void Deliver(const PendingEvent& e, bool toA);
    void QueueExit(const PairState& p);
    void WakePartners(const Collider* c);

    void CreateBulletWorld();
    void Renew();
    void AddProxy(PhysicsProxy& p);
    void RemoveProxy(PhysicsProxy& p);
    void RebuildBody(RigidBody* b);
    // Takes the body out of the world and off its colliders' shapes (it keeps its empty compound).
    void DetachShapes(RigidBody* b);
    void EnsureShape(Collider* c);
    void PlaceOwnProxy(Collider* c, RigidBody* owner);
    RigidBody* FindOwner(const Collider* c) const;
    Collider* ColliderOf(const PhysicsProxy* p, int childIndex) const;
    Pose ColliderPose(const Collider* c) const;
    Pose RelativePose(const Collider* c, const RigidBody* b) const;
    // What a query may report: a collider, and (broadphase) a Bullet object, which passes when any
    // of its colliders does.
    struct QueryFilter {
        uint32_t mask = 0xffffffffu;
        EQueryTriggers triggers = EQueryTriggers::Collide;
        const RigidBody* ignore = nullptr;
        const std::vector<const Collider*>* skip = nullptr;  // colliders a cast starts in
    };
    static bool QueryAccepts(const Collider* c, const QueryFilter& f);
    static bool QueryMayHit(const PhysicsProxy* p, const QueryFilter& f);
    std::vector<std::pair<Collider*, float>> ContactsWithSphere(Vector3 centre, float radius, const QueryFilter& f);
    static bool ShouldPair(const PhysicsProxy& a, const PhysicsProxy& b);
    static Vector3 BodyVelocity(const RigidBody* b);

    Scene* _scene;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    std::shared_ptr<btDefaultCollisionConfiguration> _config;  // one for the process, see the constructor
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<PairFilter> _filter;
    std::unique_ptr<DynamicsWorld> _world;

    std::vector<Collider*> _colliders;  // registered, by serial
    std::vector<RigidBody*> _bodies;    // registered, by serial
    uint64_t _nextSerial = 1;
    bool _dirty = false;
    bool _aabbsStale = false;
    // Set when an object left or joined Bullet's world, the world was rebuilt or a static was
    // teleported (manifolds may have gone or the pair map may name a dead object): the next
    // contact gathering reads every manifold instead of keeping the pairs of quiet objects.
    bool _contactsStale = true;
    bool _readEveryManifold = false;
    uint64_t _queryEpoch = 0;
    bool _stepping = false;
    float _lastDt = 0.02f;
    std::vector<Pair> _pairs;         // touching pairs, sorted by key
    std::vector<Pair> _nextPairs;     // scratch of GatherContacts: the step's new list
    std::vector<Touch> _touches;      // scratch of GatherContacts
    std::vector<TouchGroup> _groups;  // scratch of GatherContacts
    std::vector<PendingEvent> _events;
};

}  // namespace engine
