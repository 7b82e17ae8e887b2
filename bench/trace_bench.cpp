// The cost of the last shot's path trace and the near-miss watcher: one shot simulated headless
// from release to rest with them (as shipped) and, side by side, the same shot with both removed
// from the ball. Both runs must simulate the same frames and steps to the same end state (they only
// look), so the ratio of the two is their cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "ball/NearMissWatcher.h"
#include "ball/ShotTrace.h"
#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "level/Solution.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

namespace {

// Level 1-3's first stored shot: walls and several pins, so both have work to do.
const GameLogic::LevelID TraceLevel{1, 3};
constexpr int MaxShotFrames = 60 * 20;

struct Run {
    int frames = 0;
    int64_t steps = 0;
    uint64_t hash = 0;
    bool operator==(const Run&) const = default;
};
std::optional<Run> g_withVisuals;  // what the shipped ball did, for the comparison

int64_t FixedSteps(carom::GameSession& s) {
    return std::llround(static_cast<double>(s.Scene().Clock().FixedTime()) / s.Scene().Clock().FixedDeltaTime());
}

void ShotToRest(benchmark::State& state, bool withVisuals) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    if (!carom::SceneSetup::LoadLayers(&error)) return state.SkipWithError(error.c_str());
    auto sol = carom::Solution::Load(carom::Solution::PathFor(CAROM_SOURCE_DATA_DIR, TraceLevel), &error);
    if (!sol) return state.SkipWithError(error.c_str());
    engine::Log::SetFilter(engine::ELogLevel::None);
    std::optional<Run> first;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<carom::GameSession>(carom::GameSession::Options{TraceLevel, sol->seed});
        s->Start();
        if (!withVisuals) {
            for (auto* c : s->Scene().FindObjectsOfType<GameLogic::ShotTrace>()) s->Scene().Destroy(c);
            for (auto* c : s->Scene().FindObjectsOfType<GameLogic::NearMissWatcher>()) s->Scene().Destroy(c);
        }
        s->Driver().SetShots({sol->shots.front()}, sol->waitFrames);
        s->RunUntil([&] { return s->Driver().Done(); }, 600);
        s->Frame();
        const int64_t steps0 = FixedSteps(*s);
        state.ResumeTiming();
        Run run;
        for (; run.frames < MaxShotFrames && !(s->Driver().BallReady() || s->Won() || s->Lost()); ++run.frames) s->Frame();
        state.PauseTiming();
        run.steps = FixedSteps(*s) - steps0;
        run.hash = s->StateHash();
        if (!first) first = run;
        s.reset();
        state.ResumeTiming();
    }
    engine::Log::SetFilter(engine::ELogLevel::Info);
    if (!first) return;
    if (withVisuals) g_withVisuals = first;
    else if (g_withVisuals && !(*g_withVisuals == *first))
        return state.SkipWithError("the shot without the visuals simulated other frames or ended elsewhere");
    state.counters["shots/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/shot"] = first->frames;
    state.counters["steps/shot"] = static_cast<double>(first->steps);
}

void BM_ShotWithTraceAndNearMisses(benchmark::State& state) { ShotToRest(state, true); }
void BM_ShotWithoutTraceAndNearMisses(benchmark::State& state) { ShotToRest(state, false); }
// Registered in this order: the shipped run first, so the second can be compared with it.
BENCHMARK(BM_ShotWithTraceAndNearMisses)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ShotWithoutTraceAndNearMisses)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
