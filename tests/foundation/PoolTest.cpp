/*
 * Checks the object pool, the cleaner that destroys its objects gradually, and the effect pools
 * built on top. A pool owes its starting copies and builds each when it is first handed out;
 * recycled copies are parked under a shared inactive container and go out again first. Spawn()
 * leaves an object in that container, and moving it out is what wakes it. Timed effect returns
 * need the scheduler ticked once per frame, which the effect fixture arranges with its own
 * component.
 */
#include <gtest/gtest.h>

#include "foundation/FoundationFixture.h"
#include "foundation/Scheduler.h"
#include "foundation/pool/EffectPoolManager.h"
#include "foundation/pool/GameObjPool.h"
#include "foundation/pool/GameObjPoolCleaner.h"
#include "platform/scene/ComponentRegistry.h"

namespace FoundationTests {

using Extension::Pool::GameObjPool;
using Extension::Pool::GameObjPoolCleaner;

// Counts its hooks, to see pooled objects sleep and wake.
class PoolProbe : public engine::Behaviour {
public:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void Update() override { ++updates; }
    int enables = 0;
    int disables = 0;
    int updates = 0;
};
// Registration lets the prefab JSON below name this class as a component type.
ENGINE_REGISTER_COMPONENT(PoolProbe);

// Ticks the game's scheduler once per frame, as the start-up object does.
class SchedulerTicker : public engine::Behaviour {
public:
    void Update() override { Scheduler::Instance().Update(); }
};

std::shared_ptr<engine::PrefabAsset> ProbePrefab() {
    return engine::Prefab::FromJson(
        "test/Probe", {{"format", 1}, {"root", {{"name", "Probe"}, {"components", {{{"type", "PoolProbe"}}}}}}});
}

class PoolTest : public SceneFixture {
protected:
    // Parentage is the test for being pooled: a spawned object also counts as in the pool until
    // the caller moves it out.
    bool InPool(engine::SceneObject* o) { return o->GetTransform()->Parent() == GameObjPool::PoolContainer(); }
};

TEST_F(PoolTest, SpawnsEmptyTheStackThenCopyOrNothing) {
    GameObjPool pool(ProbePrefab(), 5);
    EXPECT_EQ(pool.PooledCount(), 5u);
    for (int i = 0; i < 5; ++i) ASSERT_NE(pool.Spawn(false), nullptr);
    EXPECT_EQ(pool.PooledCount(), 0u);
    // With `false` an empty pool gives null, and the spawned count stays at 5; with `true` a
    // further copy is made and counted.
    EXPECT_EQ(pool.Spawn(false), nullptr);
    EXPECT_EQ(pool.SpawnedCount(), 5);
    engine::SceneObject* sixth = pool.Spawn(true);
    ASSERT_NE(sixth, nullptr);
    EXPECT_TRUE(InPool(sixth));
    EXPECT_EQ(pool.SpawnedCount(), 6);
}

TEST_F(PoolTest, CopiesAreBuiltWhenFirstHandedOutAfterTheRecycledOnes) {
    GameObjPool pool(ProbePrefab(), 3);
    EXPECT_EQ(pool.BuiltCount(), 0);
    EXPECT_EQ(GameObjPool::PoolContainer()->ChildCount(), 1u);  // the template copy only
    engine::SceneObject* a = pool.Spawn(false);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(InPool(a));
    EXPECT_FALSE(a->ActiveInHierarchy());
    EXPECT_EQ(pool.BuiltCount(), 1);
    // PooledCount() includes copies still owed, so it reads 2 although neither has been built.
    EXPECT_EQ(pool.PooledCount(), 2u);
    ASSERT_TRUE(pool.Recycle(a));
    EXPECT_EQ(pool.MaxCount(), 3);  // two owed and one recycled: not above the mark
    EXPECT_EQ(pool.Spawn(false), a) << "a recycled copy goes out before an owed one";
    engine::SceneObject* b = pool.Spawn(false);
    engine::SceneObject* c = pool.Spawn(false);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(b, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(pool.BuiltCount(), 3);
    EXPECT_EQ(pool.Spawn(false), nullptr);
    // Clearing drops the debt as well, so the pool cannot build new copies afterwards.
    pool.ClearPool();
    EXPECT_EQ(pool.PooledCount(), 0u);
    EXPECT_EQ(pool.Spawn(false), nullptr) << "a cleared pool owes nothing";
}

TEST_F(PoolTest, RecycleRaisesTheHighWaterMarkAndSpawnIsLifo) {
    GameObjPool pool(ProbePrefab(), 5);
    std::vector<engine::SceneObject*> out;
    // The first five are the owed copies and the sixth is made beyond them.
    for (int i = 0; i < 6; ++i) out.push_back(pool.Spawn(true));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(pool.Recycle(out[i]));
        EXPECT_EQ(pool.MaxCount(), 5);
    }
    ASSERT_TRUE(pool.Recycle(out[5]));
    // The mark rises when more objects rest in the pool than it was made for: 5 recycled leave it
    // at 5, the sixth takes it to 6.
    EXPECT_EQ(pool.MaxCount(), 6);
    EXPECT_EQ(pool.PooledCount(), 6u);
    EXPECT_EQ(pool.SpawnedCount(), 0);
    EXPECT_EQ(pool.Spawn(false), out[5]);
    EXPECT_EQ(pool.Spawn(false), out[4]);
}

TEST_F(PoolTest, PooledObjectsSleepInTheContainerAndWakeWhenMovedOut) {
    GameObjPool pool(ProbePrefab(), 1);
    engine::SceneObject* obj = pool.Spawn(false);
    auto* probe = obj->GetComponent<PoolProbe>();
    EXPECT_TRUE(obj->ActiveSelf());
    // The object's own flag stays on; it sleeps because the container is inactive, so OnEnable has
    // not run yet.
    EXPECT_FALSE(obj->ActiveInHierarchy());
    EXPECT_EQ(probe->enables, 0);

    obj->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(obj->ActiveInHierarchy());
    EXPECT_EQ(probe->enables, 1);
    Frame();
    EXPECT_EQ(probe->updates, 1);

    obj->GetTransform()->SetPosition({1, 2, 3});
    ASSERT_TRUE(pool.Recycle(obj));
    EXPECT_EQ(probe->disables, 1);
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_EQ(obj->GetTransform()->Position(), GameObjPool::ParkPosition);
    Frame();
    // Still 1 after another frame, so a parked object costs no updates.
    EXPECT_EQ(probe->updates, 1);
}

TEST_F(PoolTest, DestroyedObjectsAreReplacedAndNotRecycled) {
    GameObjPool pool(ProbePrefab(), 2);
    engine::SceneObject* a = pool.Spawn(false);
    pool.Recycle(a);
    // The pool still holds this copy as its last recycled one, so the next Spawn() would reach it
    // first and has to pass over it.
    scene.Destroy(a);
    EXPECT_FALSE(pool.Recycle(a));
    EXPECT_FALSE(pool.Recycle(nullptr));
    // The refused calls must not count as returns, which would take the number below zero.
    EXPECT_EQ(pool.SpawnedCount(), 0);
    engine::SceneObject* fresh = pool.Spawn(true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_EQ(pool.SpawnedCount(), 1);
}

TEST_F(PoolTest, SceneObjectTemplatesAreCopiedAndMissingOnesFail) {
    engine::SceneObject* original = scene.CreateObject("Plain");
    original->SetTag("Diamond");
    GameObjPool pool(original, 2);
    engine::SceneObject* copy = pool.Spawn(false);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->Name(), "Plain");
    EXPECT_EQ(copy->Tag(), "Diamond");
    // The casts choose the constructor; a bare nullptr would fit both the scene object and the
    // prefab version.
    EXPECT_THROW(GameObjPool(static_cast<const engine::SceneObject*>(nullptr), 1), std::invalid_argument);
    EXPECT_THROW(GameObjPool(std::shared_ptr<engine::PrefabAsset>(), 1), std::invalid_argument);
}

TEST_F(PoolTest, CleanerDestroysOneObjectPerFrame) {
    GameObjPool pool(ProbePrefab(), 9);
    // A tracked reference that turns false once the template is destroyed, which is checked at the
    // end.
    engine::Ref<engine::SceneObject> templete = pool.Templete();
    std::vector<engine::SceneObject*> built;  // copies are built when first handed out
    // All nine have to be handed out first, because an owed copy does not exist yet and would
    // leave the cleaner nothing to destroy.
    for (int i = 0; i < 9; ++i) built.push_back(pool.Spawn(false));
    for (auto* o : built) pool.Recycle(o);
    pool.ClearPool();  // the template copy and nine pooled objects: ten requests
    GameObjPoolCleaner* cleaner = GameObjPool::PoolCleaner();
    ASSERT_EQ(cleaner->PendingCount(), 10u);
    EXPECT_EQ(pool.PooledCount(), 0u);
    for (int frame = 1; frame <= 10; ++frame) {
        Frame();
        // One object leaves per frame, so after frame 3, for example, 7 of the 10 are still
        // waiting.
        EXPECT_EQ(cleaner->PendingCount(), 10u - static_cast<size_t>(frame));
    }
    EXPECT_FALSE(templete);
    EXPECT_EQ(GameObjPool::PoolContainer()->ChildCount(), 0u);
}

class EffectPoolTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        // Without this ticker the scheduler would stand still and no effect would return by
        // itself.
        scene.CreateObject("Ticker")->AddComponent<SchedulerTicker>();
        scene.CreateObject("Main");
        manager = GameLogic::EffectPoolManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    GameLogic::EffectPoolManager* manager = nullptr;
};

TEST_F(EffectPoolTest, BuildsTheFivePoolsFromTheDefaultTemplates) {
    EXPECT_EQ(manager->GetGameObject()->Name(), "GameLogic.EffectPoolManager");
    EXPECT_EQ(manager->TargetEffectPool()->PooledCount(), 50u);
    EXPECT_EQ(manager->BombEffectPool()->PooledCount(), 5u);
    EXPECT_EQ(manager->HitWallEffectPool()->PooledCount(), 20u);
    EXPECT_EQ(manager->DiamondEffectPool()->PooledCount(), 50u);
    EXPECT_EQ(manager->DiamondObjPool()->PooledCount(), 10u);
    EXPECT_EQ(manager->DiamondObjPool()->Templete()->Tag(), "Diamond");
    EXPECT_TRUE(errors.empty());
}

TEST_F(EffectPoolTest, EffectsReturnAboutTwoSecondsAfterEachRequest) {
    const double dt = 1.0 / 60.0;
    std::vector<std::pair<engine::SceneObject*, float>> requests;
    // -1 marks an effect that is not back yet, so the first time it is seen in the pool is kept.
    std::vector<float> returned(3, -1.0f);
    // 240 frames are 4 s. The last request, at frame 50, comes at about 0.83 s and is due back at
    // about 2.83 s, well inside the run.
    for (int frame = 0; frame < 240; ++frame) {
        float t = scene.Clock().Time();
        if (frame == 0 || frame == 20 || frame == 50) {
            engine::SceneObject* fx = manager->GetTargetEffectInstance({1, 0, 2});
            EXPECT_FALSE(InPool(fx));
            EXPECT_EQ(fx->GetTransform()->Position(), (engine::Vector3{1, 0, 2}));
            requests.emplace_back(fx, t);
        }
        scene.Step(dt);
        scene.EndFrame();
        for (size_t i = 0; i < requests.size(); ++i)
            if (returned[i] < 0 && InPool(requests[i].first)) returned[i] = scene.Clock().Time();
    }
    ASSERT_EQ(requests.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GE(returned[i], requests[i].second + 2.0f - 1e-4f) << i;
        // A timer is noticed on a frame, so a return may come up to one frame late; the 1e-4
        // absorbs float rounding.
        EXPECT_LE(returned[i], requests[i].second + 2.0f + dt + 1e-4f) << i;
    }
    EXPECT_EQ(manager->TargetEffectPool()->SpawnedCount(), 0);
}

TEST_F(EffectPoolTest, HitWallEffectSitsOnTheTableSurface) {
    manager->ShowHitWallEffect({3, 2, 5});
    engine::SceneObject* fx = scene.Find("HitWallEffect");
    ASSERT_NE(fx, nullptr);
    // The given height of 2 is replaced by a fixed one, while x and z are kept.
    EXPECT_EQ(fx->GetTransform()->Position(), (engine::Vector3{3, -0.51f, 5}));
}

TEST_F(EffectPoolTest, DiamondsStayOutUntilRecycled) {
    engine::SceneObject* d = manager->GetDiamondObjInstance({0, 0, 4});
    EXPECT_EQ(d->GetTransform()->Parent(), nullptr);
    // 400 frames are about 6.7 s, over three times the life of an effect, so a timed return would
    // have shown by now.
    for (int i = 0; i < 400; ++i) Frame();
    EXPECT_FALSE(InPool(d));
    manager->RecycleDiamondObjInstance(d);
    EXPECT_TRUE(InPool(d));
    // Nine copies still owed and the recycled one make ten again.
    EXPECT_EQ(manager->DiamondObjPool()->PooledCount(), 10u);
}

}  // namespace FoundationTests
