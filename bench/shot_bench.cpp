// A shot simulated headless from release to rest: the whole game (scene from data, the level, the
// real input path), measured in shots per second.
#include <benchmark/benchmark.h>

#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "game/Solution.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace {

void BM_ShotReleaseToRest(benchmark::State& state) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    if (!carom::SceneSetup::LoadLayers(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Level 1-3: three shots' worth of play; the first shot of its stored solution is timed.
    auto sol = carom::Solution::Load(carom::Solution::PathFor(CAROM_SOURCE_DATA_DIR, {1, 3}), &error);
    if (!sol) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Log::SetFilter(engine::ELogLevel::None);
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        carom::GameSession s({GameLogic::LevelID{1, 3}, sol->seed});
        s.Start();
        s.Driver().SetShots({sol->shots.front()}, sol->waitFrames);
        s.RunUntil([&] { return s.Driver().Done(); }, 600);
        s.Frame();  // the release: the impulse is applied
        state.ResumeTiming();
        // From the release until the ball is ready again (at rest, the next ball readied) or the level ends.
        for (int i = 0; i < 60 * 20 && !(s.Driver().BallReady() || s.Won() || s.Lost()); ++i) {
            s.Frame();
            ++frames;
        }
    }
    engine::Log::SetFilter(engine::ELogLevel::Info);
    state.counters["shots/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/shot"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShotReleaseToRest)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
