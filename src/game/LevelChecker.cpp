/*
 * Turns command-line paths into level files and puts each file through a chain of checks that
 * append one-line problems to a list the caller owns. The level is loaded and built in a private
 * scene; a failure there ends the check, while later findings add up. Names, document lists,
 * diamond paths and bounds are checked before the settle test, because stepping the scene may move
 * the pieces. A stored solution is replayed last, if asked for, and only for a level with no
 * problem so far; the resource roots are switched for that time.
 */
#include "game/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <tuple>

#include <fmt/format.h>

#include "game/LevelMechanics.h"
#include "game/LevelSolver.h"
#include "level/Solution.h"
#include "level/ILevelCheckable.h"
#include "level/LevelDataMono.h"
#include "level/LevelManager.h"
#include "objects/LevelTarget.h"
#include "platform/core/ParseNumber.h"
#include "platform/render/Mesh.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace carom {

namespace fs = std::filesystem;

namespace {

// Climbs from `o` to `root`, putting each parent's name in front, which gives for example
// "Level_2_1/D_Path/Marker". The root's own name is included, and for `root` itself it is the
// whole path.
std::string NodePath(const engine::SceneObject* o, const engine::SceneObject* root) {
    std::string p;
    for (const engine::SceneObject* c = o; c; c = c->GetTransform()->Parent() ? c->GetTransform()->Parent()->GetGameObject() : nullptr) {
        p = p.empty() ? c->Name() : c->Name() + "/" + p;
        if (c == root) break;
    }
    return p;
}

void Walk(engine::SceneObject* o, const std::function<void(engine::SceneObject*)>& fn) {
    fn(o);
    for (size_t i = 0; i < o->GetTransform()->ChildCount(); ++i) Walk(o->GetTransform()->GetChild(i)->GetGameObject(), fn);
}

}  // namespace

// Arguments keep their order; only the files found under one directory are sorted among
// themselves. A file named directly is taken whatever its name, and one reached through two
// arguments appears twice. A missing path becomes a problem, but the other arguments are still
// expanded.
std::vector<fs::path> LevelChecker::Expand(const std::vector<std::string>& args, std::vector<std::string>& problems) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& a : args) {
        fs::path p(a);
        if (fs::is_directory(p, ec)) {
            std::vector<fs::path> found;
            for (auto& e : fs::recursive_directory_iterator(p, ec)) {
                std::string name = e.path().filename().string();
                if (e.is_regular_file() && name.rfind("Level_", 0) == 0 && e.path().extension() == ".json")
                    found.push_back(e.path());
            }
            // In play order: by directory, then group and sub-level as numbers (Level_2_1 before
            // Level_10_1), names that are no level's last.
            auto key = [](const fs::path& f) {
                int g = INT32_MAX, sub = INT32_MAX;
                std::string stem = f.stem().string();
                // Both numbers must be read: "Level_7" sets `g` to 7 and then stops, so both go
                // back to INT32_MAX and the file sorts after the numbered ones of its directory.
                if (std::sscanf(stem.c_str(), "Level_%d_%d", &g, &sub) != 2) g = sub = INT32_MAX;
                // The stem comes last to break ties, so names without numbers have a fixed order
                // too.
                return std::tuple(f.parent_path(), g, sub, stem);
            };
            std::sort(found.begin(), found.end(), [&](const fs::path& a, const fs::path& b) { return key(a) < key(b); });
            out.insert(out.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(p, ec)) {
            out.push_back(p);
        } else {
            problems.push_back(a + ": no such file or directory");
        }
    }
    return out;
}

bool LevelChecker::CheckFile(const fs::path& file, std::vector<std::string>& problems) const {
    // `problems` may already hold other files' lines, so this file is judged by whether the list
    // has grown.
    size_t before = problems.size();
    const std::string f = file.string();
    auto report = [&](const std::string& node, const std::string& field, const std::string& problem) {
        problems.push_back(engine::PrefabIssue{f, node, field, problem}.ToString());
    };

    std::string error;
    auto asset = engine::Prefab::LoadFile(f, &error);
    if (!asset) {
        problems.push_back(error);
        return false;
    }

    // A scene of its own, so that nothing of the game (no "Main", no services) takes part.
    engine::Scene scene;
    engine::Scene* previous = engine::Scene::Active();
    scene.MakeActive();
    // Declared after `scene` and so destroyed before it: the previous scene is active again by the
    // time this one goes, on every return path below.
    struct Restore {
        engine::Scene* p;
        ~Restore() {
            if (p) p->MakeActive();
        }
    } restore{previous};

    // Meshes are decoded as the level is built, even after a replayed solution made them owed:
    // a malformed one is this level's problem, reported here.
    struct EagerMeshes {
        // Initialized before the constructor's body changes the setting, so the destructor puts
        // back what the caller had.
        bool was = engine::Mesh::DecodeOnFirstUse();
        EagerMeshes() { engine::Mesh::SetDecodeOnFirstUse(false); }
        ~EagerMeshes() { engine::Mesh::SetDecodeOnFirstUse(was); }
    } eagerMeshes;
    std::vector<engine::PrefabIssue> issues;
    auto built = engine::Prefab::Build(asset, scene, issues);
    // Issues are passed on even when a root was built; the checks then go on with what there is,
    // and the file still fails.
    for (auto& i : issues) problems.push_back(i.ToString());
    if (!built) return false;
    // `built` is moved from here, so everything below works through `root`, which the scene now
    // holds.
    engine::SceneObject* root = scene.Adopt(std::move(built), nullptr, false);
    const std::string rootName = root->Name();

    // Identity against the file name.
    std::smatch m;
    std::string stem = file.stem().string();
    // regex_match needs the whole stem to fit, so "Level_3_6" and "Level_3_1b" are both refused.
    static const std::regex kName(R"(Level_(\d+)_([1-5]))");
    auto* mono = root->GetComponent<GameLogic::Config::LevelDataMono>();
    int group = 0;
    if (!std::regex_match(stem, m, kName)) {
        report(rootName, "", "file name must be Level_<group>_<1..5>.json");
    } else if (!engine::ParseNumber(m[1].str(), group)) {
        report(rootName, "", "group " + m[1].str() + " in the file name is out of range");
    } else {
        // The pattern leaves a single digit from 1 to 5 in the second match, so subtracting '0'
        // gives its value: "Level_12_3" is group 12, sub-level 3.
        GameLogic::LevelID expected{group, m[2].str()[0] - '0'};
        if (rootName != stem) report(rootName, "name", "root must be named \"" + stem + "\"");
        if (!mono)
            report(rootName, "components", "root has no LevelDataMono");
        else if (mono->data.ID != expected)
            report(rootName, "LevelDataMono.ID", "is " + mono->data.ID.ToString() + " but the file is level " + expected.ToString());
    }
    if (asset->doc) {
        for (const auto& p : LevelMechanics::CheckNeeds(*asset->doc)) report(rootName, "needs", p);
        for (const auto& p : LevelMechanics::CheckGuards(*asset->doc)) report(rootName, "guards", p);
    }
    if (!root->GetTransform()->Find("OriginalPosition")) report(rootName, "children", "no \"OriginalPosition\" start marker");

    // Diamond paths: every direct "D_Path" child listed and none empty.
    if (mono) {
        for (auto& p : mono->data.DiamondPath) {
            if (p && p->GetTransform()->ChildCount() == 0)
                report(NodePath(p.Get(), root), "children", "diamond path has no diamond markers");
        }
        for (size_t i = 0; i < root->GetTransform()->ChildCount(); ++i) {
            auto* c = root->GetTransform()->GetChild(i)->GetGameObject();
            if (c->Name().rfind("D_Path", 0) != 0) continue;
            // Compared by object, not by name, so two children with the same name are told apart.
            bool listed = std::any_of(mono->data.DiamondPath.begin(), mono->data.DiamondPath.end(),
                                      [c](const auto& r) { return r.Get() == c; });
            if (!listed) report(NodePath(c, root), "", "diamond path is not listed in LevelDataMono.DiamondPath");
        }
    }

    // Bounds and the pieces' own checks.
    engine::Vector3 origin = root->GetTransform()->Position();
    // Positions are taken relative to the root, so it does not matter where the root itself
    // stands. The limits are inclusive: x = 7.5 passes and x = 7.6 is reported. Height is shown in
    // the message but has no limit.
    Walk(root, [&](engine::SceneObject* o) {
        engine::Vector3 p = o->GetTransform()->Position() - origin;
        if (std::fabs(p.x) > ArenaHalfWidth || std::fabs(p.z) > ArenaHalfLength)
            report(NodePath(o, root), "position",
                   fmt::format("({:.2f}, {:.2f}, {:.2f}) lies outside the arena (x within ±{}, z within ±{})", p.x, p.y, p.z,
                               ArenaHalfWidth, ArenaHalfLength));
        for (auto& c : o->Components()) {
            // Only components that implement this interface bring checks of their own. Their lines
            // get the file and node path put in front here.
            if (auto* chk = dynamic_cast<const GameLogic::ILevelCheckable*>(c.get())) {
                std::vector<std::string> own;
                chk->CheckLevel(own);
                for (auto& line : own) problems.push_back(f + ": " + NodePath(o, root) + ": " + line);
            }
        }
    });

    // Settle test: the level untouched for a few seconds; no target may move or fall.
    auto targets = root->GetComponentsInChildren<GameLogic::LevelTarget>();
    // Recorded before the first step as the reference for the comparison below. Targets marked
    // IsMovable are left out, so their motion is not reported.
    std::vector<std::pair<engine::Ref<GameLogic::LevelTarget>, engine::Vector3>> start;
    for (auto* t : targets)
        if (!t->IsMovable) start.emplace_back(t, t->GetTransform()->Position());
    // The default 3 seconds at 60 steps a second make 180 frames. Rounding keeps a product just
    // under a whole number from losing a frame.
    int frames = static_cast<int>(std::lround(_options.settleSeconds * 60.0f));
    for (int i = 0; i < frames; ++i) {
        scene.Step(1.0 / 60.0);
        scene.EndFrame();
    }
    for (auto& [t, p0] : start) {
        if (!t) continue;
        engine::Vector3 p1 = t->GetTransform()->Position();
        // The straight distance between first and last position; movement in between is not
        // measured. With the default tolerance of 0.02, a drift of 0.015 passes and 0.03 is
        // reported.
        float d = engine::Vector3::Distance(p0, p1);
        if (d > _options.settleTolerance)
            report(NodePath(t->GetGameObject(), root), "position",
                   fmt::format("target moves {:.3f} units when the level settles untouched for {:.0f} s", d,
                               _options.settleSeconds));
    }
    // Decided by the ID in the level's data, not by the file name. Without a LevelDataMono the
    // level counts as an ordinary one and so needs targets.
    bool diamondLevel = mono && GameLogic::LevelManager::IsDiamondLevel(mono->data.ID);
    if (targets.empty() && !diamondLevel) report(rootName, "", "level has no targets");
    if (diamondLevel && (!mono || mono->data.DiamondPath.empty()))
        report(rootName, "LevelDataMono.DiamondPath", "a diamond level needs at least one diamond path");
    // The replay is the costly step and needs the ID from the data, so it is left out once this
    // file has added a problem.
    if (_options.requireSolution && problems.size() == before && mono) CheckSolution(file, mono->data.ID, problems);
    return problems.size() == before;
}

void LevelChecker::CheckSolution(const fs::path& file, GameLogic::LevelID id, std::vector<std::string>& problems) const {
    // The level file is played from its own data root when it lies in one (".../Prefabs/Level/"),
    // laid over the shipped data, so a changed copy is played as it is.
    fs::path dir = fs::absolute(file).parent_path();
    std::vector<fs::path> roots;
    // "copy/Prefabs/Level/Level_2_1.json" gives the root "copy", two directories above the file's
    // own. For a level that lies elsewhere only the shipped root is used.
    if (dir.filename() == "Level" && dir.parent_path().filename() == "Prefabs") roots.push_back(dir.parent_path().parent_path());
    fs::path shipped = engine::Resources::Root();
    roots.push_back(shipped);
    engine::Resources::SetRoots(roots);
    std::string error;
    // The solution is looked up under the shipped root even when the level comes from another one,
    // so a changed copy is tested against the shipped solution.
    auto sol = Solution::Load(Solution::PathFor(shipped, id), &error);
    std::string rootName = file.stem().string();
    if (!sol) {
        problems.push_back(file.string() + ": " + rootName + ": solution: " + error);
    } else {
        ReplayResult r = LevelSolver::Replay(*sol);
        if (!r.won)
            problems.push_back(file.string() + ": " + rootName + ": solution: the stored solution does not win (" + r.detail + ")");
    }
    // Reached after a failed load as well as after a replay; otherwise the next file's lookups
    // would still go through this level's root.
    engine::Resources::SetRoot(shipped);
}

}  // namespace carom
