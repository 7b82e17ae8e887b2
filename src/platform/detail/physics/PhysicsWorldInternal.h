#pragma once
// Bullet types behind PhysicsWorld; internal to the physics layer.
#include <btBulletDynamicsCommon.h>

#include "detail/physics/PhysicsProxy.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

inline PhysicsProxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

// Runs the world's sleep rule just before Bullet decides which bodies sleep.
class PhysicsWorld::DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(PhysicsWorld* owner, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                  btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), _owner(owner) {}

protected:
    void updateActivationState(btScalar timeStep) override {
        _owner->PrepareSleep(timeStep);
        btDiscreteDynamicsWorld::updateActivationState(timeStep);
    }

private:
    PhysicsWorld* _owner;
};

// Broadphase pair filter: layers, bodies and triggers (see PhysicsWorld::ShouldPair).
class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsProxy* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsProxy* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b)
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        return ShouldPair(*a, *b);
    }
};

}  // namespace engine
