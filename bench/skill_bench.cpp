// The multi-ball skill and the skins: a game frame while a five-ball fan rolls against a frame with
// the one ball of the same shot rolling (measured side by side in each iteration, so the ratio
// cancels machine noise), and the cost of RefreshSkinObj when the equipped skins changed and when
// they did not.
#include <benchmark/benchmark.h>

#include <chrono>

#include "economy/SkinManager.h"
#include "foundation/config/ConfigManger.h"
#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "game/ShotDriver.h"
#include "platform/log/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "skills/SkillManager.h"

namespace {

// Frames timed per game, from the moment the whole fan is out.
constexpr int TimedFrames = 30;
// Frames after the release by which the last ball of a five-ball fan has left (0.4 s) and more.
constexpr int FanOutFrames = 30;

bool LoadData(benchmark::State& state) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    if (carom::SceneSetup::LoadLayers(&error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

// Balls ("Player" bodies) active and awake.
int BallsRolling(engine::Scene& scene) {
    int n = 0;
    for (auto* rb : scene.FindObjectsOfType<engine::RigidBody>())
        n += rb->GetGameObject()->CompareTag("Player") && !rb->IsSleeping() && !rb->IsKinematic();
    return n;
}

// A game on level 0-1 with the same straight shot played, armed or not; returns after the fan is
// out, ready for the timed frames.
std::unique_ptr<carom::GameSession> ShotInPlay(bool withSkill) {
    auto s = std::make_unique<carom::GameSession>(carom::GameSession::Options{GameLogic::LevelID{0, 1}, 3});
    s->Start();
    s->RunUntil([&] { return s->Driver().BallReady(); }, 120);
    if (withSkill) GameLogic::SkillManager::Instance()->ActiveSkill();
    s->Driver().SetShots({carom::ShotDriver::PlanShot(s->Scene(), {0, 0, 1}, 2.0f)}, 5);
    s->RunUntil([&] { return s->Driver().Done(); }, 200);
    for (int i = 0; i < FanOutFrames; ++i) s->Frame();
    return s;
}

double TimeFrames(carom::GameSession& s) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < TimedFrames; ++i) s.Frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_SkillFanFrameVsOneBall(benchmark::State& state) {
    if (!LoadData(state)) return;
    engine::Log::SetFilter(engine::ELogLevel::None);
    double fanSeconds = 0, oneSeconds = 0;
    int fanBalls = 0;
    for (auto _ : state) {
        auto fan = ShotInPlay(true);
        fanBalls = ConfigManger::Instance().GameParam()->SkillSpawnBallCount;
        const int fanRolling = BallsRolling(fan->Scene());
        const double fanTime = TimeFrames(*fan);
        fan.reset();
        auto one = ShotInPlay(false);
        const int oneRolling = BallsRolling(one->Scene());
        const double oneTime = TimeFrames(*one);
        one.reset();
        // The same frames of the same shot; only the number of balls rolling differs.
        if (fanRolling != fanBalls || oneRolling != 1) {
            state.SkipWithError("the fan or the single ball is not rolling in the timed frames");
            break;
        }
        fanSeconds += fanTime;
        oneSeconds += oneTime;
        state.SetIterationTime(fanTime + oneTime);
    }
    engine::Log::SetFilter(engine::ELogLevel::Info);
    const double frames = static_cast<double>(state.iterations()) * TimedFrames;
    if (frames > 0 && oneSeconds > 0) {
        state.counters["fan_us/frame"] = fanSeconds / frames * 1e6;
        state.counters["one_ball_us/frame"] = oneSeconds / frames * 1e6;
        state.counters["ratio"] = fanSeconds / oneSeconds;
        state.counters["balls"] = fanBalls;
    }
}
BENCHMARK(BM_SkillFanFrameVsOneBall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// RefreshSkinObj on the real scene's ball: Arg 0 = nothing changed (the common call when the shop
// closes), Arg 1 = the ball skin changed every call (one model destroyed and one instantiated).
void BM_RefreshSkinObj(benchmark::State& state) {
    if (!LoadData(state)) return;
    engine::Log::SetFilter(engine::ELogLevel::None);
    carom::GameSession s({GameLogic::LevelID{0, 1}, 1});
    s.Start();
    SkinManager& skins = SkinManager::Instance();
    const bool change = state.range(0) != 0;
    const int builtBefore = skins.ModelBuildCount();
    uint32_t next = 6;
    int64_t n = 0;
    for (auto _ : state) {
        if (change) {
            skins.SetCurSkin(ESkinType::Ball, next);
            next = next == 6 ? 1 : 6;
        }
        skins.RefreshSkinObj();
        if (++n % 256 == 0) {
            state.PauseTiming();
            s.Scene().EndFrame();  // frees the destroyed models, as the frame's end does
            state.ResumeTiming();
        }
    }
    const int built = skins.ModelBuildCount() - builtBefore;
    if (built != (change ? n : 0)) state.SkipWithError("models were rebuilt other than on change");
    state.counters["models_built"] = built;
    engine::Log::SetFilter(engine::ELogLevel::Info);
}
BENCHMARK(BM_RefreshSkinObj)->Arg(0)->Arg(1);

}  // namespace
