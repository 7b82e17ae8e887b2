// Contact gathering and callback dispatch of PhysicsWorld.
#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "detail/physics/PhysicsWorldInternal.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
// Solid colliders count as touching within this distance (units), or whenever the solver pushed
// them apart in the step: Bullet resolves contacts a little before the surfaces meet.
constexpr float TouchDistance = 0.002f;

bool Touching(const btManifoldPoint& pt, bool trigger) {
    float d = pt.getDistance();
    return trigger ? d <= 0.0f : (d <= TouchDistance || pt.getAppliedImpulse() > 0.0f);
}
}  // namespace

Vector3 PhysicsWorld::BodyVelocity(const RigidBody* b) { return b ? b->Velocity() : Vector3{}; }

void PhysicsWorld::GatherContacts() {
    // Touching points of this step, grouped by collider pair below. The buffers are kept between
    // steps, and the pair map only changes when a pair starts or stops touching.
    //
    // A manifold between two quiet objects (PhysicsProxy::QuietInStep: asleep or static through
    // the whole step) is exactly as the last gathering read it, and so is every touching pair
    // between them: such manifolds are not read, and their pairs are held as they were. No event
    // comes of a held pair (it is neither new nor a trigger pair), so the events are those of
    // reading everything. After anything that may have taken manifolds away or left a pair
    // naming a dead object (_contactsStale), everything is read once.
    const bool holdQuiet = !_contactsStale && !_readEveryManifold;
    _contactsStale = false;
    _touches.clear();
    int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;  // bounds overlap only (most manifolds): nothing to read
        const PhysicsProxy* p0 = ProxyOf(m->getBody0());
        const PhysicsProxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1) continue;
        if (holdQuiet && p0->QuietInStep() && p1->QuietInStep()) continue;
        bool trigger = p0->kind == PhysicsProxy::EKind::Trigger || p1->kind == PhysicsProxy::EKind::Trigger;
        // Without a compound on either side every point names the same collider pair: one entry.
        bool single = (p0->kind != PhysicsProxy::EKind::Body || p0->body->_colliders.size() <= 1) &&
                      (p1->kind != PhysicsProxy::EKind::Body || p1->body->_colliders.size() <= 1);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (!Touching(pt, trigger)) continue;
            Collider* c0 = ColliderOf(p0, pt.m_index0);
            Collider* c1 = ColliderOf(p1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool swap = c0->_serial > c1->_serial;
            Touch t;
            t.order = static_cast<uint32_t>(_touches.size());
            t.key = {std::min(c0->_serial, c1->_serial), std::max(c0->_serial, c1->_serial)};
            t.trigger = trigger;
            t.a = swap ? c1 : c0;
            t.b = swap ? c0 : c1;
            t.objectA = swap ? p1 : p0;
            t.objectB = swap ? p0 : p1;
            t.manifold = m;
            t.point = single ? -1 : j;
            t.swap = swap;
            _touches.push_back(t);
            if (single) break;
        }
        // Overlap points are never solved, so Bullet keeps them after the shapes have parted
        // (until the broadphase drops the pair); a trigger manifold holds only this step's points.
        if (trigger) m->clearManifold();
    }
    // Points of one pair keep their manifold order (stable by index, without a temporary buffer).
    std::sort(_touches.begin(), _touches.end(),
              [](const Touch& x, const Touch& y) { return x.key < y.key || (x.key == y.key && x.order < y.order); });

    // One merge of the sorted pair list with the step's touches: pairs that stopped touching are
    // exits (queued now, in pair order), pairs still touching keep their state, new ones are added.
    // A pair without a touch between two quiet objects is held: its manifold was not read.
    _nextPairs.clear();
    _groups.clear();
    auto dropOrHold = [this, holdQuiet](Pair& old) {
        if (holdQuiet && old.state.objectA->QuietInStep() && old.state.objectB->QuietInStep())
            _nextPairs.push_back(std::move(old));
        else
            QueueExit(old.state);
    };
    size_t p = 0;
    for (size_t g = 0; g < _touches.size();) {
        const Touch& first = _touches[g];
        size_t end = g;
        while (end < _touches.size() && _touches[end].key == first.key) ++end;
        while (p < _pairs.size() && _pairs[p].key < first.key) dropOrHold(_pairs[p++]);
        const bool isNew = p == _pairs.size() || _pairs[p].key != first.key;
        if (isNew) _nextPairs.push_back({first.key, PairState{first.trigger, first.a, first.b}});
        else _nextPairs.push_back(std::move(_pairs[p++]));
        PairState& state = _nextPairs.back().state;
        state.trigger = first.trigger;
        state.objectA = first.objectA;
        state.objectB = first.objectB;
        _groups.push_back({g, end, isNew});
        g = end;
    }
    while (p < _pairs.size()) dropOrHold(_pairs[p++]);
    std::swap(_pairs, _nextPairs);

    // Then the pairs that started touching, and the trigger overlaps that go on, in pair order.
    for (const TouchGroup& group : _groups) {
        const Touch& first = _touches[group.begin];
        const size_t g = group.begin, end = group.end;
        const bool isNew = group.isNew;
        if (isNew || first.trigger) {
            Collider* a = first.a;
            Collider* b = first.b;
            PendingEvent e;
            e.a = a;
            e.b = b;
            e.bodyA = a->_body;
            e.bodyB = b->_body;
            e.velocityA = BodyVelocity(a->_body);
            e.velocityB = BodyVelocity(b->_body);
            Vector3 preA = a->_body ? a->_body->_preStepVelocity : Vector3{};
            Vector3 preB = b->_body ? b->_body->_preStepVelocity : Vector3{};
            e.relativeVelocityA = preA - preB;
            if (first.trigger) {
                if (isNew) {
                    e.type = EEvent::TriggerEnter;
                    _events.push_back(e);
                }
                e.type = EEvent::TriggerStay;
                _events.push_back(std::move(e));
            } else {
                e.type = EEvent::CollisionEnter;
                for (size_t k = g; k < end; ++k) {
                    const Touch& t = _touches[k];
                    int from = t.point < 0 ? 0 : t.point;
                    int to = t.point < 0 ? t.manifold->getNumContacts() : t.point + 1;
                    for (int j = from; j < to; ++j) {
                        const btManifoldPoint& pt = t.manifold->getContactPoint(j);
                        if (!Touching(pt, false)) continue;
                        // Bullet's normal points from body 1 towards body 0.
                        btVector3 normal = t.swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                        e.contacts.push_back({FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                              FromBt(normal), pt.getDistance()});
                    }
                }
                _events.push_back(std::move(e));
            }
        }
    }
}

void PhysicsWorld::QueueExit(const PairState& p) {
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    PendingEvent e;
    e.type = p.trigger ? EEvent::TriggerExit : EEvent::CollisionExit;
    e.a = a;
    e.b = b;
    if (a) e.bodyA = a->_body;
    if (b) e.bodyB = b->_body;
    e.velocityA = BodyVelocity(e.bodyA.Get());
    e.velocityB = BodyVelocity(e.bodyB.Get());
    _events.push_back(std::move(e));
}

void PhysicsWorld::WakePartners(const Collider* c) {
    for (auto& [key, st] : _pairs) {
        if (key.lo != c->_serial && key.hi != c->_serial) continue;
        Collider* other = key.lo == c->_serial ? st.b.Get() : st.a.Get();
        if (other && other->_body) other->_body->WakeUp();
    }
}

void PhysicsWorld::DispatchEvents() {
    std::vector<PendingEvent> events = std::move(_events);
    _events.clear();
    for (const PendingEvent& e : events) {
        Deliver(e, true);
        Deliver(e, false);
    }
}

void PhysicsWorld::Deliver(const PendingEvent& e, bool toA) {
    Collider* self = toA ? e.a.Get() : e.b.Get();
    Collider* other = toA ? e.b.Get() : e.a.Get();
    if (!self || !other) return;  // a destroyed side hears nothing and is not reported
    SceneObject* selfObject = self->GetGameObject();
    RigidBody* selfBody = (toA ? e.bodyA : e.bodyB).Get();

    std::vector<Ref<Component>> receivers;
    for (const auto& c : selfObject->Components()) receivers.emplace_back(c.get());
    if (selfBody && selfBody->GetGameObject() != selfObject)
        for (const auto& c : selfBody->GetGameObject()->Components()) receivers.emplace_back(c.get());

    Collision collision;
    bool isCollision = e.type == EEvent::CollisionEnter || e.type == EEvent::CollisionExit;
    if (isCollision) {
        collision.gameObject = other->GetGameObject();
        collision.collider = other;
        collision.rigidbody = (toA ? e.bodyB : e.bodyA).Get();
        collision.otherVelocity = toA ? e.velocityB : e.velocityA;
        if (e.type == EEvent::CollisionEnter) {
            collision.relativeVelocity = toA ? e.relativeVelocityA : -e.relativeVelocityA;
            collision.contacts = e.contacts;
            if (!toA)
                for (ContactPoint& cp : collision.contacts) cp.normal = -cp.normal;
        } else {
            collision.relativeVelocity = collision.otherVelocity;
        }
    }

    // A hook may destroy the other side; the rest of this object's components still hear about
    // it (its memory lasts until the end of the frame), later events do not.
    for (const Ref<Component>& r : receivers) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        switch (e.type) {
            case EEvent::CollisionEnter:
                _scene->SafeCall(c, "OnCollisionEnter", [c, &collision] { c->OnCollisionEnter(collision); });
                break;
            case EEvent::CollisionExit:
                _scene->SafeCall(c, "OnCollisionExit", [c, &collision] { c->OnCollisionExit(collision); });
                break;
            case EEvent::TriggerEnter:
                _scene->SafeCall(c, "OnTriggerEnter", [c, other] { c->OnTriggerEnter(other); });
                break;
            case EEvent::TriggerStay:
                _scene->SafeCall(c, "OnTriggerStay", [c, other] { c->OnTriggerStay(other); });
                break;
            case EEvent::TriggerExit:
                _scene->SafeCall(c, "OnTriggerExit", [c, other] { c->OnTriggerExit(other); });
                break;
        }
    }
}

}  // namespace engine
