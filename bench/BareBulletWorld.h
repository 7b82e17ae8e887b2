#pragma once
// The baseline of the engine's physics: a bare Bullet world rebuilt from the Bullet objects of an
// engine world at one moment (same shapes, shared with the engine's colliders, same order, poses,
// velocities, masses, materials and flags), stepped the way PhysicsWorld steps: its drag
// (v × 1/(1 + drag·dt) before the step), its sleep rule (mass-normalised kinetic energy under the
// body's threshold for PhysicsWorld::SleepDelay, then Bullet's island deactivation), its pair rules
// (layer matrix, never within one body, solid pairs need a dynamic body, trigger pairs some body)
// and one Bullet step. Triggers that follow a body are moved with it. What it leaves out is what
// the engine adds around Bullet: scene sync, write-back, contact gathering and callbacks.
//
// The engine world must stay alive and unstepped while this world exists (the shapes are shared).
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"

namespace bench {

class BareBulletWorld {
public:
    // What the pair filter and the step need to know of an object.
    struct Item {
        btRigidBody* object = nullptr;
        const engine::RigidBody* owner = nullptr;
        int layer = 0;
        bool trigger = false;
        bool dynamic = false;
        float drag = 0, angularDrag = 0, sleepThreshold = 0, mass = 0;
        float lowEnergyTime = 0;
        btRigidBody* follows = nullptr;  // a trigger's body
        btTransform offset = btTransform::getIdentity();  // the trigger's pose relative to that body
    };

    explicit BareBulletWorld(engine::PhysicsWorld& source) {
        _world.setGravity(btVector3(source.Gravity().x, source.Gravity().y, source.Gravity().z));
        _world.setForceUpdateAllAabbs(false);
        _broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&_filter);
        std::vector<engine::PhysicsWorld::BulletObjectView> views = source.BulletObjects();
        _items.reserve(views.size());  // the objects' user pointers point into it
        std::unordered_map<const engine::RigidBody*, btRigidBody*> bodyObjects;
        for (const auto& v : views) {
            const btRigidBody& src = *v.object;
            btScalar mass = src.getInvMass() > 0 ? 1 / src.getInvMass() : 0;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, const_cast<btCollisionShape*>(src.getCollisionShape()),
                                                          src.getLocalInertia());
            auto o = std::make_unique<btRigidBody>(info);
            o->setCollisionFlags(src.getCollisionFlags());
            o->setFlags(src.getFlags());
            o->setWorldTransform(src.getWorldTransform());
            o->setInterpolationWorldTransform(src.getInterpolationWorldTransform());
            o->setLinearVelocity(src.getLinearVelocity());
            o->setAngularVelocity(src.getAngularVelocity());
            o->setInterpolationLinearVelocity(src.getInterpolationLinearVelocity());
            o->setInterpolationAngularVelocity(src.getInterpolationAngularVelocity());
            o->setRestitution(src.getRestitution());
            o->setFriction(src.getFriction());
            o->setRollingFriction(src.getRollingFriction());
            o->setSpinningFriction(src.getSpinningFriction());
            o->setDamping(src.getLinearDamping(), src.getAngularDamping());
            o->setSleepingThresholds(src.getLinearSleepingThreshold(), src.getAngularSleepingThreshold());
            o->setLinearFactor(src.getLinearFactor());
            o->setAngularFactor(src.getAngularFactor());
            o->setGravity(src.getGravity());
            o->setContactProcessingThreshold(src.getContactProcessingThreshold());
            o->updateInertiaTensor();
            o->forceActivationState(src.getActivationState());
            o->setDeactivationTime(src.getDeactivationTime());

            Item item;
            item.object = o.get();
            item.owner = v.body;
            item.layer = v.layer;
            item.trigger = v.trigger;
            item.dynamic = v.dynamic;
            if (v.body) {
                item.drag = v.body->Drag();
                item.angularDrag = v.body->AngularDrag();
                item.sleepThreshold = v.body->SleepThreshold();
                item.mass = v.body->Mass();
                item.lowEnergyTime = v.lowEnergyTime;
            }
            if (v.body && !v.trigger) bodyObjects[v.body] = o.get();
            _items.push_back(item);
            _objects.push_back(std::move(o));
        }
        for (size_t i = 0; i < _items.size(); ++i) {
            Item& item = _items[i];
            if (item.trigger && item.owner && bodyObjects.count(item.owner)) {
                item.follows = bodyObjects[item.owner];
                item.offset = item.follows->getWorldTransform().inverse() * item.object->getWorldTransform();
            }
            item.object->setUserPointer(&item);
            _world.addRigidBody(item.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            if (item.owner && !item.trigger) _byBody[item.owner] = &item;
        }
    }
    ~BareBulletWorld() {
        for (auto& o : _objects) _world.removeRigidBody(o.get());
    }
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    void Step(float dt) {
        for (Item& i : _items) {
            if (i.follows) {
                i.object->setWorldTransform(i.follows->getWorldTransform() * i.offset);
                continue;
            }
            if (!i.dynamic || !i.object->isActive()) continue;
            i.object->setLinearVelocity(i.object->getLinearVelocity() * (1.0f / (1.0f + i.drag * dt)));
            i.object->setAngularVelocity(i.object->getAngularVelocity() * (1.0f / (1.0f + i.angularDrag * dt)));
        }
        _world.stepSimulation(dt, 0, dt);
    }

    // The object of an engine body (null if none).
    Item* Of(const engine::RigidBody* body) {
        auto it = _byBody.find(body);
        return it == _byBody.end() ? nullptr : it->second;
    }
    int ActiveBodies() const {
        int n = 0;
        for (const Item& i : _items) n += i.dynamic && i.object->isActive() ? 1 : 0;
        return n;
    }
    // Touching manifolds, counted as the engine counts touching collider pairs of single shapes:
    // a point within 2 mm or one the solver pushed apart.
    int TouchingPairs() const {
        int n = 0;
        for (int m = 0; m < _dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* pm = _dispatcher.getManifoldByIndexInternal(m);
            for (int p = 0; p < pm->getNumContacts(); ++p)
                if (pm->getContactPoint(p).getDistance() <= 0.002f || pm->getContactPoint(p).getAppliedImpulse() > 0) {
                    ++n;
                    break;
                }
        }
        return n;
    }
    btDiscreteDynamicsWorld& World() { return _world; }

private:
    // PhysicsWorld's sleep rule, run where Bullet decides which bodies sleep.
    class Dynamics : public btDiscreteDynamicsWorld {
    public:
        Dynamics(BareBulletWorld* owner, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                 btCollisionConfiguration* c)
            : btDiscreteDynamicsWorld(d, b, s, c), _owner(owner) {}

    protected:
        void updateActivationState(btScalar dt) override {
            for (Item& i : _owner->_items) {
                if (!i.dynamic) continue;
                btRigidBody& rb = *i.object;
                if (rb.getActivationState() == ISLAND_SLEEPING) continue;
                btVector3 v = rb.getLinearVelocity();
                btVector3 w = rb.getWorldTransform().getBasis().transpose() * rb.getAngularVelocity();
                btVector3 inertia = rb.getLocalInertia();
                btScalar rotational = inertia.x() * w.x() * w.x() + inertia.y() * w.y() * w.y() + inertia.z() * w.z() * w.z();
                btScalar energy = 0.5f * (v.length2() + rotational / i.mass);
                if (energy < i.sleepThreshold) {
                    i.lowEnergyTime += dt;
                    rb.setSleepingThresholds(BT_LARGE_FLOAT, BT_LARGE_FLOAT);
                    rb.setDeactivationTime(i.lowEnergyTime >= engine::PhysicsWorld::SleepDelay ? BT_LARGE_FLOAT : 0);
                } else {
                    i.lowEnergyTime = 0;
                    rb.setSleepingThresholds(0, 0);
                }
            }
            btDiscreteDynamicsWorld::updateActivationState(dt);
        }

    private:
        BareBulletWorld* _owner;
    };
    // PhysicsWorld's pair rules on the copied objects.
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const Item* a = static_cast<const Item*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
            const Item* b = static_cast<const Item*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
            if (!a || !b) return true;
            if (a->owner && a->owner == b->owner) return false;
            if (!engine::Layers::Collides(a->layer, b->layer)) return false;
            if (a->trigger || b->trigger) return a->owner || b->owner;
            return a->dynamic || b->dynamic;
        }
    };

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    Dynamics _world{this, &_dispatcher, &_broadphase, &_solver, &_config};
    Filter _filter;
    std::vector<std::unique_ptr<btRigidBody>> _objects;
    std::vector<Item> _items;
    std::unordered_map<const engine::RigidBody*, Item*> _byBody;
};

}  // namespace bench
