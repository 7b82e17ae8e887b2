// A full engine frame against the bare Bullet step of the same world, side by side in one run, so
// that machine noise cancels in the ratio; and a scheduler tick with 100 pending entries.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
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
// w × 1/(1 + drag·dt)) is Bullet's angular damping of the same per-step factor. The engine's sleep
// rule (mass-normalised kinetic energy under 0.005 for 0.4 s) is approximated by Bullet's own:
// speeds under those of that energy, for 0.4 s.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
}
constexpr float Dt = 0.02f;
constexpr float EngineAngularDrag = 0.05f;
constexpr float EngineSleepEnergy = 0.005f;
constexpr float EngineSleepDelay = 0.4f;

// The timed loops run for hundreds of simulated seconds; left alone the table comes to rest within
// a minute or so and only the idle cost would be measured, at a different time in each world.
// Both worlds give the ball the same kick every few seconds (pieces that left the table are put
// back at their start first), so each loop sees a ball rolling and bouncing, pins knocked over now
// and then and asleep again. The warm-up lets both settle from the start first.
constexpr int WarmUpSteps = 250;  // 5 s
constexpr int KickEvery = 150;    // 3 s
// Every step benchmark runs the same simulated span (500 s after the warm-up), so the engine and
// the bare world are compared over the same kicks rather than over windows of different length.
constexpr int TimedSteps = 25000;
btVector3 Kick(int n) {
    static const btVector3 kicks[] = {{7, 0, 11}, {-9, 0, -6}, {-5, 0, 12}, {10, 0, -4}};
    return kicks[n % 4];
}

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* ball = nullptr;
    btScalar savedDeactivationTime = gDeactivationTime;
    BareWorld() {
        gDeactivationTime = EngineSleepDelay;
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
            info.m_linearSleepingThreshold = std::sqrt(2 * EngineSleepEnergy);
            if (p.mass > 0) {
                btScalar inertiaPerMass = std::max({inertia.x(), inertia.y(), inertia.z()}) / p.mass;
                info.m_angularSleepingThreshold = std::sqrt(2 * EngineSleepEnergy / inertiaPerMass);
            }
            auto body = std::make_unique<btRigidBody>(info);
            if (p.kind == Piece::Ball) {
                body->setLinearVelocity(BallVelocity);
                ball = body.get();
            }
            world.addRigidBody(body.get());
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
        }
    }
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        gDeactivationTime = savedDeactivationTime;
    }
    void Step(int n) {
        if (n % KickEvery == 0) {
            std::vector<Piece> layout = Layout();
            for (size_t i = 0; i < bodies.size(); ++i) {
                btRigidBody& b = *bodies[i];
                if (b.getWorldTransform().getOrigin().y() > -2) continue;
                btTransform start(btQuaternion::getIdentity(), layout[i].centre);
                b.setWorldTransform(start);
                b.setInterpolationWorldTransform(start);
                b.setLinearVelocity({0, 0, 0});
                b.setAngularVelocity({0, 0, 0});
                b.activate(true);
            }
            ball->activate(true);
            ball->setLinearVelocity(Kick(n / KickEvery));
        }
        world.stepSimulation(Dt, 0, Dt);
    }
};

// The engine's table; `bodies` in layout order, null for the static pieces.
std::vector<engine::RigidBody*> BuildEngineScene(engine::Scene& scene) {
    std::vector<engine::RigidBody*> bodies;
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
            bodies.push_back(nullptr);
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
        bodies.push_back(rb);
    }
    return bodies;
}

// What BareWorld::Step does before step n, on the engine's table.
void KickEngineTable(const std::vector<engine::RigidBody*>& bodies, int n) {
    if (n % KickEvery != 0) return;
    std::vector<Piece> layout = Layout();
    engine::RigidBody* ball = nullptr;
    for (size_t i = 0; i < bodies.size(); ++i) {
        engine::RigidBody* b = bodies[i];
        if (!b) continue;
        if (layout[i].kind == Piece::Ball) ball = b;
        if (b->Position().y > -2) continue;
        b->SetRotation(engine::Quaternion{});
        b->SetPosition({layout[i].centre.x(), layout[i].centre.y(), layout[i].centre.z()});
        b->SetVelocity({});
        b->SetAngularVelocity({});
        b->WakeUp();
    }
    btVector3 v = Kick(n / KickEvery);
    ball->SetVelocity({v.x(), v.y(), v.z()});
}

// One frame of the engine that runs exactly one fixed step: hooks, sync, the Bullet step,
// contact and trigger dispatch, end of frame.
void BM_EngineFrameOneFixedStep(benchmark::State& state) {
    engine::Scene scene;
    scene.MakeActive();
    std::vector<engine::RigidBody*> table = BuildEngineScene(scene);
    int n = 1;
    for (; n < WarmUpSteps; ++n) {
        KickEngineTable(table, n);
        scene.Step(0.02);
        scene.EndFrame();
    }
    for (auto _ : state) {
        KickEngineTable(table, n++);
        scene.Step(0.02);
        scene.EndFrame();
    }
}
BENCHMARK(BM_EngineFrameOneFixedStep)->Iterations(TimedSteps);

// The physics part of that frame alone (sync, Bullet step, write-back, contacts, dispatch), to
// tell the physics layer's overhead from the scene's.
void BM_EnginePhysicsStep(benchmark::State& state) {
    engine::Scene scene;
    scene.MakeActive();
    std::vector<engine::RigidBody*> table = BuildEngineScene(scene);
    int n = 1;
    for (; n < WarmUpSteps; ++n) {
        KickEngineTable(table, n);
        scene.Step(0.02);
        scene.EndFrame();
    }
    engine::PhysicsWorld& physics = scene.Physics();
    for (auto _ : state) {
        KickEngineTable(table, n++);
        physics.Step(Dt);
        physics.DispatchEvents();
    }
}
BENCHMARK(BM_EnginePhysicsStep)->Iterations(TimedSteps);

// The same world stepped by Bullet alone.
void BM_BareBulletStep(benchmark::State& state) {
    BareWorld w;
    int n = 1;
    for (; n < WarmUpSteps; ++n) w.Step(n);
    for (auto _ : state) w.Step(n++);
}
BENCHMARK(BM_BareBulletStep)->Iterations(TimedSteps);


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
