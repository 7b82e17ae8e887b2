#include "game/LevelSolver.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ball/ControlPlayer.h"
#include "foundation/config/ConfigManger.h"
#include "game/Autoplay.h"
#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "level/LevelManager.h"
#include "objects/LevelDiamond.h"
#include "objects/LevelTarget.h"
#include "platform/scene/Scene.h"

namespace carom {

namespace {

constexpr int kWaitFrames = 20;
constexpr int kFramesPerShot = 60 * 14;

struct Outcome {
    bool won = false;
    bool lost = false;
    int score = 0;  // targets hit, or diamonds collected
    uint64_t hash = 0;
};

std::unique_ptr<GameSession> NewSession(GameLogic::LevelID level, uint32_t seed) {
    auto s = std::make_unique<GameSession>(GameSession::Options{level, seed});
    if (!s->Start()) return nullptr;
    return s;
}

int Score(GameSession& s) {
    auto* lm = s.Levels();
    if (!lm) return 0;
    return GameLogic::LevelManager::IsDiamondLevel(lm->CurLevel()) ? lm->LevelDiamondCount() : lm->HitTargetCount();
}

// Plays `shots` from a fresh start until the level ends or the ball after the last shot is ready.
Outcome Simulate(GameLogic::LevelID level, uint32_t seed, const std::vector<engine::ScriptedInput>& shots) {
    Outcome o;
    auto s = NewSession(level, seed);
    if (!s) {
        o.lost = true;
        return o;
    }
    s->Driver().SetShots(shots, kWaitFrames);
    int budget = kFramesPerShot * static_cast<int>(shots.size() + 1);
    s->RunUntil([&] { return s->Won() || s->Lost() || (s->Driver().Done() && s->Driver().BallReady()); }, budget);
    o.won = s->Won();
    o.lost = s->Lost();
    o.score = Score(*s);
    o.hash = s->StateHash();
    return o;
}

struct Aim {
    float angle;  // degrees, 0 = +z, 90 = +x
    float drag;
};

engine::Vector3 Dir(float angleDeg) {
    float r = angleDeg * engine::Mathf::Deg2Rad;
    return {std::sin(r), 0.0f, std::cos(r)};
}

float AngleTo(engine::Vector3 from, engine::Vector3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * engine::Mathf::Rad2Deg;
}

// The aims worth trying from `ball` at `goals` (world positions), most promising first.
std::vector<Aim> Candidates(engine::Vector3 ball, const std::vector<engine::Vector3>& goals, engine::Vector3 root) {
    std::vector<float> angles;
    for (auto g : goals) {
        float direct = AngleTo(ball, g);
        for (float off : {0.0f, 1.2f, -1.2f, 2.5f, -2.5f, 4.0f, -4.0f}) angles.push_back(direct + off);
    }
    // One bank off each fence: aim at the goal mirrored across the line the ball's centre reaches.
    for (auto g : goals) {
        engine::Vector3 l = g - root;
        for (engine::Vector3 m : {engine::Vector3{12.0f - l.x, 0, l.z}, engine::Vector3{-12.0f - l.x, 0, l.z},
                                  engine::Vector3{l.x, 0, 23.0f - l.z}})
            for (float off : {0.0f, 0.8f, -0.8f}) angles.push_back(AngleTo(ball, m + root) + off);
    }
    for (float a = 0.0f; a < 360.0f; a += 3.0f) angles.push_back(a);
    std::vector<Aim> out;
    for (float a : angles)
        for (float d : {4.0f, 3.0f, 2.2f}) out.push_back({a, d});
    return out;
}

}  // namespace

bool LevelSolver::PlaysInGame(const Solution& candidate) {
    GameLogic::LevelID level = candidate.level;
    auto store = engine::KeyValueStore::OpenInMemory();
    engine::KeyValueStore* previous = engine::KeyValueStore::Current();
    engine::KeyValueStore::SetCurrent(store.get());
    store->SetInt("Level_Mode3", level.FirID);
    bool ok = false;
    {
        engine::Scene scene;
        scene.MakeActive();
        engine::AppOptions app;
        app.headless = true;
        engine::Screen::SetSize(app.width, app.height);
        scene.GetInput().SetScreenSize(app.width, app.height);
        engine::HeadlessRunner runner(scene, app);
        runner.GetRenderer().SetPictureless(true);
        Autoplay bot(scene, level.SecID);
        bot.SetQuiet(true);
        bot.OverrideSolution(candidate);
        runner.AddFrameStartHook([&](double) {
            scene.GetInput().BeginFrame();
            bot.BeforeFrame();
        });
        if (SceneSetup::Build(scene, std::nullopt)) {
            for (int i = 0; i < kFramesPerShot * 4 * level.SecID && !scene.QuitRequested(); ++i) runner.StepFrame();
            ok = bot.Played() == level.SecID && bot.Lost() == 0;
        }
    }
    engine::KeyValueStore::SetCurrent(previous);
    return ok;
}

std::optional<Solution> LevelSolver::Solve(GameLogic::LevelID level, const Progress& progress) {
    Solution sol;
    sol.level = level;
    sol.seed = 1;
    sol.waitFrames = kWaitFrames;
    int balls = GameLogic::LevelManager::IsDiamondLevel(level) ? 1 : 3;
    for (int ball = 0; ball < balls; ++ball) {
        // The state before this shot: replay what is chosen so far and wait for the ball.
        auto s = NewSession(level, sol.seed);
        if (!s) return std::nullopt;
        s->Driver().SetShots(sol.shots, kWaitFrames);
        bool ready = s->RunUntil([&] { return s->Driver().Done() && s->Driver().BallReady(); },
                                 kFramesPerShot * static_cast<int>(sol.shots.size() + 1));
        if (!ready) return std::nullopt;
        // Let the ball settle for the same wait a shot has, then plan from there.
        for (int i = 0; i < kWaitFrames - 1; ++i) s->Frame();
        auto* lm = s->Levels();
        auto* player = GameLogic::ControlPlayer::Instance();
        engine::Vector3 ballPos = player->GetTransform()->Position();
        engine::Vector3 root = lm->LevelRoot()->GetTransform()->Position();
        std::vector<engine::Vector3> goals;
        if (GameLogic::LevelManager::IsDiamondLevel(level)) {
            for (auto* d : lm->SmallLevelDiamonds())
                if (!d->IsRecycle) goals.push_back(d->GetTransform()->Position());
        } else {
            for (auto& t : lm->LevelTargets)
                if (t && !t->HitReasonIsPlayer) goals.push_back(t->GetTransform()->Position());
        }
        auto aims = Candidates(ballPos, goals, root);
        // Every script is planned now, from this session's camera; the session then goes, since
        // the game's singletons allow one running game at a time.
        std::vector<engine::ScriptedInput> scripts;
        std::vector<std::vector<engine::ScriptedInput>> nudges;  // for the robustness check of a win
        scripts.reserve(aims.size());
        for (auto& a : aims) {
            scripts.push_back(ShotDriver::PlanShot(s->Scene(), Dir(a.angle), a.drag));
            std::vector<engine::ScriptedInput> v;
            for (auto [da, dd] : {std::pair{0.25f, 1.0f}, {-0.25f, 1.0f}, {0.6f, 1.0f}, {-0.6f, 1.0f}, {0.0f, 0.97f},
                                  {0.0f, 1.03f}})
                v.push_back(ShotDriver::PlanShot(s->Scene(), Dir(a.angle + da), std::min(4.0f, a.drag * dd)));
            nudges.push_back(std::move(v));
        }
        s.reset();
        int bestScore = -1;
        size_t best = 0;
        for (size_t i = 0; i < scripts.size(); ++i) {
            auto shots = sol.shots;
            shots.push_back(scripts[i]);
            Outcome o = Simulate(level, sol.seed, shots);
            if (progress && i % 25 == 0)
                progress(fmt::format("Level_{}_{}: ball {}, aim {}/{}, best {}", level.FirID, level.SecID, ball + 1, i + 1,
                                     scripts.size(), std::max(bestScore, 0)));
            if (o.won) {
                bool robust = true;
                for (auto& n : nudges[i]) {
                    auto alt = sol.shots;
                    alt.push_back(n);
                    if (!Simulate(level, sol.seed, alt).won) {
                        robust = false;
                        break;
                    }
                }
                if (robust) {
                    // It must also win where the game plays it: after the group's earlier levels.
                    Solution done = sol;
                    done.shots.push_back(scripts[i]);
                    if (level.SecID == 1 || PlaysInGame(done)) return done;
                }
                continue;
            }
            if (!o.lost && o.score > bestScore) {
                bestScore = o.score;
                best = i;
            }
        }
        if (bestScore < 0) return std::nullopt;
        sol.shots.push_back(scripts[best]);
    }
    return std::nullopt;
}

ReplayResult LevelSolver::Replay(const Solution& solution) {
    ReplayResult r;
    auto s = NewSession(solution.level, solution.seed);
    if (!s) {
        r.detail = "the level could not be started";
        return r;
    }
    s->Driver().SetShots(solution.shots, solution.waitFrames);
    int budget = kFramesPerShot * static_cast<int>(solution.shots.size() + 1);
    s->RunUntil([&] { return s->Won() || s->Lost() || (s->Driver().Done() && s->Driver().BallReady()); }, budget);
    r.won = s->Won();
    r.shots = static_cast<int>(s->Driver().ShotsFired());
    r.hash = s->StateHash();
    auto* lm = s->Levels();
    if (!r.won && lm)
        r.detail = GameLogic::LevelManager::IsDiamondLevel(lm->CurLevel())
                       ? fmt::format("{} of {} diamonds collected", lm->LevelDiamondCount(), s->DiamondsLaidOut())
                       : fmt::format("{} targets hit, {} left standing", lm->HitTargetCount(), lm->CurTargetCount() - lm->HitTargetCount());
    return r;
}

}  // namespace carom
