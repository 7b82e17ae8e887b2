// What the props' looks cost a headless shot: level 5-5 (a bomb, bounce walls and a whirlpool) from
// the release of its stored first shot to rest, with the looks animating, side by side with the
// same shot with every look switched off at the release. Both must simulate the same frames and
// physics steps to the same end state (the looks never touch the physics), so the difference is
// the looks' per-frame work alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "level/Solution.h"
#include "objects/AcceleratorLook.h"
#include "objects/BombLook.h"
#include "objects/GateLook.h"
#include "objects/WallFlex.h"
#include "objects/WhirlpoolLook.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

namespace {

const GameLogic::LevelID PropsLevel{5, 5};
constexpr int MaxShotFrames = 60 * 20;

std::optional<carom::Solution> LoadShot(benchmark::State& state) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    if (!carom::SceneSetup::LoadLayers(&error)) {
        state.SkipWithError(error.c_str());
        return std::nullopt;
    }
    auto sol = carom::Solution::Load(carom::Solution::PathFor(CAROM_SOURCE_DATA_DIR, PropsLevel), &error);
    if (!sol) state.SkipWithError(error.c_str());
    return sol;
}

template <class T>
int Disable(engine::Scene& scene) {
    int n = 0;
    for (T* c : scene.FindObjectsOfType<T>()) c->SetEnabled(false), ++n;
    return n;
}

struct ShotRun {
    int frames = 0;
    int64_t steps = 0;
    uint64_t hash = 0;
    int looks = 0;  // looks switched off
    bool SameShot(const ShotRun& o) const { return frames == o.frames && steps == o.steps && hash == o.hash; }
};

// The first shot simulated in the process, whichever benchmark ran it: every later one, with or
// without looks, must match it.
std::optional<ShotRun>& Reference() {
    static std::optional<ShotRun> r;
    return r;
}

// One iteration: a new game up to the release (untimed), then release to rest (timed).
void RunShot(benchmark::State& state, bool looks) {
    auto sol = LoadShot(state);
    if (!sol) return;
    engine::Log::SetFilter(engine::ELogLevel::None);
    std::optional<ShotRun> first;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<carom::GameSession>(carom::GameSession::Options{PropsLevel, sol->seed});
        s->Start();
        s->Driver().SetShots({sol->shots.front()}, sol->waitFrames);
        s->RunUntil([&] { return s->Driver().Done(); }, 600);
        s->Frame();
        ShotRun run;
        engine::Scene& scene = s->Scene();
        if (!looks)
            run.looks = Disable<GameLogic::BombLook>(scene) + Disable<GameLogic::GateLook>(scene) +
                        Disable<GameLogic::WhirlpoolLook>(scene) + Disable<GameLogic::AcceleratorLook>(scene) +
                        Disable<GameLogic::WallFlex>(scene);
        auto steps = [&] { return std::llround(scene.Clock().FixedTime() / scene.Clock().FixedDeltaTime()); };
        const int64_t steps0 = steps();
        state.ResumeTiming();
        for (; run.frames < MaxShotFrames && !(s->Driver().BallReady() || s->Won() || s->Lost()); ++run.frames) s->Frame();
        state.PauseTiming();
        run.steps = steps() - steps0;
        run.hash = s->StateHash();
        if (!first) first = run;
        if (!Reference()) Reference() = run;
        if (!run.SameShot(*Reference())) {
            state.SkipWithError("the shot simulated other frames or ended elsewhere than the reference shot");
            break;
        }
        s.reset();
        state.ResumeTiming();
    }
    engine::Log::SetFilter(engine::ELogLevel::Info);
    if (!first) return;
    if (!looks && first->looks == 0) state.SkipWithError("the level has no looks to switch off");
    state.counters["frames/shot"] = first->frames;
    state.counters["steps/shot"] = static_cast<double>(first->steps);
    state.counters["looksOff"] = first->looks;
}

void BM_PropsShotWithLooks(benchmark::State& state) { RunShot(state, true); }
void BM_PropsShotLooksOff(benchmark::State& state) { RunShot(state, false); }
BENCHMARK(BM_PropsShotWithLooks)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_PropsShotLooksOff)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
