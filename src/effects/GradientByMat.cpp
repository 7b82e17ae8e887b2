/*
 * Turns a pair of colours into a list of pooled materials ahead of time and later hands that list
 * to the GradientObj of the fading object. PrepareGradient must come before BeginGradient for a
 * pair, since only it fills GradientMap. Update attaches the queued components, unless
 * BeginGradient needs one sooner and adds it itself.
 */
#include "effects/GradientByMat.h"

#include <algorithm>
#include <cmath>

#include "effects/GradientObj.h"
#include "platform/log/Log.h"
#include "platform/render/BaseRenderer.h"
#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(GradientByMat);

namespace {
// Exact at both ends, so the last step shows precisely the end colour.
engine::Color LerpExact(engine::Color a, engine::Color b, float t) {
    float s = 1.0f - t;
    return {a.r * s + b.r * t, a.g * s + b.g * t, a.b * s + b.b * t, a.a * s + b.a * t};
}

bool ColorEquals(engine::Color a, engine::Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // The distance is squared, so a single channel may differ by just under 0.00001 and still
    // match.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
}  // namespace

bool GradientByMat::TwoColor::operator==(const TwoColor& o) const {
    return ColorEquals(color1, o.color1) && ColorEquals(color2, o.color2);
}

void GradientByMat::Deserialize(engine::FieldReader& r) {
    MonoSingleton<GradientByMat>::Deserialize(r);
    std::string mat;
    r.Field("OriginMat", mat);
    if (!mat.empty()) {
        OriginMat = engine::Material::Load(mat);
        if (!OriginMat) r.Report("OriginMat", "material \"" + mat + "\" could not be loaded");
    }
    r.Field("FramePerSecond", FramePerSecond);
    if (FramePerSecond < 1) {
        r.Report("FramePerSecond", "must be at least 1");
        FramePerSecond = 15;
    }
}

void GradientByMat::Init() { EnsurePool(); }

MaterialPool& GradientByMat::EnsurePool() {
    // Built on first use, so PrepareGradient also works before Init. The pool clones OriginMat at
    // this moment; assigning another material later does not reach it.
    if (!_materialPool) _materialPool = std::make_unique<MaterialPool>(OriginMat, PoolSize);
    return *_materialPool;
}

void GradientByMat::Update() {
    int added = 0;
    while (!_needToAddComp.empty() && added < MaxComponentsPerFrame) {
        engine::Ref<engine::SceneObject> go = _needToAddComp.front();
        _needToAddComp.erase(_needToAddComp.begin());
        // Counted before the checks, so an object that is gone or already has the component still
        // uses a slot. Seven queued entries drain as 3, 3 and 1 over three frames.
        ++added;
        if (auto* o = go.Get(); o && !o->GetComponent<GradientObj>()) o->AddComponent<GradientObj>();
    }
}

void GradientByMat::PrepareGradient(engine::SceneObject* go, engine::Color from, engine::Color to, float time) {
    if (go && std::none_of(_needToAddComp.begin(), _needToAddComp.end(), [go](const auto& r) { return r.Get() == go; }))
        _needToAddComp.emplace_back(go);
    TwoColor key = ColorToKey(from, to);
    // The duration is not part of the key. The first call for a pair fixes the number of steps,
    // and a later call with another time reuses that list.
    if (GradientMap.contains(key)) return;
    // In float, as the product of a float time and the step rate (15 × 0.4 is 6 steps, not 7).
    int n = static_cast<int>(std::ceil(static_cast<float>(FramePerSecond) * time));
    if (n < 1) n = 1;
    MaterialList list;
    list.reserve(static_cast<size_t>(n) + 1);
    MaterialPool& pool = EnsurePool();
    // The upper bound is inclusive: n = 6 gives seven materials with factors 0, 1/6 and so on up
    // to 1.
    for (int i = 0; i <= n; ++i) {
        auto m = pool.Spawn(true);
        m->SetColor(LerpExact(from, to, static_cast<float>(i) / static_cast<float>(n)));
        list.push_back(std::move(m));
    }
    GradientMap.emplace(key, std::move(list));
}

void GradientByMat::BeginGradient(engine::BaseRenderer* renderer, engine::Color from, engine::Color to, float time) {
    if (!renderer) {
        engine::Log::Error("GradientObj Error ");
        return;
    }
    engine::SceneObject* go = renderer->GetGameObject();
    auto* obj = go->GetComponent<GradientObj>();
    if (!obj) {
        obj = go->AddComponent<GradientObj>();
        // The component exists now, so the waiting entry is dropped and does not use up a slot in
        // Update.
        std::erase_if(_needToAddComp, [go](const auto& r) { return r.Get() == go; });
    }
    obj->BeginGradient(renderer, GetGradientList(from, to), time);
}

GradientByMat::MaterialList GradientByMat::GetGradientList(engine::Color from, engine::Color to) const {
    auto it = GradientMap.find(ColorToKey(from, to));
    return it == GradientMap.end() ? MaterialList{} : it->second;
}

void GradientByMat::RecycleMats() {
    MaterialPool& pool = EnsurePool();
    // The pool is a stack, so while it has room, returning a list back to front lets the next
    // Spawn calls hand its materials out in list order.
    for (auto& [key, list] : GradientMap)
        for (auto it = list.rbegin(); it != list.rend(); ++it) pool.Recycle(*it);
    GradientMap.clear();
    _needToAddComp.clear();
}

}  // namespace GameLogic
