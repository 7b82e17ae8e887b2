// The first-shot sample of `carom level stats` (288 shots from the start of level 1-3, each a fresh
// headless game through the real input path), in one process and spread over forked workers. The
// baseline is the same sample in this process: every run must end every shot exactly as it does
// (the same outcomes and end-state hashes), or the ratio would compare different work.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "game/LevelSolver.h"
#include "game/LevelStats.h"
#include "game/SceneSetup.h"
#include "game/WorkerPool.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace {

const GameLogic::LevelID SampleLevel{1, 3};

using Lists = std::vector<std::vector<engine::ScriptedInput>>;

std::optional<Lists> Sample(benchmark::State& state) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    engine::Log::SetFilter(engine::ELogLevel::None);
    std::string error;
    if (!carom::SceneSetup::LoadLayers(&error)) {
        state.SkipWithError(error.c_str());
        return std::nullopt;
    }
    auto scripts = carom::LevelSolver::PlanAims(SampleLevel, 1, {}, carom::LevelStats::SampleAims());
    if (!scripts) {
        state.SkipWithError("the level could not be started");
        return std::nullopt;
    }
    Lists lists;
    for (auto& s : *scripts) lists.push_back({s});
    return lists;
}

bool Same(const std::vector<carom::ShotOutcome>& a, const std::vector<carom::ShotOutcome>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].won != b[i].won || a[i].lost != b[i].lost || a[i].score != b[i].score || a[i].hash != b[i].hash) return false;
    return true;
}

void BM_FirstShotSample(benchmark::State& state) {
    auto lists = Sample(state);
    if (!lists) return;
    static std::optional<std::vector<carom::ShotOutcome>> baseline;
    if (!baseline) baseline = carom::LevelSolver::SimulateMany(SampleLevel, 1, *lists, carom::WorkerPool(1));
    carom::WorkerPool pool(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto out = carom::LevelSolver::SimulateMany(SampleLevel, 1, *lists, pool);
        if (!Same(out, *baseline)) {
            state.SkipWithError("the sample ended differently from the in-process baseline");
            return;
        }
    }
    state.counters["shots/s"] = benchmark::Counter(static_cast<double>(lists->size()) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FirstShotSample)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
