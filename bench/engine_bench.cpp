// A full engine frame against the bare Bullet step of the same world, side by side in one run, so
// that machine noise cancels in the ratio; and a scheduler tick with 100 pending entries.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/Scheduler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

namespace {

struct Piece {
    enum EKind { Box, Pin, Ball } kind;
    btVector3 centre;
    btVector3 half;  // box half extents; pin: radius, half height
    float mass;
};

// A level-sized table: a floor, four fence walls, a dozen pins and a ball bouncing around.
std::vector<Piece> Layout() {
    std::vector<Piece> p = {
        {Piece::Box, {0, -1.0f, 0}, {7.5f, 0.5f, 13}, 0},   {Piece::Box, {-7, 0, 0}, {0.5f, 0.5f, 13}, 0},
        {Piece::Box, {7, 0, 0}, {0.5f, 0.5f, 13}, 0},       {Piece::Box, {0, 0, 12.5f}, {6.5f, 0.5f, 0.5f}, 0},
        {Piece::Box, {0, 0, -12.5f}, {6.5f, 0.5f, 0.5f}, 0}, {Piece::Ball, {0, 0, -9}, {0.5f, 0, 0}, 1},
    };
    for (int i = 0; i < 12; ++i)
        p.push_back({Piece::Pin, {-4.5f + 3.0f * (i % 4), 0.1f, 2.0f + 3.0f * (i / 4)}, {0.35f, 0.6f, 0}, 1});
    return p;
}
const btVector3 BallVelocity(7, 0, 11);

// A behaviour of the kind every level piece has: reads its body in the fixed step and each frame.
struct PieceBehaviour : engine::Behaviour {
    engine::RigidBody* body = nullptr;
    float speed = 0;
    void Awake() override { body = GetComponent<engine::RigidBody>(); }
    void FixedUpdate() override {
        if (body) speed = body->Velocity().Magnitude();
    }
    void Update() override {
        if (body && body->Position().y < -10.0f) speed = 0;
    }
};

// What PhysicsWorld builds for the scene below, without the engine: the same shapes (margins as
// ShapeScale::FitMargin gives them: 0.04 for all of these), materials (averaged), gravity, world
// settings and step call. The engine's default angular drag (0.05, applied as
// w × 1/(1 + drag·dt)) is Bullet's angular damping of the same per-step factor; bodies sleep by
// Bullet's default rule.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
}
constexpr float Dt = 0.02f;
constexpr float EngineAngularDrag = 0.05f;

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    BareWorld() {
        world.setGravity({0, -9.81f, 0});
        world.setForceUpdateAllAabbs(false);
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        gCalculateCombinedFrictionCallback = &AverageFriction;
        float angularDamping = 1.0f - std::pow(1.0f / (1.0f + EngineAngularDrag * Dt), 1.0f / Dt);
        for (const Piece& p : Layout()) {
            std::unique_ptr<btCollisionShape> shape;
            if (p.kind == Piece::Box) shape = std::make_unique<btBoxShape>(p.half);
            if (p.kind == Piece::Ball) shape = std::make_unique<btSphereShape>(p.half.x());
            if (p.kind == Piece::Pin) shape = std::make_unique<btCylinderShape>(btVector3(p.half.x(), p.half.y(), p.half.x()));
            btVector3 inertia(0, 0, 0);
            if (p.mass > 0) shape->calculateLocalInertia(p.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(p.mass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), p.centre);
            info.m_restitution = p.kind == Piece::Pin ? 0.2f : 0.9f;
            info.m_friction = 0.3f;
            info.m_linearDamping = 0;
            info.m_angularDamping = p.mass > 0 ? angularDamping : 0;
            auto body = std::make_unique<btRigidBody>(info);
            if (p.kind == Piece::Ball) body->setLinearVelocity(BallVelocity);
            world.addRigidBody(body.get());
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
        }
    }
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

void BuildEngineScene(engine::Scene& scene) {
    for (const Piece& p : Layout()) {
        engine::SceneObject* o = scene.CreateObject("Piece");
        o->GetTransform()->SetPosition({p.centre.x(), p.centre.y(), p.centre.z()});
        engine::PhysicsMaterial m;
        m.bounciness = p.kind == Piece::Pin ? 0.2f : 0.9f;
        m.friction = 0.3f;
        if (p.kind == Piece::Box) {
            auto* c = o->AddComponent<engine::BoxCollider>();
            c->SetSize({p.half.x() * 2, p.half.y() * 2, p.half.z() * 2});
            c->SetMaterial(m);
            continue;
        }
        auto* rb = o->AddComponent<engine::RigidBody>();
        rb->SetMass(p.mass);
        if (p.kind == Piece::Ball) {
            auto* c = o->AddComponent<engine::SphereCollider>();
            c->SetRadius(p.half.x());
            c->SetMaterial(m);
        } else {
            auto* c = o->AddComponent<engine::CylinderCollider>();
            c->SetRadius(p.half.x());
            c->SetHeight(p.half.y() * 2);
            c->SetMaterial(m);
        }
        o->AddComponent<PieceBehaviour>();
        if (p.kind == Piece::Ball) rb->SetVelocity({BallVelocity.x(), BallVelocity.y(), BallVelocity.z()});
    }
}

// One frame of the engine that runs exactly one fixed step: hooks, sync, the Bullet step,
// contact and trigger dispatch, end of frame.
void BM_EngineFrameOneFixedStep(benchmark::State& state) {
    engine::Scene scene;
    scene.MakeActive();
    BuildEngineScene(scene);
    for (int i = 0; i < 10; ++i) {
        scene.Step(0.02);
        scene.EndFrame();
    }
    for (auto _ : state) {
        scene.Step(0.02);
        scene.EndFrame();
    }
}
BENCHMARK(BM_EngineFrameOneFixedStep);

// The physics part of that frame alone (sync, Bullet step, write-back, contacts, dispatch), to
// tell the physics layer's overhead from the scene's.
void BM_EnginePhysicsStep(benchmark::State& state) {
    engine::Scene scene;
    scene.MakeActive();
    BuildEngineScene(scene);
    for (int i = 0; i < 10; ++i) {
        scene.Step(0.02);
        scene.EndFrame();
    }
    engine::PhysicsWorld& physics = scene.Physics();
    for (auto _ : state) {
        physics.Step(Dt);
        physics.DispatchEvents();
    }
}
BENCHMARK(BM_EnginePhysicsStep);

// The same world stepped by Bullet alone.
void BM_BareBulletStep(benchmark::State& state) {
    BareWorld w;
    for (int i = 0; i < 10; ++i) w.world.stepSimulation(Dt, 0, Dt);
    for (auto _ : state) w.world.stepSimulation(Dt, 0, Dt);
}
BENCHMARK(BM_BareBulletStep);

struct Tick {
    void Fire() {}
};

// A scheduler tick walking 100 pending entries (50 frame entries and 50 timers, none due).
void BM_SchedulerTick100Pending(benchmark::State& state) {
    Scheduler scheduler;
    float now = 0.0f;
    scheduler.SetTimeSource([&now] { return now; });
    std::vector<Tick> owners(100);
    for (int i = 0; i < 50; ++i) scheduler.AddFrame(1000000, false, Scheduler::OnScheduler(&owners[i], &Tick::Fire));
    for (int i = 50; i < 100; ++i) scheduler.AddTimer(1e9f, false, Scheduler::OnScheduler(&owners[i], &Tick::Fire));
    for (auto _ : state) scheduler.Update();
}
BENCHMARK(BM_SchedulerTick100Pending);

}  // namespace
