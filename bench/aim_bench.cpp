// The cost of aiming, side by side with its baselines so that machine noise cancels in the ratios:
//   BM_AimLongPrediction vs BM_AimBareSphereCasts5   the long trajectory line (four bounces and a
//       free leg, segments drawn from the pool) against bare Bullet sweeps of the same five legs, in
//       a small walled arena with the ball's body where the line starts; the aim alternates between
//       two directions, so that every drawing sweeps (a repeated aim is answered from the previous
//       drawing), and the bare side sweeps the legs of both in turn;
//   BM_AimSceneFrame/0 vs /1 vs /2 vs /3   a headless frame of the ball's scene (the shipped
//       "Player" and camera, the arena) with no finger, with a drag held still (short line), held
//       still with the long line, and with the long line and the finger moving every frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ball/BallPathPoint.h"
#include "BareBulletWorld.h"
#include "ball/DrawForce.h"
#include "ball/DrawLineMgr.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

using engine::Vector3;

namespace {

constexpr float BallRadius = 0.5f;
const Vector3 BallStart{0, 0, -9};
// Aimed so that the long line bounces four times before its free leg; so is the second aim.
const Vector3 AimDir = Vector3{1, 0, 1}.Normalized();
const Vector3 AimDir2 = Vector3{1, 0, 1.1f}.Normalized();

void LoadLayers() {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    engine::Layers::Load(*engine::Resources::LoadJson("Settings/Layers"), &error);
}

void AddBox(engine::Scene& scene, Vector3 centre, Vector3 size, const char* tag, bool visible,
            const char* layer = "LevelObj") {
    engine::SceneObject* o = scene.CreateObject(tag);
    o->SetTag(tag);
    o->SetLayer(engine::Layers::NameToLayer(layer));
    o->GetTransform()->SetPosition(centre);
    o->GetTransform()->SetLocalScale(size);
    o->AddComponent<engine::BoxCollider>();
    if (visible) o->AddComponent<engine::MeshRenderer>()->SetMesh(engine::Mesh::Builtin("box"));
}

// A table 4 x 26 fenced by walls, two bounce walls and a post at the far end, like a small level.
// The table is on the shipped floor's layer, which the prediction does not sweep.
void BuildArena(engine::Scene& scene, bool visible) {
    AddBox(scene, {0, -1, 0}, {6, 1, 28}, "LevelFloor", visible, "StaticProp");
    AddBox(scene, {-2.5f, 0, 0}, {1, 2, 28}, "NormalWall", visible);
    AddBox(scene, {2.5f, 0, 0}, {1, 2, 28}, "NormalWall", visible);
    AddBox(scene, {0, 0, -13.5f}, {10, 2, 1}, "NormalWall", visible);
    AddBox(scene, {0, 0, 13.5f}, {10, 2, 1}, "NormalWall", visible);
    AddBox(scene, {1, 0, 8}, {2, 2, 0.5f}, "BounceWall", visible);
    AddBox(scene, {-1, 0, 11}, {2, 2, 0.5f}, "BounceWall", visible);
    AddBox(scene, {0, 0, 10}, {0.6f, 2, 0.6f}, "Post", visible);
}

// The ball at rest where the line starts, as when the player aims: the prediction's sweeps start
// inside its body.
void AddBall(engine::Scene& scene) {
    engine::SceneObject* o = scene.CreateObject("Player");
    o->SetLayer(engine::Layers::NameToLayer("Player"));
    o->GetTransform()->SetPosition(BallStart);
    o->AddComponent<engine::SphereCollider>()->SetRadius(BallRadius);
    o->AddComponent<engine::RigidBody>()->SetUseGravity(false);
}

void BM_AimLongPrediction(benchmark::State& state) {
    LoadLayers();
    engine::Scene scene;
    scene.MakeActive();
    BuildArena(scene, false);
    AddBall(scene);
    GameLogic::DrawLineMgr::Init(nullptr);
    GameLogic::DrawLineMgr::SetLineState(true);
    std::vector<GameLogic::BallPathPoint> path;
    bool second = false;
    size_t points = 0;
    for (auto _ : state) {
        GameLogic::DrawLineMgr::DrawLine(BallStart, second ? AimDir2 : AimDir, BallRadius, {1, 1, 1, 1}, path);
        second = !second;
        points += path.size();
        benchmark::DoNotOptimize(path.data());
    }
    // Both aims bounce four times: every drawing made five casts.
    if (points != 4 * static_cast<size_t>(state.iterations())) state.SkipWithError("an aim did not bounce four times");
    state.counters["bounces"] = static_cast<double>(path.size());
}
BENCHMARK(BM_AimLongPrediction);

// The legs of the prediction along `dir` (start, end of the remaining length), as the engine draws
// them.
struct Leg {
    btVector3 from, to;
};
std::vector<Leg> PredictedLegs(Vector3 dir) {
    std::vector<GameLogic::BallPathPoint> path;
    GameLogic::DrawLineMgr::DrawLine(BallStart, dir, BallRadius, {1, 1, 1, 1}, path);
    std::vector<Leg> legs;
    float remaining = GameLogic::DrawLineMgr::LongLength;
    Vector3 from = BallStart;
    for (const auto& p : path) {
        Vector3 to = from + dir * remaining;
        legs.push_back({{from.x, from.y, from.z}, {to.x, to.y, to.z}});
        remaining = std::max(0.0f, remaining - (p.point - from).Magnitude());
        from = p.point;
        dir = p.dir;
    }
    Vector3 to = from + dir * remaining;
    legs.push_back({{from.x, from.y, from.z}, {to.x, to.y, to.z}});
    return legs;
}

// The legs of those predictions (start, direction, remaining length, the cast's radius) swept by
// bare Bullet on a copy of the same world, ball body included; like the engine's casts, the sweeps
// leave out the ball and the layers outside the prediction's mask (the broadphase's own filter)
// and take the closest hit.
void BM_AimBareSphereCasts5(benchmark::State& state) {
    LoadLayers();
    engine::Scene scene;
    scene.MakeActive();
    BuildArena(scene, false);
    AddBall(scene);
    GameLogic::DrawLineMgr::Init(nullptr);
    GameLogic::DrawLineMgr::SetLineState(true);
    const std::vector<Leg> aims[2] = {PredictedLegs(AimDir), PredictedLegs(AimDir2)};

    bench::BareBulletWorld bare(scene.Physics());
    const btCollisionObject* ball = nullptr;
    const btCollisionObjectArray& objects = bare.World().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (!objects[i]->isStaticObject()) ball = objects[i];
    const uint32_t mask = engine::Layers::GetMask({"LevelObj", "LevelTarget"});
    struct Closest : btCollisionWorld::ClosestConvexResultCallback {
        const btCollisionObject* skip;
        uint32_t mask;
        Closest(const btVector3& a, const btVector3& b, const btCollisionObject* s, uint32_t m)
            : ClosestConvexResultCallback(a, b), skip(s), mask(m) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* item = static_cast<const bench::BareBulletWorld::Item*>(o->getUserPointer());
            return o != skip && item && ((mask >> item->layer) & 1u) != 0 && ClosestConvexResultCallback::needsCollision(proxy);
        }
    };
    btSphereShape sphere(BallRadius - 0.01f);
    bool second = false;
    size_t casts = 0;
    for (auto _ : state) {
        int hits = 0;
        for (const Leg& l : aims[second ? 1 : 0]) {
            Closest cb(l.from, l.to, ball, mask);
            bare.World().convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), l.from),
                                         btTransform(btQuaternion::getIdentity(), l.to), cb);
            hits += cb.hasHit() ? 1 : 0;
            ++casts;
        }
        second = !second;
        benchmark::DoNotOptimize(hits);
    }
    if (casts != 5 * static_cast<size_t>(state.iterations())) state.SkipWithError("the aims do not have five legs");
    state.counters["casts"] = static_cast<double>(aims[0].size());
}
BENCHMARK(BM_AimBareSphereCasts5);

// The force arrow rebuilt for a finger that moves every frame: two pulls of different lengths and
// directions in turn (the length of the longest pull the game allows), so every call rebuilds.
void BM_AimArrowRebuild(benchmark::State& state) {
    engine::Scene scene;
    scene.MakeActive();
    GameLogic::DrawForce* arrow = GameLogic::DrawForce::Init(nullptr);
    const Vector3 ball{0, 0.2f, 0};
    const Vector3 ends[2] = {ball - AimDir * 3.2f, ball - AimDir2 * 3.0f};
    bool second = false;
    size_t vertices = 0;
    for (auto _ : state) {
        arrow->SetPosition1(ball, ends[second ? 1 : 0], second ? 0.42f : 0.45f, second ? 0.3f : 0.315f);
        second = !second;
        vertices += arrow->GetMesh()->VertexCount();
    }
    state.counters["vertices"] = static_cast<double>(vertices) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_AimArrowRebuild);

// The shipped scene without its services: camera, light and "Player" from the scene prefab.
nlohmann::json BallScene() {
    nlohmann::json doc = *engine::Resources::LoadJson("Prefabs/Scene/Main");
    nlohmann::json& children = doc["root"]["children"];
    nlohmann::json kept = nlohmann::json::array();
    for (auto& c : children)
        if (c.value("name", "") != "Main") kept.push_back(c);
    children = kept;
    return doc;
}

// 0: no finger; 1: a drag held still (short line); 2: held still with the long line; 3: the long
// line with the finger moving between two aims every frame.
void BM_AimSceneFrame(benchmark::State& state) {
    LoadLayers();
    engine::Screen::SetSize(540, 960);
    engine::Scene scene;
    scene.MakeActive();
    scene.GetInput().SetScreenSize(540, 960);
    BuildArena(scene, true);
    engine::SceneObject* root = engine::Prefab::Instantiate(engine::Prefab::FromJson("BallScene", BallScene()), scene);
    if (!root) {
        state.SkipWithError("the scene prefab did not build");
        return;
    }
    engine::HeadlessRunner runner(scene);
    const int mode = static_cast<int>(state.range(0));
    engine::ScriptedInput script(540, 960);
    engine::Vector2 aims[2];
    if (mode > 0) {
        engine::Camera* cam = engine::Camera::Main();
        auto screen = [cam](Vector3 w) {
            Vector3 s = cam->WorldToScreenPoint(w);
            return engine::Vector2{s.x, s.y};
        };
        Vector3 ball = root->GetTransform()->Find("Player")->Position();
        Vector3 from = ball + Vector3{0, 5, 1};
        script.Add({2, engine::ETouchPhase::Began, screen(from).x, screen(from).y, 0});
        aims[0] = screen(from - AimDir * 5.0f);
        aims[1] = screen(from - AimDir2 * 5.0f);
        script.Add({3, engine::ETouchPhase::Moved, aims[0].x, aims[0].y, 0});
    }
    bool moving = false, second = false;
    runner.AddFrameStartHook([&](double) {
        scene.GetInput().BeginFrame();
        script.Apply(scene.GetInput(), scene.Clock().FrameCount() + 1);
        if (moving) {
            second = !second;
            scene.GetInput().TouchMove(0, aims[second ? 1 : 0]);
        }
    });
    runner.RunFrames(5);
    if (mode >= 2) GameLogic::DrawLineMgr::SetLineState(true);
    moving = mode == 3;
    // Every case measures a table at rest (the ball settled, its body asleep): frames until the
    // physics world has stood still for a second. A held aim then draws again without sweeping.
    for (int frame = 0, still = 0; still < 60 && frame < 3000; ++frame) {
        const uint64_t epoch = scene.Physics().QueryEpoch();
        runner.StepFrame();
        still = scene.Physics().QueryEpoch() == epoch ? still + 1 : 0;
    }
    const uint64_t frame0 = scene.Clock().FrameCount();
    const GameLogic::DrawLineMgr* lines = GameLogic::DrawLineMgr::Instance();
    const uint64_t sweeps0 = lines ? lines->SweepCount() : 0;
    for (auto _ : state) runner.StepFrame();
    // Every iteration was one frame, with the finger down (or not) and the lines drawn as claimed;
    // a held finger sweeps nothing, a moving one sweeps all five legs of a new prediction.
    const size_t shown = lines ? lines->ShownLines().size() : 0;
    const size_t expected = mode == 0 ? 0 : mode == 1 ? 1 : 5;
    const uint64_t sweeps = lines ? lines->SweepCount() - sweeps0 : 0;
    if (scene.Clock().FrameCount() - frame0 != static_cast<uint64_t>(state.iterations()))
        state.SkipWithError("an iteration was not one frame");
    else if (shown != expected || scene.GetInput().TouchCount() != (mode == 0 ? 0 : 1))
        state.SkipWithError("the drag is not what this case claims");
    else if (sweeps != (mode == 3 ? 5 * static_cast<uint64_t>(state.iterations()) : 0))
        state.SkipWithError("the sweeps are not what this case claims");
    state.counters["lines"] = static_cast<double>(shown);
    state.counters["sweeps/frame"] = static_cast<double>(sweeps) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_AimSceneFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
