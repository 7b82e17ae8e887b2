#include "game/LevelSolver.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <set>

#include <fmt/format.h>

#include "ball/ControlPlayer.h"
#include "foundation/config/ConfigManger.h"
#include "game/Autoplay.h"
#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "game/WorkerPool.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "level/LevelManager.h"
#include "objects/BounceWall.h"
#include "objects/LevelDiamond.h"
#include "objects/NormalWall.h"
#include "objects/LevelTarget.h"
#include "platform/scene/Scene.h"

namespace carom {

namespace {

using Shots = std::vector<engine::ScriptedInput>;

constexpr float kBallRadius = 0.5f;
// Frames the group's chain may spend between two levels: the result screen, the transition and the
// ads or offers the bot dismisses.
constexpr int kFramesBetweenLevels = 60 * 20;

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

ShotOutcome Simulate(GameLogic::LevelID level, uint32_t seed, const Shots& shots) {
    ShotOutcome o;
    auto s = NewSession(level, seed);
    if (!s) {
        o.lost = true;
        return o;
    }
    s->Driver().SetShots(shots, LevelSolver::WaitFrames);
    int budget = LevelSolver::FramesPerShot * static_cast<int>(shots.size() + 1);
    s->RunUntil([&] { return s->Won() || s->Lost() || (s->Driver().Done() && s->Driver().BallReady()); }, budget);
    o.won = s->Won();
    o.lost = s->Lost();
    o.score = Score(*s);
    o.hash = s->StateHash();
    return o;
}

std::string Encode(const ShotOutcome& o) {
    return fmt::format("{} {} {} {}", o.won ? 1 : 0, o.lost ? 1 : 0, o.score, o.hash);
}

ShotOutcome Decode(const std::string& s) {
    ShotOutcome o;
    int won = 0, lost = 1;
    uint64_t hash = 0;
    if (std::sscanf(s.c_str(), "%d %d %d %" SCNu64, &won, &lost, &o.score, &hash) != 4) {
        o.lost = true;  // a worker that died: the shot counts as lost
        return o;
    }
    o.won = won != 0;
    o.lost = lost != 0;
    o.hash = hash;
    return o;
}

engine::Vector3 Dir(float angleDeg) {
    float r = angleDeg * engine::Mathf::Deg2Rad;
    return {std::sin(r), 0.0f, std::cos(r)};
}

float AngleTo(engine::Vector3 from, engine::Vector3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * engine::Mathf::Rad2Deg;
}

// Where the ball waits and what is left to hit, in world space.
struct View {
    int balls = 0;  // balls a level starts with
    engine::Vector3 ball;
    engine::Vector3 root;
    std::vector<engine::Vector3> goals;
    // Lines the ball's centre reaches at the faces of the inner walls: a point on each and its
    // unit normal, in the horizontal plane.
    std::vector<std::pair<engine::Vector3, engine::Vector3>> cushions;
};

// The lines the ball's centre reaches at the fence (inner faces at x = ±6.5 and z = ±12, ball
// radius 0.5), as mirror maps of a point relative to the level root.
using Mirror = engine::Vector3 (*)(engine::Vector3);
constexpr Mirror kMirrors[] = {
    [](engine::Vector3 p) { return engine::Vector3{12.0f - p.x, 0, p.z}; },   // right fence
    [](engine::Vector3 p) { return engine::Vector3{-12.0f - p.x, 0, p.z}; },  // left fence
    [](engine::Vector3 p) { return engine::Vector3{p.x, 0, 23.0f - p.z}; },   // far fence
    [](engine::Vector3 p) { return engine::Vector3{p.x, 0, -23.0f - p.z}; },  // near fence
};

// The aims worth trying from the view, most promising first.
std::vector<Aim> Candidates(const View& v, const LevelSolver::Options& options) {
    std::vector<float> angles;
    for (auto g : v.goals) {
        float direct = AngleTo(v.ball, g);
        for (float off : {0.0f, 1.2f, -1.2f, 2.5f, -2.5f, 4.0f, -4.0f}) angles.push_back(direct + off);
    }
    // One cushion: aim at the goal mirrored across the line the ball's centre reaches. The near
    // fence is behind the start and left to the sweep.
    for (auto g : v.goals)
        for (int m = 0; m < 3; ++m)
            for (float off : {0.0f, 0.8f, -0.8f}) angles.push_back(AngleTo(v.ball, kMirrors[m](g - v.root) + v.root) + off);
    // Two cushions: the goal's image across the second fence, then across the first.
    for (auto g : v.goals)
        for (int first = 0; first < 4; ++first)
            for (int second = 0; second < 4; ++second) {
                if (first == second) continue;
                engine::Vector3 image = kMirrors[first](kMirrors[second](g - v.root)) + v.root;
                for (float off : {0.0f, 0.5f, -0.5f}) angles.push_back(AngleTo(v.ball, image) + off);
            }
    const float step = std::max(0.25f, options.sweepStep);
    // One cushion off an inner wall: the goal mirrored across the line of each of its faces.
    for (auto g : v.goals)
        for (auto [p, n] : v.cushions) {
            engine::Vector3 d{g.x - p.x, 0.0f, g.z - p.z};
            float k = 2.0f * (d.x * n.x + d.z * n.z);
            engine::Vector3 image{g.x - k * n.x, 0.0f, g.z - k * n.z};
            for (float off : {0.0f, 0.8f, -0.8f}) angles.push_back(AngleTo(v.ball, image) + off);
        }
    for (float a = 0.0f; a < 360.0f; a += step) angles.push_back(a);
    std::vector<Aim> out;
    out.reserve(angles.size() * options.pulls.size());
    for (float a : angles)
        for (float d : options.pulls) out.push_back({a, d});
    return out;
}

// Plays `shots` and, once the next ball is ready and has waited as a shot waits, plans the
// touches for the aims `choose` picks from what it sees. The session then goes, since the game's
// singletons allow one running game at a time.
std::optional<Shots> Plan(GameLogic::LevelID level, uint32_t seed, const Shots& shots,
                          const std::function<std::vector<Aim>(const View&)>& choose) {
    auto s = NewSession(level, seed);
    if (!s) return std::nullopt;
    s->Driver().SetShots(shots, LevelSolver::WaitFrames);
    bool ready = s->RunUntil([&] { return s->Driver().Done() && s->Driver().BallReady(); },
                             LevelSolver::FramesPerShot * static_cast<int>(shots.size() + 1));
    if (!ready || s->Won() || s->Lost()) return std::nullopt;
    for (int i = 0; i < LevelSolver::WaitFrames - 1; ++i) s->Frame();
    auto* lm = s->Levels();
    View v;
    v.balls = GameLogic::LevelManager::IsDiamondLevel(level) ? 1 : ConfigManger::Instance().GameParam()->PlayerDefaultLife;
    v.ball = GameLogic::ControlPlayer::Require().GetTransform()->Position();
    v.root = lm->LevelRoot()->GetTransform()->Position();
    if (GameLogic::LevelManager::IsDiamondLevel(level)) {
        for (auto* d : lm->SmallLevelDiamonds())
            if (!d->IsRecycle) v.goals.push_back(d->GetTransform()->Position());
    } else {
        for (auto& t : lm->LevelTargets)
            if (t && !t->HitReasonIsPlayer) v.goals.push_back(t->GetTransform()->Position());
    }
    std::vector<engine::Transform*> walls;
    for (auto* w : s->Scene().FindObjectsOfType<GameLogic::NormalWall>()) walls.push_back(w->GetTransform());
    for (auto* w : s->Scene().FindObjectsOfType<GameLogic::BounceWall>()) walls.push_back(w->GetTransform());
    for (engine::Transform* t : walls) {
        if (t->GetGameObject()->Name().rfind("Fence", 0) == 0) continue;  // the fence has its own banks
        engine::Vector3 n = t->Right();
        n.y = 0.0f;
        if (n.Magnitude() < 1e-4f) continue;
        n.Normalize();
        float reach = t->LossyScale().x * 0.5f + kBallRadius;
        engine::Vector3 c = t->Position();
        v.cushions.push_back({c + n * reach, n});
        v.cushions.push_back({c - n * reach, n});
    }
    Shots out;
    for (const Aim& a : choose(v)) out.push_back(ShotDriver::PlanShot(s->Scene(), Dir(a.angle), a.drag));
    return out;
}

Shots With(const Shots& shots, const engine::ScriptedInput& next) {
    Shots v = shots;
    v.push_back(next);
    return v;
}

}  // namespace

std::vector<ShotOutcome> LevelSolver::SimulateMany(GameLogic::LevelID level, uint32_t seed,
                                                   const std::vector<Shots>& shotLists, const WorkerPool& pool) {
    auto raw = pool.Map(shotLists.size(), [&](size_t i) { return Encode(Simulate(level, seed, shotLists[i])); });
    std::vector<ShotOutcome> out;
    out.reserve(raw.size());
    for (auto& r : raw) out.push_back(Decode(r));
    return out;
}

std::optional<Shots> LevelSolver::PlanAims(GameLogic::LevelID level, uint32_t seed, const Shots& shots,
                                           const std::vector<Aim>& aims) {
    return Plan(level, seed, shots, [&](const View&) { return aims; });
}

LevelSolver::ChainResult LevelSolver::PlaysInGame(const Solution& candidate) {
    ChainResult result;
    GameLogic::LevelID level = candidate.level;
    auto store = engine::KeyValueStore::OpenInMemory();
    engine::KeyValueStore* previous = engine::KeyValueStore::Current();
    engine::KeyValueStore::SetCurrent(store.get());
    store->SetInt("Level_Mode3", level.FirID);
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
            // The bot gives a level up after MaxFramesPerLevel of play, so this budget (that plus
            // the start and the screens between levels) never cuts a chain short that would end;
            // the bot asks to quit after the candidate's level, which ends the loop at once.
            const int budget = (Autoplay::MaxFramesPerLevel + kFramesBetweenLevels) * level.SecID + Autoplay::FramesBeforeStart;
            int frames = 0;
            for (; frames < budget && !scene.QuitRequested(); ++frames) runner.StepFrame();
            result.won = bot.Played() == level.SecID && bot.Lost() == 0;
            result.firstLost = bot.FirstLost();
            if (result.firstLost)
                result.why = fmt::format("level {} was lost", result.firstLost->ToString());
            else if (!result.won)
                result.why = fmt::format("{} of {} levels ended in {} frames", bot.Played(), level.SecID, frames);
        } else {
            result.why = "the game did not start";
        }
    }
    engine::KeyValueStore::SetCurrent(previous);
    return result;
}

LevelSolver::Result LevelSolver::Search(GameLogic::LevelID level, const Options& options, const WorkerPool& pool,
                                        const Progress& progress) {
    Result result;
    Solution base;
    base.level = level;
    base.seed = 1;
    base.waitFrames = WaitFrames;
    int balls = 1;  // read from the game's parameters when the first state is planned
    // Candidates are simulated in chunks, so that a win early in the order ends the search soon.
    const size_t chunk = std::max<size_t>(32, static_cast<size_t>(pool.Jobs()) * 8);
    static constexpr std::pair<float, float> kNudges[] = {{0.25f, 1.0f}, {-0.25f, 1.0f}, {0.6f, 1.0f},
                                                          {-0.6f, 1.0f}, {0.0f, 0.97f},  {0.0f, 1.03f}};
    struct Node {
        Shots shots;
        int score = 0;
        uint64_t hash = 0;
    };
    std::vector<Node> frontier{Node{}};
    for (int ball = 0; ball < balls && !frontier.empty(); ++ball) {
        std::vector<Node> next;
        for (size_t n = 0; n < frontier.size(); ++n) {
            const Node& node = frontier[n];
            std::vector<Aim> aims;
            auto scripts = Plan(level, base.seed, node.shots, [&](const View& v) {
                if (ball == 0) balls = v.balls;
                aims = Candidates(v, options);
                return aims;
            });
            if (!scripts) continue;
            for (size_t from = 0; from < scripts->size(); from += chunk) {
                size_t to = std::min(scripts->size(), from + chunk);
                if (options.maxSimulations > 0)
                    to = std::min<size_t>(
                        to, from + static_cast<size_t>(std::max<long>(1, options.maxSimulations - result.simulations)));
                std::vector<Shots> lists;
                for (size_t i = from; i < to; ++i) lists.push_back(With(node.shots, (*scripts)[i]));
                auto outcomes = SimulateMany(level, base.seed, lists, pool);
                for (size_t i = from; i < to; ++i) {
                    const ShotOutcome& o = outcomes[i - from];
                    if (options.maxSimulations > 0 && result.simulations >= options.maxSimulations) return result;
                    ++result.simulations;
                    if (o.won) {
                        Solution done = base;
                        done.shots = lists[i - from];
                        if (!options.robust) {
                            result.solution = done;
                            return result;
                        }
                        std::vector<Aim> nudged;
                        for (auto [da, dd] : kNudges) nudged.push_back({aims[i].angle + da, std::min(4.0f, aims[i].drag * dd)});
                        auto planned = PlanAims(level, base.seed, node.shots, nudged);
                        bool robust = planned.has_value();
                        if (planned) {
                            std::vector<Shots> alt;
                            for (auto& p : *planned) alt.push_back(With(node.shots, p));
                            auto checks = SimulateMany(level, base.seed, alt, pool);
                            for (auto& c : checks) {
                                ++result.simulations;
                                if (!c.won) {
                                    robust = false;
                                    break;
                                }
                            }
                        }
                        // The nudges count towards the cap: past it, the search has given up.
                        if (options.maxSimulations > 0 && result.simulations > options.maxSimulations) {
                            result.simulations = options.maxSimulations;
                            return result;
                        }
                        // It must also win where the game plays it: after the group's earlier levels.
                        // A level plays the same wherever it comes, so a rejection here means the
                        // earlier levels' stored solutions do not win any more: say so.
                        if (!robust) continue;
                        ChainResult chain = level.SecID == 1 ? ChainResult{true, {}, {}} : PlaysInGame(done);
                        if (chain.won) {
                            result.solution = done;
                            return result;
                        }
                        if (progress)
                            progress(fmt::format("Level_{}_{}: a win rejected: in the group's chain {}", level.FirID,
                                                 level.SecID, chain.why));
                        // An earlier level lost with its stored solution: no candidate can pass
                        // until that level is solved again.
                        if (chain.firstLost && chain.firstLost->SecID < level.SecID) return result;
                        continue;
                    }
                    if (!o.lost && o.score > node.score) next.push_back({lists[i - from], o.score, o.hash});
                }
                if (progress)
                    progress(fmt::format("Level_{}_{}: ball {}, state {}/{}, aim {}/{}, {} simulations", level.FirID,
                                         level.SecID, ball + 1, n + 1, frontier.size(), to, scripts->size(),
                                         result.simulations));
            }
        }
        // The best distinct states go on: most hits first, then search order.
        std::stable_sort(next.begin(), next.end(), [](const Node& a, const Node& b) { return a.score > b.score; });
        std::set<uint64_t> seen;
        frontier.clear();
        for (auto& c : next) {
            if (static_cast<int>(frontier.size()) >= options.beamWidth) break;
            if (seen.insert(c.hash).second) frontier.push_back(std::move(c));
        }
    }
    return result;
}

LevelSolver::Options LevelSolver::Options::Thorough() {
    Options o;
    o.beamWidth = 4;
    o.robust = false;
    o.sweepStep = 2.0f;
    o.pulls = {4.0f, 3.2f, 2.4f, 1.6f};
    return o;
}

std::optional<Solution> LevelSolver::Solve(GameLogic::LevelID level, const Progress& progress) {
    return Search(level, Options{}, WorkerPool(1), progress).solution;
}

namespace {
// Targets still in play that nothing has hit (a felled target leaves the level's list when it dies).
int StandingTargets(const GameLogic::LevelManager& lm) {
    int n = 0;
    for (const auto& t : lm.LevelTargets)
        if (t && !t->HitReasonIsPlayer) ++n;
    return n;
}
}  // namespace

ReplayResult LevelSolver::Replay(const Solution& solution) {
    ReplayResult r;
    auto s = NewSession(solution.level, solution.seed);
    if (!s) {
        r.detail = "the level could not be started";
        return r;
    }
    s->Driver().SetShots(solution.shots, solution.waitFrames);
    int budget = FramesPerShot * static_cast<int>(solution.shots.size() + 1);
    s->RunUntil([&] { return s->Won() || s->Lost() || (s->Driver().Done() && s->Driver().BallReady()); }, budget);
    r.won = s->Won();
    r.shots = static_cast<int>(s->Driver().ShotsFired());
    r.hash = s->StateHash();
    auto* lm = s->Levels();
    if (!r.won && lm)
        r.detail = GameLogic::LevelManager::IsDiamondLevel(lm->CurLevel())
                       ? fmt::format("{} of {} diamonds collected", lm->LevelDiamondCount(), s->DiamondsLaidOut())
                       : fmt::format("{} targets hit, {} left standing", lm->HitTargetCount(), StandingTargets(*lm));
    return r;
}

}  // namespace carom
