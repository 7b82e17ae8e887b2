/*
 * Plays the whole life of a short-lived mark from one age counter. Start records the original
 * colours and the label's position, and Update derives scale, height and alpha from these and the
 * age, so no error builds up over frames. The object destroys itself once its lifetime is over.
 */
#include "effects/SoCloseMark.h"

#include <algorithm>

#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

ENGINE_REGISTER_COMPONENT(SoCloseMark);

void SoCloseMark::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    r.Field("lifetime", lifetime);
    r.Field("fade", fade);
    r.Field("rise", rise);
    r.ObjectRef("label", label);
}

void SoCloseMark::Start() {
    for (auto* renderer : GetGameObject()->GetComponentsInChildren<engine::BaseRenderer>(true)) {
        // Text carries its own colour, so it is tested before the material. A renderer with
        // neither is not recorded and does not fade.
        if (auto* text = dynamic_cast<engine::TextMesh*>(renderer))
            _parts.push_back({renderer, text->GetColor()});
        else if (auto m = renderer->Material())
            _parts.push_back({renderer, m->GetColor()});
    }
    if (auto* l = label.Get()) _labelStart = l->GetTransform()->LocalPosition();
    // Hidden until the first Update, so the mark does not flash at full size before the pop.
    GetTransform()->SetLocalScale(engine::Vector3::Zero());
}

void SoCloseMark::Update() {
    _age += Clock().DeltaTime();
    if (_age >= lifetime) {
        GetGameObject()->GetScene()->Destroy(GetGameObject());
        return;
    }
    // Pop: overshoot to 1.15 in 0.15 s, settle at 1 by 0.3 s.
    float s = _age < 0.15f ? 1.15f * (_age / 0.15f) : _age < 0.3f ? 1.15f - 0.15f * ((_age - 0.15f) / 0.15f) : 1.0f;
    // At 0.075 s the scale is 0.575, and at 0.225 s, on the way back, 1.075.
    GetTransform()->SetLocalScale({s, s, s});
    // rise is the distance covered over the whole lifetime, so half of it is reached at half the
    // age.
    if (auto* l = label.Get()) l->GetTransform()->SetLocalPosition(_labelStart + engine::Vector3{0.0f, rise * _age / lifetime, 0.0f});
    // With a lifetime of 2 and a fade of 0.5, alpha stays 1 until 1.5 s and is 0.5 at 1.75 s.
    float alpha = fade > 0.0f ? std::clamp((lifetime - _age) / fade, 0.0f, 1.0f) : 1.0f;
    for (auto& p : _parts) {
        auto* renderer = p.renderer.Get();
        if (!renderer) continue;
        engine::Color c = p.color;
        // Scales the recorded alpha, so a part that began half transparent fades from there.
        c.a *= alpha;
        if (auto* text = dynamic_cast<engine::TextMesh*>(renderer))
            text->SetColor(c);
        else
            renderer->Material()->SetColor(c);
    }
}
