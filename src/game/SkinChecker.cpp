/*
 * Checks that each ball and tail skin record leads to a prefab that builds and can draw, and to an
 * icon that loads. Check runs CheckTable for both tables; that loads the records and passes their
 * prefabs to CheckModel, which builds them and searches the object tree for the needed component.
 * Findings are appended to one shared list, so a bad record does not hide the ones after it.
 */
#include "game/SkinChecker.h"

#include <fmt/format.h>

#include <functional>

#include "foundation/config/BallSkin.h"
#include "foundation/config/BallSkinConfig.h"
#include "foundation/config/ConfigLoadError.h"
#include "foundation/config/ConfigLoadTool.h"
#include "foundation/config/TailSkin.h"
#include "foundation/config/TailSkinConfig.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace carom {

namespace {

using Assets::Config::SkinDataBase;

// Whether `o` or a descendant carries a component that `has` accepts.
bool AnyInTree(engine::SceneObject* o, const std::function<bool(engine::SceneObject*)>& has) {
    // The object itself is tested before its children, and the search stops at the first hit.
    if (has(o)) return true;
    engine::Transform* t = o->GetTransform();
    for (size_t i = 0; i < t->ChildCount(); ++i)
        if (AnyInTree(t->GetChild(i)->GetGameObject(), has)) return true;
    return false;
}

// A renderer without a mesh, or with a mesh of no vertices, does not count, as nothing would be
// visible.
bool DrawsMesh(engine::SceneObject* o) {
    auto* r = o->GetComponent<engine::MeshRenderer>();
    return r && r->GetMesh() && r->GetMesh()->VertexCount() > 0;
}

bool HasTrail(engine::SceneObject* o) { return o->GetComponent<engine::TrailRenderer>() != nullptr; }

// Builds the prefab `resource` and reports under `where` (the record and field) what is wrong.
void CheckModel(const std::string& where, const std::string& resource, const char* draws,
                bool (*drawsTest)(engine::SceneObject*), std::vector<std::string>& problems) {
    // Tested separately so that a missing file reads as "not found", while a file that is there
    // but fails to load carries the loader's own error.
    if (!engine::Resources::Resolve(resource, {".json"})) {
        problems.push_back(fmt::format("{}: {} not found", where, resource));
        return;
    }
    std::string error;
    auto path = engine::Resources::Resolve(resource, {".json"});
    auto asset = engine::Prefab::LoadFile(path->string(), &error);
    if (!asset) {
        problems.push_back(fmt::format("{}: {}: {}", where, resource, error));
        return;
    }
    engine::Scene scene;  // a scratch scene: nothing is adopted or woken
    std::vector<engine::PrefabIssue> issues;
    // `root` is declared after `scene`, so it is destroyed first and the scene outlives the
    // objects built with it.
    auto root = engine::Prefab::Build(asset, scene, issues);
    for (const auto& i : issues) problems.push_back(fmt::format("{}: {}", where, i.ToString()));
    // The drawing test is skipped after build issues, since an incomplete tree could add a
    // misleading second message.
    if (!issues.empty() || !root) return;
    if (!AnyInTree(root.get(), drawsTest)) problems.push_back(fmt::format("{}: {} has no {}", where, resource, draws));
}

// `tail` selects the model rules and must fit the table and record types given.
template <class TTable, class TRecord>
void CheckTable(const char* table, bool tail, std::vector<std::string>& problems) {
    const std::string file = fmt::format("data/Config/{}.csv", table);
    std::unique_ptr<TTable> config;
    try {
        config = Assets::Config::ConfigLoadTool::LoadConfig<TTable, TRecord>();
    } catch (const Assets::Config::ConfigLoadError& e) {
        // Without the table there are no records to check, so only this table is abandoned; Check
        // still goes on to the next one.
        problems.push_back(e.what());
        return;
    }
    for (const auto& rec : config->GetDataList()) {
        const std::string id = fmt::format("{}: ID {}", file, rec->ID);
        const std::string model = fmt::format("Prefabs/Skin/{}", rec->SourceName);
        // A tail record names two prefabs by the same SourceName: one under Prefabs/Skin that
        // needs a trail, and one under Prefabs/Show that needs a mesh. A ball record has only the
        // first, and there it needs a mesh.
        if (tail) {
            CheckModel(id + ": SourceName", model, "TrailRenderer", &HasTrail, problems);
            CheckModel(id + ": SourceName", fmt::format("Prefabs/Show/{}", rec->SourceName), "MeshRenderer with a mesh",
                       &DrawsMesh, problems);
        } else {
            CheckModel(id + ": SourceName", model, "MeshRenderer with a mesh", &DrawsMesh, problems);
        }
        const std::string icon = fmt::format("Image/Icon/{}", rec->Icon);
        // The icon is loaded and not just located, so an unreadable image is reported too. Each
        // record yields at most one icon problem.
        auto iconPath = engine::Resources::Resolve(icon, {".png", ".jpg"});
        std::string error;
        if (!iconPath)
            problems.push_back(fmt::format("{}: Icon: {} not found", id, icon));
        else if (!engine::Texture::LoadFile(iconPath->string(), &error))
            problems.push_back(fmt::format("{}: Icon: {}", id, error));
    }
}

}  // namespace

bool SkinChecker::Check(std::vector<std::string>& problems) {
    // The list may already hold entries from the caller, so success means that this call added
    // none, not that the list is empty.
    size_t before = problems.size();
    CheckTable<Assets::Config::BallSkinConfig, Assets::Config::BallSkin>("BallSkin", false, problems);
    CheckTable<Assets::Config::TailSkinConfig, Assets::Config::TailSkin>("TailSkin", true, problems);
    return problems.size() == before;
}

}  // namespace carom
