#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <ctime>

#include "platform/physics/Collider.h"
#include "detail/physics/PhysicsWorldInternal.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
// Touching surfaces average their bounciness and friction.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
}

Pose TransformPose(const Transform* t) { return {t->Position(), t->Rotation()}; }

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms (about 4 MB,
// all touched when the pools are built); a level has a few dozen touching pairs, and the
// dispatcher allocates beyond a full pool on demand. The configuration is the collision
// algorithms' factories and these pools, which hand out memory and hold no state of a
// simulation, so every world of the process shares one (building and freeing the pools was
// about 2 % of a level replay, which makes a world per level). Worlds live on one thread.
std::shared_ptr<btDefaultCollisionConfiguration> SharedCollisionConfiguration() {
    static std::shared_ptr<btDefaultCollisionConfiguration> shared = [] {
        btDefaultCollisionConstructionInfo pools;
        pools.m_defaultMaxPersistentManifoldPoolSize = 256;
        pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return std::make_shared<btDefaultCollisionConfiguration>(pools);
    }();
    return shared;
}

// A dispatcher holds, besides its manifolds, only its flags, near callback and the tables of
// collision algorithms it fills from the configuration when built (for every pair of shape types:
// about 76,000 instructions, a third of building a world). One without manifolds is therefore as
// good as a new one: a world rebuilt (Renew) keeps its own, and a world torn down leaves it here
// for the next (a tool makes a world per game). Worlds live on one thread.
std::unique_ptr<btCollisionDispatcher>& SpareDispatcher() {
    static std::unique_ptr<btCollisionDispatcher> spare;
    return spare;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene) {
    _config = SharedCollisionConfiguration();
    _filter = std::make_unique<PairFilter>();
    CreateBulletWorld();
    // Bullet keeps these as process-wide hooks; every world sets the same functions.
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gCalculateCombinedFrictionCallback = &AverageFriction;
}

void PhysicsWorld::CreateBulletWorld() {
    if (!_dispatcher) _dispatcher = std::move(SpareDispatcher());
    if (!_dispatcher) _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _world = std::make_unique<DynamicsWorld>(this, _dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
    _world->setGravity(ToBt(_gravity));
    // Only active objects get their bounds refreshed each step: static and sleeping objects cost
    // nothing. Anything moved by game code is woken, promoted or re-added first.
    _world->setForceUpdateAllAabbs(false);
    _contactsStale = true;
}

void PhysicsWorld::ResetSimulation() {
    SyncFromScene();
    Renew();
}

void PhysicsWorld::Renew() {
    // Bullet's broadphase tree, pair cache, manifolds and object array all remember the order in
    // which objects came and went; the solver's results follow that order. Rebuilding them from
    // the registration order forgets it.
    std::vector<std::pair<uint64_t, PhysicsProxy*>> order;
    for (RigidBody* b : _bodies)
        if (b->_proxy && b->_proxy->inWorld) order.emplace_back(b->_serial, b->_proxy.get());
    for (Collider* c : _colliders)
        if (c->_proxy && c->_proxy->inWorld) order.emplace_back(c->_serial, c->_proxy.get());
    std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [serial, p] : order) _world->removeRigidBody(p->object.get());
    _world.reset();
    _solver.reset();
    _broadphase.reset();
    if (_dispatcher->getNumManifolds() != 0) _dispatcher.reset();  // kept when empty, see SpareDispatcher
    CreateBulletWorld();
    for (auto& [serial, p] : order) {
        btRigidBody& o = *p->object;
        if (p->kind == PhysicsProxy::EKind::Body && !p->body->IsKinematic()) {
            // Bullet caches derived state that a pose set from game code leaves stale (the world
            // inertia of the previous orientation); derive it all from the present pose.
            o.clearForces();
            o.updateInertiaTensor();
            o.setInterpolationWorldTransform(o.getWorldTransform());
            o.setInterpolationLinearVelocity(o.getLinearVelocity());
            o.setInterpolationAngularVelocity(o.getAngularVelocity());
            o.setDeactivationTime(0);
            p->body->_lowEnergyTime = 0.0f;
        }
        _world->addRigidBody(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    _aabbsStale = true;
    ++_queryEpoch;
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world (the scene destroys its objects first); detach
    // any that did not so that they never call back into a dead world.
    for (Collider* c : _colliders) {
        if (c->_proxy && c->_proxy->inWorld) RemoveProxy(*c->_proxy);
        c->_world = nullptr;
        c->_body = nullptr;
        c->_inCompound = false;
    }
    for (RigidBody* b : _bodies) {
        DetachShapes(b);
        b->_colliders.clear();
        b->_world = nullptr;
    }
    _world.reset();
    _solver.reset();
    _broadphase.reset();
    if (_dispatcher && _dispatcher->getNumManifolds() == 0) SpareDispatcher() = std::move(_dispatcher);
}

void PhysicsWorld::SetGravity(Vector3 g) {
    _gravity = g;
    _world->setGravity(ToBt(g));
    for (RigidBody* b : _bodies) {
        b->ApplyMassProps();
        b->WakeUp();
    }
}

size_t PhysicsWorld::BulletObjectCount() const { return static_cast<size_t>(_world->getNumCollisionObjects()); }

std::vector<PhysicsWorld::BulletObjectView> PhysicsWorld::BulletObjects() {
    SyncForQuery();
    std::vector<BulletObjectView> out;
    const btCollisionObjectArray& objects = _world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const PhysicsProxy* p = ProxyOf(objects[i]);
        if (!p) continue;
        out.push_back({p->object.get(), p->OwnerBody(), p->layer, p->kind == PhysicsProxy::EKind::Trigger,
                       p->kind == PhysicsProxy::EKind::Body && !p->body->IsKinematic(),
                       p->kind == PhysicsProxy::EKind::Body ? p->body->_lowEnergyTime : 0.0f});
    }
    return out;
}

// ---- registration ----

void PhysicsWorld::RegisterCollider(Collider* c) {
    if (c->_world == this) return;
    c->_world = this;
    c->_serial = _nextSerial++;
    c->_layer = c->GetGameObject()->Layer();
    _colliders.push_back(c);
    _dirty = true;
}

void PhysicsWorld::UnregisterCollider(Collider* c) {
    if (c->_world != this) return;
    auto involves = [c](const Pair& p) { return p.key.lo == c->_serial || p.key.hi == c->_serial; };
    if (std::any_of(_pairs.begin(), _pairs.end(), involves)) {
        WakePartners(c);
        for (const Pair& p : _pairs)
            if (involves(p)) QueueExit(p.state);
        std::erase_if(_pairs, involves);
    }
    if (c->_inCompound && c->_body) {
        // The compound must never outlive a reference to this collider's shape.
        RigidBody* b = c->_body;
        DetachShapes(b);
        std::erase(b->_colliders, c);
        b->_massDirty = true;
    }
    if (c->_proxy && c->_proxy->inWorld) RemoveProxy(*c->_proxy);
    c->_body = nullptr;
    c->_inCompound = false;
    c->_world = nullptr;
    std::erase(_colliders, c);
    _dirty = true;
}

void PhysicsWorld::RegisterBody(RigidBody* b) {
    if (b->_world == this) return;
    b->_world = this;
    b->_serial = _nextSerial++;
    b->_massDirty = true;
    _bodies.push_back(b);
    _dirty = true;
}

void PhysicsWorld::UnregisterBody(RigidBody* b) {
    if (b->_world != this) return;
    DetachShapes(b);
    for (Collider* c : b->_colliders) {
        c->_inCompound = false;
        c->_body = nullptr;
    }
    b->_colliders.clear();
    for (Collider* c : _colliders)
        if (c->_body == b) c->_body = nullptr;
    for (Collider* c : _colliders)
        if (c->_proxy && c->_proxy->body == b) {
            if (c->_proxy->inWorld) RemoveProxy(*c->_proxy);
            c->_proxy->body = nullptr;
        }
    b->_world = nullptr;
    std::erase(_bodies, b);
    _dirty = true;
}

void PhysicsWorld::RefreshBody(RigidBody* b) {
    if (b->_world != this) return;
    Resolve();
    if (b->_proxy->inWorld) RemoveProxy(*b->_proxy);
    b->ApplyMassProps();
    btTransform t = TransformPose(b->GetTransform()).ToBt() * b->_principal.ToBt();
    b->Bt().setWorldTransform(t);
    b->Bt().setInterpolationWorldTransform(t);
    b->_lastPose = TransformPose(b->GetTransform());
    b->_poseCheckedAt = 0;
    AddProxy(*b->_proxy);
    b->WakeUp();
}

// ---- Bullet objects ----

bool PhysicsWorld::ShouldPair(const PhysicsProxy& a, const PhysicsProxy& b) {
    RigidBody* ba = a.OwnerBody();
    RigidBody* bb = b.OwnerBody();
    if (ba && ba == bb) return false;
    if (!Layers::Collides(a.layer, b.layer)) return false;
    if (a.kind == PhysicsProxy::EKind::Trigger || b.kind == PhysicsProxy::EKind::Trigger) return ba || bb;
    bool dynamicA = a.kind == PhysicsProxy::EKind::Body && !a.body->IsKinematic();
    bool dynamicB = b.kind == PhysicsProxy::EKind::Body && !b.body->IsKinematic();
    return dynamicA || dynamicB;
}

void PhysicsWorld::AddProxy(PhysicsProxy& p) {
    p.layer = p.kind == PhysicsProxy::EKind::Body ? p.body->GetGameObject()->Layer() : p.collider->GetGameObject()->Layer();
    _world->addRigidBody(p.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    p.inWorld = true;
    _aabbsStale = true;
    _contactsStale = true;
    ++_queryEpoch;
}

void PhysicsWorld::RemoveProxy(PhysicsProxy& p) {
    _world->removeRigidBody(p.object.get());
    p.inWorld = false;
    _contactsStale = true;
    ++_queryEpoch;
}

Pose PhysicsWorld::ColliderPose(const Collider* c) const {
    const Transform* t = c->GetTransform();
    Quaternion r = t->Rotation();
    return {t->Position() + r * Vector3::Scale(t->LossyScale(), c->_center), r};
}

Pose PhysicsWorld::RelativePose(const Collider* c, const RigidBody* b) const {
    const Transform* bt = b->GetTransform();
    Quaternion inv = bt->Rotation().Inverse();
    Pose world = ColliderPose(c);
    return {inv * (world.position - bt->Position()), (inv * world.rotation).Normalized()};
}

RigidBody* PhysicsWorld::FindOwner(const Collider* c) const {
    for (const SceneObject* o = c->GetGameObject(); o;) {
        for (const auto& comp : o->Components())
            if (auto* b = ComponentCast<RigidBody>(comp.get()); b && b->_world == this) return b;
        const Transform* parent = o->GetTransform()->Parent();
        o = parent ? parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

Collider* PhysicsWorld::ColliderOf(const PhysicsProxy* p, int childIndex) const {
    if (!p) return nullptr;
    if (p->kind != PhysicsProxy::EKind::Body) return p->collider;
    const auto& list = p->body->_colliders;
    if (list.empty()) return nullptr;
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= list.size()) return list.front();
    return list[static_cast<size_t>(childIndex)];
}

void PhysicsWorld::EnsureShape(Collider* c) {
    Vector3 scale = c->GetTransform()->LossyScale();
    if (c->_shape && !c->_shapeDirty && scale == c->_shapeScale) return;
    if (c->_inCompound && c->_body) {
        DetachShapes(c->_body);
        c->_body->_massDirty = true;
    }
    if (c->_proxy && c->_proxy->inWorld) RemoveProxy(*c->_proxy);
    c->_shape = c->CreateShape(scale);
    c->_shapeScale = scale;
    c->_scaleCheckedAt = 0;
    c->_shapeDirty = false;
    if (c->_proxy) c->_proxy->object->setCollisionShape(c->_shape.get());
}

void PhysicsWorld::PlaceOwnProxy(Collider* c, RigidBody* owner) {
    using EKind = PhysicsProxy::EKind;
    EKind kind = c->_isTrigger ? EKind::Trigger : EKind::Static;
    RigidBody* follows = kind == EKind::Trigger ? owner : nullptr;
    if (!c->_proxy) {
        c->_proxy = std::make_unique<PhysicsProxy>();
        c->_proxy->collider = c;
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c->_shape.get());
        c->_proxy->object = std::make_unique<btRigidBody>(info);
        c->_proxy->object->setUserPointer(c->_proxy.get());
    }
    PhysicsProxy& p = *c->_proxy;
    c->_body = owner;
    if (p.inWorld && p.kind == kind && p.body == follows) return;
    if (p.inWorld) RemoveProxy(p);
    p.kind = kind;
    p.body = follows;
    btRigidBody& o = *p.object;
    int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kind == EKind::Trigger) {
        o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else if (p.promoted) {
        o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        o.forceActivationState(ACTIVE_TAG);
    }
    o.setRestitution(c->_material.bounciness);
    o.setFriction(c->_material.friction);
    o.setRollingFriction(c->_material.rollingFriction);
    Pose pose = ColliderPose(c);
    o.setWorldTransform(pose.ToBt());
    o.setInterpolationWorldTransform(pose.ToBt());
    p.lastPose = pose;
    p.poseCheckedAt = 0;
    AddProxy(p);
}

void PhysicsWorld::DetachShapes(RigidBody* b) {
    if (b->_proxy->inWorld) RemoveProxy(*b->_proxy);
    btCompoundShape& compound = *b->_compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    b->Bt().setCollisionShape(&compound);
}

void PhysicsWorld::RebuildBody(RigidBody* b) {
    DetachShapes(b);
    btCompoundShape& compound = *b->_compound;
    auto& list = b->_colliders;
    std::sort(list.begin(), list.end(), [](const Collider* x, const Collider* y) { return x->_serial < y->_serial; });
    b->_principal = Pose{};
    b->_localInertia = btVector3(0.1f, 0.1f, 0.1f);
    if (list.size() == 1) {
        // One collider: its shape is the body's shape and the body frame is the collider frame
        // (centre offset and descendant pose included), so the centre of mass sits at the shape's
        // centre and Bullet runs its direct convex algorithms.
        Collider* c = list.front();
        c->_relativePose = RelativePose(c, b);
        b->_principal = c->_relativePose;
        c->_shape->calculateLocalInertia(1, b->_localInertia);
        b->Bt().setCollisionShape(c->_shape.get());
    } else if (!list.empty()) {
        // Child masses follow the volume of their bounds; the body frame sits at the centre of
        // mass along the principal axes so Bullet integrates it correctly.
        std::vector<btScalar> masses;
        std::vector<btTransform> relative;
        btScalar total = 0;
        for (Collider* c : list) {
            c->_relativePose = RelativePose(c, b);
            relative.push_back(c->_relativePose.ToBt());
            compound.addChildShape(relative.back(), c->_shape.get());
            btVector3 lo, hi;
            c->_shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 e = hi - lo;
            masses.push_back(std::max<btScalar>(e.x() * e.y() * e.z(), 1e-9f));
            total += masses.back();
        }
        for (btScalar& m : masses) m /= total;
        btTransform principal;
        btVector3 inertia;
        compound.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            compound.updateChildTransform(i, principal.inverse() * relative[static_cast<size_t>(i)], false);
        compound.recalculateLocalAabb();
        b->_principal = Pose::FromBt(principal);
        b->_localInertia = inertia;
    }
    if (!list.empty()) {
        const PhysicsMaterial& m = list.front()->_material;
        b->Bt().setRestitution(m.bounciness);
        b->Bt().setFriction(m.friction);
        b->Bt().setRollingFriction(m.rollingFriction);
    }
    b->_massDirty = false;
    b->ApplyMassProps();
    Pose pose = TransformPose(b->GetTransform());
    btTransform t = pose.ToBt() * b->_principal.ToBt();
    b->Bt().setWorldTransform(t);
    b->Bt().setInterpolationWorldTransform(t);
    b->_lastPose = pose;
    b->_poseCheckedAt = 0;
    AddProxy(*b->_proxy);
    b->WakeUp();
}

void PhysicsWorld::Resolve() {
    if (!_dirty) return;
    _dirty = false;
    ++_queryEpoch;
    std::vector<RigidBody*> rebuild;
    for (RigidBody* b : _bodies)
        if (b->_massDirty || !b->_proxy->inWorld) rebuild.push_back(b);
    for (Collider* c : _colliders) {
        EnsureShape(c);
        RigidBody* owner = FindOwner(c);
        bool wantCompound = owner && !c->_isTrigger;
        if (c->_inCompound && (!wantCompound || c->_body != owner)) {
            RigidBody* old = c->_body;
            std::erase(old->_colliders, c);
            DetachShapes(old);
            rebuild.push_back(old);
            c->_inCompound = false;
            c->_body = nullptr;
        }
        if (wantCompound) {
            if (!c->_inCompound) {
                if (c->_proxy && c->_proxy->inWorld) RemoveProxy(*c->_proxy);
                c->_inCompound = true;
                c->_body = owner;
                owner->_colliders.push_back(c);
                rebuild.push_back(owner);
            } else if (owner->_massDirty || !owner->_proxy->inWorld) {
                rebuild.push_back(owner);
            }
        } else {
            PlaceOwnProxy(c, owner);
        }
    }
    std::sort(rebuild.begin(), rebuild.end(), [](const RigidBody* x, const RigidBody* y) { return x->_serial < y->_serial; });
    rebuild.erase(std::unique(rebuild.begin(), rebuild.end()), rebuild.end());
    for (RigidBody* b : rebuild)
        if (b->_world == this) RebuildBody(b);
}

// ---- stepping ----

void PhysicsWorld::SyncFromScene() {
    for (Collider* c : _colliders) {
        // The scale is looked at only when the transform chain changed since it last matched.
        const Transform* t = c->GetTransform();
        if (c->_scaleCheckedAt == 0 || t->ChainChangedAt() > c->_scaleCheckedAt) {
            if (t->LossyScale() != c->_shapeScale) _dirty = true;
            else c->_scaleCheckedAt = Transform::ChangeCounter();
        }
        int layer = c->GetGameObject()->Layer();
        if (layer != c->_layer) {
            c->_layer = layer;
            if (c->_proxy && c->_proxy->inWorld) {
                RemoveProxy(*c->_proxy);
                AddProxy(*c->_proxy);
                WakePartners(c);
            }
        }
    }
    for (RigidBody* b : _bodies)
        if (b->_proxy->inWorld && b->GetGameObject()->Layer() != b->_proxy->layer) {
            RemoveProxy(*b->_proxy);
            AddProxy(*b->_proxy);
            b->WakeUp();
        }
    Resolve();

    for (RigidBody* b : _bodies) {
        if (!b->_proxy->inWorld) continue;
        Transform* t = b->GetTransform();
        btRigidBody& rb = b->Bt();
        if (b->_isKinematic) {
            if (b->_hasPendingMove) {
                t->SetPosition(b->_pendingMove.position);
                t->SetRotation(b->_pendingMove.rotation);
                b->_hasPendingMove = false;
            }
        }
        // The object's pose is computed only when its transform chain changed since it was last
        // found equal to _lastPose (a resting or sleeping body costs no pose math).
        if (b->_poseCheckedAt != 0 && t->ChainChangedAt() <= b->_poseCheckedAt) {
            // unchanged
        } else if (b->_isKinematic) {
            Pose now = TransformPose(t);
            if (now != b->_lastPose) {
                // Only the current transform: Bullet derives the push velocity from the last one.
                rb.setWorldTransform(now.ToBt() * b->_principal.ToBt());
                b->_lastPose = now;
                _aabbsStale = true;
                ++_queryEpoch;
            }
        } else {
            Pose now = TransformPose(t);
            if (now != b->_lastPose) {
                btTransform bt = now.ToBt() * b->_principal.ToBt();
                rb.setWorldTransform(bt);
                rb.setInterpolationWorldTransform(bt);
                b->_lastPose = now;
                b->WakeUp();
                _aabbsStale = true;
                ++_queryEpoch;
            }
        }
        b->_poseCheckedAt = Transform::ChangeCounter();
        // Colliders on descendants may move relative to the body.
        for (size_t i = 0; i < b->_colliders.size(); ++i) {
            Collider* c = b->_colliders[i];
            if (c->GetGameObject() == b->GetGameObject()) continue;
            Pose rel = RelativePose(c, b);
            if (rel == c->_relativePose) continue;
            c->_relativePose = rel;
            if (b->_colliders.size() == 1) {
                // The body frame is the collider's frame: move it, keeping the object where it is.
                b->_principal = rel;
                btTransform bt = TransformPose(t).ToBt() * rel.ToBt();
                if (!b->_isKinematic) rb.setInterpolationWorldTransform(bt);
                rb.setWorldTransform(bt);
            } else {
                b->_compound->updateChildTransform(static_cast<int>(i), b->_principal.ToBt().inverse() * rel.ToBt(), true);
            }
            b->WakeUp();
            _aabbsStale = true;
            ++_queryEpoch;
        }
    }
    for (Collider* c : _colliders) {
        if (!c->_proxy || !c->_proxy->inWorld) continue;
        PhysicsProxy& p = *c->_proxy;
        if (p.poseCheckedAt != 0 && c->GetTransform()->ChainChangedAt() <= p.poseCheckedAt) continue;
        Pose now = ColliderPose(c);
        // Every way on below ends with lastPose = now.
        p.poseCheckedAt = Transform::ChangeCounter();
        if (now == p.lastPose) continue;
        // A jump farther than anything moves in one step is a teleport (a level root placed along
        // the table): the collider is put there without sweeping, so it pushes nothing on its way.
        const bool teleport = (now.position - p.lastPose.position).SqrMagnitude() > TeleportDistance * TeleportDistance;
        if (teleport) {
            p.object->setWorldTransform(now.ToBt());
            p.object->setInterpolationWorldTransform(now.ToBt());
            // Static objects' bounds are not refreshed by the step: move them here.
            _world->updateSingleAabb(p.object.get());
            _contactsStale = true;
            ++_queryEpoch;
            p.lastPose = now;
            WakePartners(c);
            continue;
        }
        if (p.kind == PhysicsProxy::EKind::Static && !p.promoted) {
            // A static collider that game code moves becomes kinematic for good.
            p.promoted = true;
            RemoveProxy(p);
            btRigidBody& o = *p.object;
            o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT);
            o.forceActivationState(DISABLE_DEACTIVATION);
            AddProxy(p);
            WakePartners(c);
        }
        p.object->setWorldTransform(now.ToBt());
        p.lastPose = now;
        _aabbsStale = true;
        ++_queryEpoch;
    }
}

uint64_t PhysicsWorld::QueryEpoch() {
    SyncForQuery();
    return _queryEpoch;
}

void PhysicsWorld::SyncForQuery() {
    SyncFromScene();
    if (_aabbsStale) {
        _world->updateAabbs();
        _aabbsStale = false;
    }
}

void PhysicsWorld::PrepareSleep(float dt) {
    for (RigidBody* b : _bodies) {
        if (!b->_proxy->inWorld || b->_isKinematic) continue;
        btRigidBody& rb = b->Bt();
        if (rb.getActivationState() == ISLAND_SLEEPING) continue;
        btVector3 v = rb.getLinearVelocity();
        btVector3 w = rb.getWorldTransform().getBasis().transpose() * rb.getAngularVelocity();
        btVector3 inertia = rb.getLocalInertia();
        btScalar rotational = inertia.x() * w.x() * w.x() + inertia.y() * w.y() * w.y() + inertia.z() * w.z() * w.z();
        btScalar energy = 0.5f * (v.length2() + rotational / b->_mass);
        if (energy < b->_sleepThreshold) {
            b->_lowEnergyTime += dt;
            rb.setSleepingThresholds(BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            rb.setDeactivationTime(b->_lowEnergyTime >= SleepDelay ? BT_LARGE_FLOAT : 0);
        } else {
            b->_lowEnergyTime = 0;
            rb.setSleepingThresholds(0, 0);
        }
    }
}

namespace {
bool s_stepTimingOn = false;
PhysicsWorld::StepTiming s_stepTiming;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

void PhysicsWorld::SetStepTiming(bool on) { s_stepTimingOn = on; }

PhysicsWorld::StepTiming PhysicsWorld::StepTimingTotals() { return s_stepTiming; }

void PhysicsWorld::Step(float dt) {
    if (dt <= 0.0f) return;
    _lastDt = dt;
    SyncFromScene();
    for (RigidBody* b : _bodies) {
        if (!b->_proxy->inWorld) continue;
        btRigidBody& rb = b->Bt();
        b->_preStepVelocity = b->Velocity();
        b->_proxy->asleepAtStep = !rb.isActive();
        if (b->_isKinematic || !rb.isActive()) continue;
        // An awake body may move in this step; sleeping ones and static objects stay put.
        ++_queryEpoch;
        rb.setLinearVelocity(rb.getLinearVelocity() * (1.0f / (1.0f + b->_drag * dt)));
        rb.setAngularVelocity(rb.getAngularVelocity() * (1.0f / (1.0f + b->_angularDrag * dt)));
    }
    _stepping = true;
    if (s_stepTimingOn) {
        const double before = ThreadCpuSeconds();
        _world->stepSimulation(dt, 0, dt);
        s_stepTiming.cpuSeconds += ThreadCpuSeconds() - before;
        ++s_stepTiming.steps;
    } else {
        _world->stepSimulation(dt, 0, dt);
    }
    _stepping = false;
    _aabbsStale = true;
    WriteBack();
    GatherContacts();
}

void PhysicsWorld::WriteBack() {
    for (RigidBody* b : _bodies) {
        if (!b->_proxy->inWorld || b->_isKinematic || !b->Bt().isActive()) continue;
        Transform* t = b->GetTransform();
        Pose pose = Pose::FromBt(b->ObjectFrame());
        t->SetRotation(pose.rotation);
        t->SetPosition(pose.position);
        b->_lastPose = TransformPose(t);
        b->_poseCheckedAt = Transform::ChangeCounter();
    }
}

}  // namespace engine
