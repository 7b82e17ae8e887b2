// Ray, sphere and overlap queries of PhysicsWorld.
#include <algorithm>
#include <map>
#include <optional>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "detail/physics/PhysicsWorldInternal.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace engine {

namespace {
// Slack on the bounds test that settles "does the cast start inside this collider" without a
// contact test: far above the float error of Bullet's bounds and contact distances (about 1e-6
// units at the table's scale), far below the size of anything on a table.
constexpr btScalar StartsInBoundsPad = 0.01f;

bool LayerInMask(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

void FillHit(RaycastHit& hit, Collider* c, Vector3 point, Vector3 normal, float distance) {
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidBody();
    hit.gameObject = c->GetGameObject();
}
}  // namespace

bool PhysicsWorld::QueryAccepts(const Collider* c, const QueryFilter& f) {
    if (!c) return false;
    if (c->IsTrigger() && f.triggers == EQueryTriggers::Ignore) return false;
    if (f.ignore && c->AttachedRigidBody() == f.ignore) return false;
    if (f.skip && std::find(f.skip->begin(), f.skip->end(), c) != f.skip->end()) return false;
    return LayerInMask(c->GetGameObject()->Layer(), f.mask);
}

bool PhysicsWorld::QueryMayHit(const PhysicsProxy* p, const QueryFilter& f) {
    if (!p) return false;
    if (f.ignore && p->OwnerBody() == f.ignore) return false;
    if (p->kind != PhysicsProxy::EKind::Body) return QueryAccepts(p->collider, f);
    // A body's compound: its colliders may sit on different layers; each hit is checked again.
    const auto& colliders = p->body->_colliders;
    return std::any_of(colliders.begin(), colliders.end(), [&f](const Collider* c) { return QueryAccepts(c, f); });
}

namespace {
const PhysicsProxy* ProxyOfBroadphase(const btBroadphaseProxy* proxy) {
    return ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}
}  // namespace

std::vector<std::pair<Collider*, float>> PhysicsWorld::ContactsWithSphere(Vector3 centre, float radius, const QueryFilter& f) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));

    struct Callback : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld* world;
        const btCollisionObject* probe;
        const QueryFilter* filter;
        std::map<uint64_t, std::pair<Collider*, float>> found;  // by serial: registration order
        bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryMayHit(ProxyOfBroadphase(proxy), *filter); }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            bool probeFirst = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            Collider* c = world->ColliderOf(ProxyOf(other), probeFirst ? i1 : i0);
            if (!QueryAccepts(c, *filter)) return 0;
            auto [it, inserted] = found.try_emplace(c->_serial, c, cp.getDistance());
            if (!inserted) it->second.second = std::min(it->second.second, cp.getDistance());
            return 0;
        }
    } cb;
    cb.world = this;
    cb.probe = &probe;
    cb.filter = &f;
    _world->contactTest(&probe, cb);
    std::vector<std::pair<Collider*, float>> out;
    for (auto& [serial, entry] : cb.found) out.push_back(entry);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius, uint32_t layerMask, EQueryTriggers triggers,
                                                   const RigidBody* ignore) {
    SyncForQuery();
    std::vector<Collider*> out;
    for (auto& [c, d] : ContactsWithSphere(centre, radius, {layerMask, triggers, ignore}))
        if (d <= 0.0f) out.push_back(c);
    return out;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, EQueryTriggers triggers,
                           RaycastHit& hit, const RigidBody* ignore) {
    Vector3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    maxDistance = std::min(maxDistance, MaxQueryDistance);
    SyncForQuery();
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * maxDistance);

    struct Callback : btCollisionWorld::RayResultCallback {
        const PhysicsWorld* world;
        QueryFilter filter;
        Collider* collider = nullptr;
        btVector3 normal;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryMayHit(ProxyOfBroadphase(proxy), filter); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = world->ColliderOf(ProxyOf(r.m_collisionObject), child);
            if (!QueryAccepts(c, filter) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            collider = c;
            m_collisionObject = r.m_collisionObject;
            m_closestHitFraction = r.m_hitFraction;
            normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } cb;
    cb.world = this;
    cb.filter = {layerMask, triggers, ignore};
    _world->rayTest(from, to, cb);
    if (!cb.collider) return false;
    float distance = cb.m_closestHitFraction * maxDistance;
    FillHit(hit, cb.collider, origin + dir * distance, FromBt(cb.normal.normalized()), distance);
    return true;
}

bool PhysicsWorld::SphereCastSweeps(float radius, Vector3 direction, float maxDistance) {
    return direction.Normalized().SqrMagnitude() != 0.0f && maxDistance > 0.0f && radius > 0.0f;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, uint32_t layerMask,
                              EQueryTriggers triggers, RaycastHit& hit, const RigidBody* ignore) {
    if (!SphereCastSweeps(radius, direction, maxDistance)) return false;
    Vector3 dir = direction.Normalized();
    maxDistance = std::min(maxDistance, MaxQueryDistance);
    SyncForQuery();

    // Colliders the cast starts in are left out. Which those are is asked only of the colliders
    // that report a hit, by the narrow phase a contact query of the start sphere would run (so the
    // answer is that query's): a contact point with the collider at a negative distance. Rejecting
    // such a hit leaves the closest fraction as it was, as if the collider had not been swept.
    QueryFilter filter{layerMask, triggers, ignore};
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));

    struct Callback : btCollisionWorld::ConvexResultCallback {
        const PhysicsWorld* world;
        btCollisionWorld* bullet;
        const QueryFilter* filter;
        // The start sphere, and its object for the contact test, made only when one is needed.
        btTransform start;
        btScalar startRadius = 0;
        std::optional<btSphereShape> probeShape;
        std::optional<btCollisionObject> probe;
        Collider* collider = nullptr;
        btVector3 normal, point;
        std::vector<std::pair<const Collider*, bool>> startsIn;  // answers so far

        bool StartsIn(const btCollisionObject* object, const Collider* c) {
            for (const auto& [known, in] : startsIn)
                if (known == c) return in;
            // A start sphere whose bounds, grown by StartsInBoundsPad, miss the object's bounds
            // cannot overlap any of its shapes, so the contact test would find no point at a
            // negative distance: the answer is known without it. This is the usual case (a
            // cast hits what lies ahead of it), and the contact test is most of a short sweep.
            if (!StartBoundsTouch(object)) return false;
            if (!probe) {
                probeShape.emplace(startRadius);
                probe.emplace();
                probe->setCollisionShape(&*probeShape);
                probe->setWorldTransform(start);
            }
            struct Contacts : btCollisionWorld::ContactResultCallback {
                const PhysicsWorld* world;
                const btCollisionObject* probe;
                const Collider* collider;
                bool inside = false;
                btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                         const btCollisionObjectWrapper* w1, int, int i1) override {
                    const bool probeFirst = w0->getCollisionObject() == probe;
                    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
                    if (cp.getDistance() < 0.0f && world->ColliderOf(ProxyOf(other), probeFirst ? i1 : i0) == collider)
                        inside = true;
                    return 0;
                }
            } contacts;
            contacts.world = world;
            contacts.probe = &*probe;
            contacts.collider = c;
            bullet->contactPairTest(&*probe, const_cast<btCollisionObject*>(object), contacts);
            startsIn.emplace_back(c, contacts.inside);
            return contacts.inside;
        }
        bool StartBoundsTouch(const btCollisionObject* object) const {
            btVector3 lo, hi;
            object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
            const btVector3& centre = start.getOrigin();
            const btScalar reach = startRadius + StartsInBoundsPad;
            for (int axis = 0; axis < 3; ++axis)
                if (centre[axis] + reach < lo[axis] || centre[axis] - reach > hi[axis]) return false;
            return true;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryMayHit(ProxyOfBroadphase(proxy), *filter); }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = world->ColliderOf(ProxyOf(r.m_hitCollisionObject), child);
            if (!QueryAccepts(c, *filter) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            if (StartsIn(r.m_hitCollisionObject, c)) return m_closestHitFraction;
            collider = c;
            m_closestHitFraction = r.m_hitFraction;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            point = r.m_hitPointLocal;  // Bullet reports the point in world space
            return r.m_hitFraction;
        }
    } cb;
    cb.bullet = _world.get();
    cb.start = from;
    cb.startRadius = std::max(radius, 1e-4f);
    cb.world = this;
    cb.filter = &filter;
    _world->convexSweepTest(&sphere, from, to, cb);
    if (!cb.collider) return false;
    FillHit(hit, cb.collider, FromBt(cb.point), FromBt(cb.normal.normalized()), cb.m_closestHitFraction * maxDistance);
    return true;
}

bool PhysicsWorld::ClosestPointOnBody(RigidBody* b, Vector3 point, float maxDistance, float& distance, Vector3& closest) {
    SyncForQuery();
    if (b->_world != this || !b->_proxy->inWorld || b->_colliders.empty() || !(maxDistance > 0.0f)) return false;
    btSphereShape sphere(maxDistance);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(point)));

    // The probe sphere's penetration into a convex piece is maxDistance minus the distance from
    // `point` to that piece.
    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        btScalar best = BT_LARGE_FLOAT;
        btVector3 at;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() < best) {
                best = cp.getDistance();
                at = w0->getCollisionObject() == probe ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
            }
            return 0;
        }
    } cb;
    cb.probe = &probe;
    _world->contactPairTest(&probe, b->_proxy->object.get(), cb);
    if (cb.best >= BT_LARGE_FLOAT) return false;
    float d = maxDistance + cb.best;
    if (d > maxDistance) return false;
    distance = std::max(0.0f, d);
    closest = FromBt(cb.at);
    return true;
}

}  // namespace engine
