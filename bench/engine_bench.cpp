// A full engine frame against the bare Bullet step of the same world, side by side in one run, so
// that machine noise cancels in the ratio; and a scheduler tick with 100 pending entries.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BareBulletWorld.h"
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

constexpr float Dt = 0.02f;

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

// One engine frame of step `n`: the kick due then, one fixed step, the end of the frame.
void EngineFrame(engine::Scene& scene, const std::vector<engine::RigidBody*>& table, int n) {
    KickEngineTable(table, n);
    scene.Step(0.02);
    scene.EndFrame();
}

// What the engine counts as its work at the end of a run: bodies awake and touching pairs.
struct Work {
    int activeBodies = 0, touchingPairs = 0;
};
Work EngineWork(engine::PhysicsWorld& physics) {
    Work w;
    for (const auto& o : physics.BulletObjects()) w.activeBodies += o.dynamic && o.object->isActive() ? 1 : 0;
    w.touchingPairs = static_cast<int>(physics.TouchingPairCount());
    return w;
}

// Reports the work done and fails the benchmark unless both sides ended with the same bodies awake
// and the same touching pairs: a ratio of different work means nothing.
void ReportSameWork(benchmark::State& state, Work engineWork, Work bareWork) {
    state.counters["activeBodies"] = engineWork.activeBodies;
    state.counters["touchingPairs"] = engineWork.touchingPairs;
    if (bareWork.activeBodies != engineWork.activeBodies || bareWork.touchingPairs != engineWork.touchingPairs)
        state.SkipWithError(("bare world ended with other work than the engine's: " + std::to_string(bareWork.activeBodies) +
                             " awake / " + std::to_string(bareWork.touchingPairs) + " touching against " +
                             std::to_string(engineWork.activeBodies) + " / " + std::to_string(engineWork.touchingPairs))
                                .c_str());
}

// A fresh scene holding the benchmark's table, made the active scene.
struct EngineTable {
    engine::Scene scene;
    std::vector<engine::RigidBody*> bodies;
    EngineTable() {
        scene.MakeActive();
        bodies = BuildEngineScene(scene);
    }
};

// Runs `step(n)` for the warm-up steps 1 .. WarmUpSteps - 1; returns the first step to time.
template <class Step>
int WarmUp(Step&& step) {
    int n = 1;
    for (; n < WarmUpSteps; ++n) step(n);
    return n;
}

// One frame of the engine that runs exactly one fixed step: hooks, sync, the Bullet step,
// contact and trigger dispatch, end of frame.
void BM_EngineFrameOneFixedStep(benchmark::State& state) {
    EngineTable t;
    engine::Scene& scene = t.scene;
    const std::vector<engine::RigidBody*>& table = t.bodies;
    int n = WarmUp([&](int m) {
        EngineFrame(scene, table, m);
    });
    for (auto _ : state) {
        EngineFrame(scene, table, n++);
    }
    Work w = EngineWork(scene.Physics());
    state.counters["activeBodies"] = w.activeBodies;
    state.counters["touchingPairs"] = w.touchingPairs;
}
BENCHMARK(BM_EngineFrameOneFixedStep)->Iterations(TimedSteps);

// The physics part of that frame alone (sync, Bullet step, write-back, contacts, dispatch), to
// tell the physics layer's overhead from the scene's.
void BM_EnginePhysicsStep(benchmark::State& state) {
    EngineTable t;
    engine::Scene& scene = t.scene;
    const std::vector<engine::RigidBody*>& table = t.bodies;
    int n = WarmUp([&](int m) {
        EngineFrame(scene, table, m);
    });
    engine::PhysicsWorld& physics = scene.Physics();
    for (auto _ : state) {
        KickEngineTable(table, n++);
        physics.Step(Dt);
        physics.DispatchEvents();
    }
}
BENCHMARK(BM_EnginePhysicsStep)->Iterations(TimedSteps);

// What KickEngineTable does, on the bare copy of the table.
void KickBareTable(bench::BareBulletWorld& bare, const std::vector<engine::RigidBody*>& bodies, int n) {
    if (n % KickEvery != 0) return;
    std::vector<Piece> layout = Layout();
    bench::BareBulletWorld::Item* ball = nullptr;
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i]) continue;
        bench::BareBulletWorld::Item* item = bare.Of(bodies[i]);
        btRigidBody& b = *item->object;
        if (layout[i].kind == Piece::Ball) ball = item;
        if (b.getWorldTransform().getOrigin().y() > -2) continue;
        btTransform start(btQuaternion::getIdentity(), layout[i].centre);
        b.setWorldTransform(start);
        b.setInterpolationWorldTransform(start);
        b.setLinearVelocity({0, 0, 0});
        b.setAngularVelocity({0, 0, 0});
        b.activate(true);
        item->lowEnergyTime = 0;
    }
    ball->object->setLinearVelocity(Kick(n / KickEvery));
    ball->object->activate(true);
    ball->lowEnergyTime = 0;
}

// Step `n` of the bare copy: the kick due then and one Bullet step, as EngineFrame on the engine.
void BareStep(bench::BareBulletWorld& bare, const std::vector<engine::RigidBody*>& table, int n) {
    KickBareTable(bare, table, n);
    bare.Step(Dt);
}

// The same world stepped by Bullet alone: a bare copy of the engine's table taken before its first
// step, stepped with the engine's drag, sleep rule and pair rules and given the same kicks. Then
// the engine's table runs the same steps untimed, and both must end with the same bodies awake and
// the same touching pairs (the copy follows the engine bit for bit), or the ratio would compare
// different work.
void BM_BareBulletStep(benchmark::State& state) {
    EngineTable t;
    engine::Scene& scene = t.scene;
    const std::vector<engine::RigidBody*>& table = t.bodies;
    bench::BareBulletWorld bare(scene.Physics());
    int n = WarmUp([&](int m) {
        BareStep(bare, table, m);
    });
    for (auto _ : state) {
        BareStep(bare, table, n);
        ++n;
    }
    Work bareWork{bare.ActiveBodies(), bare.TouchingPairs()};
    for (int m = 1; m < n; ++m) {
        EngineFrame(scene, table, m);
    }
    Work engineWork = EngineWork(scene.Physics());
    ReportSameWork(state, engineWork, bareWork);
}
BENCHMARK(BM_BareBulletStep)->Iterations(TimedSteps);

// Times two sides interleaved step by step in one loop, each iteration running step `n` of both, so
// that load and clock drift fall on both alike (separate runs swing by 10 % on a shared machine).
// Whichever side runs first in an iteration reads about 6 % slower, whatever it is: two copies of
// the same bare world measured 1.05-1.07 in a fixed order (BM_BareStepVsBareStepInterleaved keeps
// that control). So the order alternates from step to step and each side runs first in half of
// them. Reports `aName`_ns, `bName`_ns and their ratio; the two clock reads per side add the same
// few tens of nanoseconds to each.
template <class StepA, class StepB>
void TimeInterleaved(benchmark::State& state, int& n, StepA&& a, StepB&& b, const std::string& aName, const std::string& bName) {
    using Clock = std::chrono::steady_clock;
    Clock::duration aTime{}, bTime{};
    for (auto _ : state) {
        const bool aFirst = n % 2 == 0;
        Clock::time_point t0 = Clock::now();
        if (aFirst) a(n);
        else b(n);
        Clock::time_point t1 = Clock::now();
        if (aFirst) b(n);
        else a(n);
        Clock::time_point t2 = Clock::now();
        aTime += aFirst ? t1 - t0 : t2 - t1;
        bTime += aFirst ? t2 - t1 : t1 - t0;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        ++n;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters[aName + "_ns"] = std::chrono::duration<double, std::nano>(aTime).count() / steps;
    state.counters[bName + "_ns"] = std::chrono::duration<double, std::nano>(bTime).count() / steps;
    state.counters["ratio"] = std::chrono::duration<double>(aTime).count() / std::chrono::duration<double>(bTime).count();
}

// The two sides above, interleaved: one engine frame and one bare step of the copy per iteration.
// The work is asserted equal at the end, as above.
void BM_EngineFrameVsBareStepInterleaved(benchmark::State& state) {
    EngineTable t;
    engine::Scene& scene = t.scene;
    const std::vector<engine::RigidBody*>& table = t.bodies;
    bench::BareBulletWorld bare(scene.Physics());
    int n = WarmUp([&](int m) {
        EngineFrame(scene, table, m);
        BareStep(bare, table, m);
    });
    TimeInterleaved(
        state, n, [&](int m) { EngineFrame(scene, table, m); }, [&](int m) { BareStep(bare, table, m); }, "engine", "bare");
    Work engineWork = EngineWork(scene.Physics());
    Work bareWork{bare.ActiveBodies(), bare.TouchingPairs()};
    ReportSameWork(state, engineWork, bareWork);
}
BENCHMARK(BM_EngineFrameVsBareStepInterleaved)->Iterations(TimedSteps)->UseManualTime();

// The control of the method: two bare copies of the same table, interleaved as above, must read a
// ratio of 1 (both end with the same work, asserted).
void BM_BareStepVsBareStepInterleaved(benchmark::State& state) {
    EngineTable t;
    engine::Scene& scene = t.scene;
    const std::vector<engine::RigidBody*>& table = t.bodies;
    bench::BareBulletWorld bare(scene.Physics());
    bench::BareBulletWorld copy(scene.Physics());
    int n = WarmUp([&](int m) {
        BareStep(bare, table, m);
        BareStep(copy, table, m);
    });
    TimeInterleaved(
        state, n, [&](int m) { BareStep(bare, table, m); }, [&](int m) { BareStep(copy, table, m); }, "bare", "copy");
    ReportSameWork(state, {bare.ActiveBodies(), bare.TouchingPairs()}, {copy.ActiveBodies(), copy.TouchingPairs()});
}
BENCHMARK(BM_BareStepVsBareStepInterleaved)->Iterations(TimedSteps)->UseManualTime();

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
