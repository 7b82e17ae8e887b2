// Sphere sweeps on a small table-top world: the bare Bullet baseline and the engine's SphereCast
// over the same layout, side by side so that machine noise cancels in the ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace {

struct Box {
    btVector3 centre, halfExtents;
};

// A floor, four fence walls and a few blocks, like a small level.
const std::vector<Box>& Layout() {
    static const std::vector<Box> boxes = {
        {{0, -0.5f, 0}, {8, 0.5f, 14}},   {{-7.5f, 0.5f, 0}, {0.5f, 0.5f, 14}}, {{7.5f, 0.5f, 0}, {0.5f, 0.5f, 14}},
        {{0, 0.5f, -13.5f}, {8, 0.5f, 0.5f}}, {{0, 0.5f, 13.5f}, {8, 0.5f, 0.5f}}, {{2, 0.5f, 4}, {0.3f, 0.5f, 0.3f}},
        {{-3, 0.5f, 6}, {0.3f, 0.5f, 0.3f}},  {{0, 0.5f, 9}, {1.5f, 0.5f, 0.2f}},
    };
    return boxes;
}

// The aim of a drag: four bounce legs and a last free leg, like the long trajectory line.
const btVector3 Directions[5] = {{0.3f, 0, 1}, {-0.5f, 0, 1}, {1, 0, 0.2f}, {-1, 0, -0.4f}, {0, 0, 1}};
constexpr float Radius = 0.24f;
constexpr float Length = 20.0f;

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    BareWorld() {
        for (const Box& b : Layout()) {
            shapes.push_back(std::make_unique<btBoxShape>(b.halfExtents));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.centre));
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
        // As in the engine's world: adding computes the bounds and only active objects are refreshed
        // later. A forced refresh of every bound would re-insert the statics into the broadphase
        // grown by the contact threshold and the tree margin, and the bare sweeps would test more
        // than the engine's.
        world.setForceUpdateAllAabbs(false);
    }
    ~BareWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

void BM_BareSphereSweeps5(benchmark::State& state) {
    BareWorld w;
    btSphereShape sphere(Radius);
    btVector3 start(0, Radius + 0.01f, -10);
    for (auto _ : state) {
        int hits = 0;
        for (const btVector3& d : Directions) {
            btVector3 to = start + d.normalized() * Length;
            btCollisionWorld::ClosestConvexResultCallback cb(start, to);
            w.world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), start),
                                    btTransform(btQuaternion::getIdentity(), to), cb);
            hits += cb.hasHit() ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_BareSphereSweeps5);

void BM_EngineSphereCasts5(benchmark::State& state) {
    engine::Scene scene;
    for (const Box& b : Layout()) {
        engine::SceneObject* o = scene.CreateObject("Box");
        o->GetTransform()->SetPosition({b.centre.x(), b.centre.y(), b.centre.z()});
        o->AddComponent<engine::BoxCollider>()->SetSize({b.halfExtents.x() * 2, b.halfExtents.y() * 2, b.halfExtents.z() * 2});
    }
    engine::Vector3 start{0, Radius + 0.01f, -10};
    for (auto _ : state) {
        int hits = 0;
        for (const btVector3& d : Directions) {
            engine::RaycastHit hit;
            hits += scene.Physics().SphereCast(start, Radius, {d.x(), d.y(), d.z()}, Length, 0xffffffffu,
                                               engine::EQueryTriggers::Collide, hit);
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_EngineSphereCasts5);

}  // namespace
