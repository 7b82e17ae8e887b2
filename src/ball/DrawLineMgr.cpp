/*
 * Predicts the aimed ball's path by chaining sphere sweeps and shows it with pooled line
 * renderers. Draw lowers the pool's show flags, walks the path cast by cast, claims one segment
 * per stretch and finally copies the flags to the renderers, so the order reset, claim, apply
 * matters. Cast keeps the sweeps of the previous drawing and reuses an answer while arguments,
 * mask and query epoch are unchanged. The static calls for drawing, hiding and mode do nothing
 * until Init has made the shared instance.
 */
#include "ball/DrawLineMgr.h"

#include <algorithm>

#include "foundation/Const.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(DrawLineMgr);

using engine::Vector3;

// ---- LineInfo ----

DrawLineMgr::LineInfo::LineInfo(engine::SceneObject* objParent, float width, std::shared_ptr<engine::Material> mat) {
    engine::SceneObject* obj = objParent->GetScene()->CreateObject("line", objParent->GetTransform());
    auto* lr = obj->AddComponent<engine::LineRenderer>();
    lr->SetWidth(width, width);
    lr->SetColors(engine::Color::White(), engine::Color::White());
    lr->SetCastShadows(false);
    lr->SetReceiveShadows(false);
    lr->SetTextureMode(engine::ELineTextureMode::Tile);
    if (mat) lr->SetSharedMaterial(std::move(mat));
    lr->SetPositionCount(2);
    // Matches `isShow` at false, so a fresh segment stays hidden until Set claims it and Draw
    // applies the flag.
    lr->SetEnabled(false);
    line = lr;
}

void DrawLineMgr::LineInfo::Set(Vector3 start, Vector3 end, engine::Color color, bool bAplha) {
    if (auto* lr = line.Get()) {
        lr->SetPositionCount(2);
        lr->SetPosition(0, start);
        lr->SetPosition(1, end);
        lr->SetColors({color.r, color.g, color.b, 1.0f}, {color.r, color.g, color.b, bAplha ? 0.5f : 1.0f});
    }
    isShow = true;
}

void DrawLineMgr::LineInfo::Draw() {
    auto* lr = line.Get();
    // A segment claimed again in the next drawing has its flag lowered and raised before this
    // test, so its renderer isn't toggled.
    if (lr && lr->Enabled() != isShow) lr->SetEnabled(isShow);
}

void DrawLineMgr::LineInfo::HideLine() {
    isShow = false;
    Draw();
}

// ---- DrawLineMgr ----

DrawLineMgr* DrawLineMgr::Init(std::shared_ptr<engine::Material> m) {
    // A later call returns the existing instance and drops `m`; with no active scene the result is
    // null and a later call can still create it.
    if (!_ins) {
        engine::Scene* scene = engine::Scene::Active();
        if (!scene) return nullptr;
        engine::SceneObject* obj = scene->CreateObject("Lines");
        _ins = obj->AddComponent<DrawLineMgr>();
        _ins->mat = std::move(m);
    }
    return _ins.Get();
}

void DrawLineMgr::DrawLine(Vector3 pos, Vector3 dir, float radius, engine::Color color, std::vector<BallPathPoint>& path) {
    // The sweep uses a slightly smaller sphere so that a ball resting against a wall still sees it.
    if (auto* ins = _ins.Get()) ins->Draw(pos, dir, radius - 0.01f, color, path);
}

void DrawLineMgr::HideLine() {
    if (auto* ins = _ins.Get()) ins->_HideAllLine();
}

void DrawLineMgr::SetLineState(bool islong) {
    auto* ins = _ins.Get();
    if (!ins) return;
    ins->lineLength = islong ? LongLength : ShortLength;
    ins->reflectCount = islong ? LongReflectCount : 0.0f;
}

void DrawLineMgr::OnDestroy() {
    if (_ins.Get() == this) _ins.Reset();
}

// The slot counts as taken only once Set raises `isShow`, so call Set before asking for another.
// `w` and `m` matter only when the pool grows.
DrawLineMgr::LineInfo& DrawLineMgr::GetLineInfo(engine::SceneObject* obj, float w,
                                                const std::shared_ptr<engine::Material>& m) {
    for (auto& info : lineInfos)
        if (!info->isShow) return *info;
    lineInfos.push_back(std::make_unique<LineInfo>(obj, w, m));
    return *lineInfos.back();
}

void DrawLineMgr::ResetLines() {
    for (auto& info : lineInfos) info->isShow = false;
}

// Must follow the last Set of a drawing: if the previous one used three segments and this one uses
// one, slots 1 and 2 are switched off here.
void DrawLineMgr::_DrawStartLine(engine::Color /*color*/) {
    for (auto& info : lineInfos) info->Draw();
}

void DrawLineMgr::_HideAllLine() {
    for (auto& info : lineInfos) info->HideLine();
}

std::vector<const DrawLineMgr::LineInfo*> DrawLineMgr::ShownLines() const {
    std::vector<const LineInfo*> out;
    for (auto& info : lineInfos)
        if (info->isShow) out.push_back(info.get());
    return out;
}

bool DrawLineMgr::Cast(engine::PhysicsWorld& physics, size_t index, Vector3 origin, float radius, Vector3 direction,
                       float maxDistance, engine::RaycastHit& hit) {
    // A cast that sweeps nothing answers false and touches nothing, as the world's own would.
    if (!engine::PhysicsWorld::SphereCastSweeps(radius, direction, maxDistance)) return false;
    // The first real cast of a drawing reads the epoch, where the sweep would apply the scene's
    // pending changes anyway.
    if (!epochChecked) {
        const uint64_t epoch = physics.QueryEpoch();
        if (epoch != sweepEpoch) sweeps.clear();
        sweepEpoch = epoch;
        epochChecked = true;
    }
    if (index < sweeps.size()) {
        const Sweep& k = sweeps[index];
        if (k.origin == origin && k.radius == radius && k.direction == direction && k.maxDistance == maxDistance) {
            if (k.hit) hit = k.result;
            return k.hit;
        }
        // A different cast here: the later ones follow from it and differ too.
        sweeps.resize(index);
    }
    Sweep k{origin, radius, direction, maxDistance, false, {}};
    ++sweepCount;
    k.hit = physics.SphereCast(origin, radius, direction, maxDistance, sweepMask, engine::EQueryTriggers::Collide, k.result);
    if (k.hit) hit = k.result;
    // A cast that swept nothing leaves no entry, so `index` can lie past the end; storing then
    // would file the answer under the wrong index.
    if (sweeps.size() == index) sweeps.push_back(k);
    return k.hit;
}

void DrawLineMgr::Draw(Vector3 startPos, Vector3 dir, float radius, engine::Color color, std::vector<BallPathPoint>& path) {
    ResetLines();
    path.clear();
    // One length budget for the whole path: in long mode a wall 8 units away leaves 12 for the
    // rest.
    float remaining = lineLength;
    Vector3 d = dir.Normalized();
    Vector3 s = startPos;
    const float h = startPos.y;
    const uint32_t mask = engine::Layers::GetMask({Const::LayerName::LevelObj, Const::LayerName::LevelTarget});
    engine::PhysicsWorld& physics = GetGameObject()->GetScene()->Physics();
    engine::SceneObject* self = GetGameObject();
    if (mask != sweepMask) sweeps.clear();
    sweepMask = mask;
    epochChecked = false;
    size_t casts = 0;

    // Bounce casts: each hit wall mirrors the aim and leaves a path point; any other object ends the
    // prediction there.
    for (int i = 1; static_cast<float>(i) <= reflectCount; ++i) {
        engine::RaycastHit hit;
        // A miss leaves the rest to the free segment below, which casts again under the next index
        // because its direction can differ.
        if (!Cast(physics, casts++, s, radius, d, remaining, hit)) break;
        // The ball's centre at contact: a wall at x = 5 with normal (-1, 0, 0) and radius 0.49
        // gives x = 4.51.
        Vector3 e = hit.point + hit.normal * radius;
        e.y = h;
        Vector3 from{s.x, h, s.z};
        float segment = (from - e).Magnitude();
        GetLineInfo(self, width, mat).Set(from, e, color, false);
        const bool wall = hit.gameObject && (hit.gameObject->CompareTag(Const::Tags::NormalWall) ||
                                             hit.gameObject->CompareTag(Const::Tags::BounceWall));
        if (!wall) {
            // A zero direction marks the end of the prediction, where no bounce follows.
            path.push_back({e, Vector3::Zero()});
            _DrawStartLine(color);
            return;
        }
        d = Vector3::Reflect(d, hit.normal).Normalized();
        path.push_back({e, d});
        remaining = std::max(0.0f, remaining - segment);
        s = e;
    }

    // The last, free segment. Its direction takes the start height as its vertical part, so at a
    // start height of 0 it runs level with the table.
    Vector3 last{d.x, h, d.z};
    // On a miss the end lies `remaining` times the unnormalized `last` away: d = (0.6, 0, 0.8)
    // with 5 units left moves 3 in x and 4 in z. This segment adds no path point, so with
    // `reflectCount` 0 `path` comes back empty.
    Vector3 e;
    engine::RaycastHit hit;
    if (Cast(physics, casts, s, radius, last.Normalized(), remaining, hit))
        e = hit.point + hit.normal * radius;
    else
        e = s + last * remaining;
    GetLineInfo(self, width, mat).Set(s, {e.x, h, e.z}, color, false);
    _DrawStartLine(color);
}

}  // namespace GameLogic
