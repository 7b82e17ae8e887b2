// A shot simulated headless from release to rest: the whole game (scene from data, the level, the
// real input path), measured in shots per second; and its truest baseline, bare Bullet stepping a
// copy of the same level's physics world from the same moment for the same number of steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "BareBulletWorld.h"
#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "level/Solution.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

namespace {

// Level 1-3: three shots' worth of play; the first shot of its stored solution is measured.
const GameLogic::LevelID ShotLevel{1, 3};
constexpr int MaxShotFrames = 60 * 20;

std::optional<carom::Solution> LoadShot(benchmark::State& state) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    if (!carom::SceneSetup::LoadLayers(&error)) {
        state.SkipWithError(error.c_str());
        return std::nullopt;
    }
    auto sol = carom::Solution::Load(carom::Solution::PathFor(CAROM_SOURCE_DATA_DIR, ShotLevel), &error);
    if (!sol) state.SkipWithError(error.c_str());
    return sol;
}

// A game on the level, played up to the frame of the release (the impulse is applied).
std::unique_ptr<carom::GameSession> UpToRelease(const carom::Solution& sol) {
    auto s = std::make_unique<carom::GameSession>(carom::GameSession::Options{ShotLevel, sol.seed});
    s->Start();
    s->Driver().SetShots({sol.shots.front()}, sol.waitFrames);
    s->RunUntil([&] { return s->Driver().Done(); }, 600);
    s->Frame();
    return s;
}

bool AtRest(carom::GameSession& s) { return s.Driver().BallReady() || s.Won() || s.Lost(); }

// Fixed steps the scene has taken so far.
int64_t FixedSteps(carom::GameSession& s) {
    return std::llround(static_cast<double>(s.Scene().Clock().FixedTime()) / s.Scene().Clock().FixedDeltaTime());
}

// What one shot did: frames from the release until the ball is ready again (at rest, the next ball
// readied) or the level ends, the physics steps of those frames and the end state.
struct ShotRun {
    int frames = 0;
    int64_t steps = 0;
    uint64_t hash = 0;
    bool operator==(const ShotRun&) const = default;
};

// Frames from the release to rest, timed. Every iteration starts a new game; each must simulate
// the same frames to the same end state, whatever ran in the process before.
void BM_ShotReleaseToRest(benchmark::State& state) {
    auto sol = LoadShot(state);
    if (!sol) return;
    engine::Log::SetFilter(engine::ELogLevel::None);
    std::optional<ShotRun> first;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = UpToRelease(*sol);
        const int64_t steps0 = FixedSteps(*s);
        state.ResumeTiming();
        ShotRun run;
        for (; run.frames < MaxShotFrames && !AtRest(*s); ++run.frames) s->Frame();
        state.PauseTiming();
        run.steps = FixedSteps(*s) - steps0;
        run.hash = s->StateHash();
        if (!first) first = run;
        if (run != *first) {
            state.SkipWithError("a shot simulated other frames than the first one: state leaks between games");
            break;
        }
        s.reset();
        state.ResumeTiming();
    }
    engine::Log::SetFilter(engine::ELogLevel::Info);
    if (!first) return;
    state.counters["shots/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/shot"] = first->frames;
    state.counters["steps/shot"] = static_cast<double>(first->steps);
}
BENCHMARK(BM_ShotReleaseToRest)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same shot's physics on bare Bullet: at the release, the level's world is copied (shapes,
// poses, velocities, materials, the engine's drag, sleep and pair rules) and stepped as many times
// as the engine stepped from release to rest. Only the steps are timed.
void BM_ShotBareBulletSteps(benchmark::State& state) {
    auto sol = LoadShot(state);
    if (!sol) return;
    engine::Log::SetFilter(engine::ELogLevel::None);
    int64_t steps = 0;
    {
        auto s = UpToRelease(*sol);
        const int64_t steps0 = FixedSteps(*s);
        for (int f = 0; f < MaxShotFrames && !AtRest(*s); ++f) s->Frame();
        steps = FixedSteps(*s) - steps0;
    }
    const float dt = 0.02f;
    int activeAtEnd = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = UpToRelease(*sol);
        auto bare = std::make_unique<bench::BareBulletWorld>(s->Scene().Physics());
        state.ResumeTiming();
        for (int64_t i = 0; i < steps; ++i) bare->Step(dt);
        state.PauseTiming();
        activeAtEnd = bare->ActiveBodies();
        bare.reset();
        s.reset();
        state.ResumeTiming();
    }
    engine::Log::SetFilter(engine::ELogLevel::Info);
    state.counters["shots/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["steps/shot"] = static_cast<double>(steps);
    state.counters["awakeAtEnd"] = activeAtEnd;
}
BENCHMARK(BM_ShotBareBulletSteps)->Unit(benchmark::kMillisecond)->Iterations(10);

// What the release adds before the measured span: the game starts the physics afresh at every
// shot (PhysicsWorld::ResetSimulation rebuilds Bullet's world from the level's objects). Timed on
// the same level's world at the release; the world must hold the same objects after as before.
void BM_ShotReleaseReset(benchmark::State& state) {
    auto sol = LoadShot(state);
    if (!sol) return;
    engine::Log::SetFilter(engine::ELogLevel::None);
    auto s = UpToRelease(*sol);
    engine::PhysicsWorld& physics = s->Scene().Physics();
    const size_t objects = physics.BulletObjectCount();
    for (auto _ : state) physics.ResetSimulation();
    if (physics.BulletObjectCount() != objects) state.SkipWithError("a reset changed the world's objects");
    engine::Log::SetFilter(engine::ELogLevel::Info);
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ShotReleaseReset)->Unit(benchmark::kMicrosecond);

}  // namespace
