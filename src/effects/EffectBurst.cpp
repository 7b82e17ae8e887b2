/*
 * Plays a short burst that grows, spins and fades out. Enabling the object restarts it, and each
 * Update advances the clock and hands the progress to Apply, which sets scale, rotation and
 * colour.
 */
#include "effects/EffectBurst.h"

#include "platform/render/BaseRenderer.h"
#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(EffectBurst);

void EffectBurst::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    r.Field("duration", duration);
    r.Field("startScale", startScale);
    r.Field("endScale", endScale);
    r.Field("spin", spin);
    r.Field("color", color);
}

void EffectBurst::OnEnable() {
    _elapsed = 0.0f;
    if (_materials.empty())
        for (auto* br : GetGameObject()->GetComponentsInChildren<engine::BaseRenderer>(true)) _materials.push_back(br->Material());
    Apply(0.0f);
}

void EffectBurst::Update() {
    // The frame that passes the end is still applied, clamped to 1, so the burst finishes at
    // exactly endScale and fully transparent.
    if (_elapsed > duration) return;
    _elapsed += Clock().DeltaTime();
    Apply(duration > 0.0f ? _elapsed / duration : 1.0f);
}

void EffectBurst::Apply(float t) {
    t = engine::Mathf::Clamp01(t);
    // Fast at first, then slowing: t = 0.5 gives 0.75, so a scale from 1 to 3 is already at 2.5.
    float eased = 1.0f - (1.0f - t) * (1.0f - t);
    float s = engine::Mathf::LerpUnclamped(startScale, endScale, eased);
    GetTransform()->SetLocalScale({s, s, s});
    if (spin != 0.0f) GetTransform()->SetLocalEulerAngles({0.0f, spin * _elapsed, 0.0f});
    engine::Color c = color;
    c.a = color.a * (1.0f - t);
    for (auto& m : _materials) m->SetColor(c);
}

}  // namespace GameLogic
