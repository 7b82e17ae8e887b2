/*
 * Waits for the target above it in the hierarchy to report a hit, then scales its material's alpha
 * down to zero and disables the renderer. The fade continues even if the target stops reporting
 * the hit.
 */
#include "effects/GoalRing.h"

#include <algorithm>

#include "objects/LevelTarget.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

ENGINE_REGISTER_COMPONENT(GoalRing);

void GoalRing::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    r.Field("FadeSeconds", FadeSeconds);
    if (FadeSeconds < 0.0f) r.Report("FadeSeconds", "must not be negative");
}

void GoalRing::Awake() {
    _target = GetGameObject()->GetComponentInParent<GameLogic::LevelTarget>();
    _renderer = GetGameObject()->GetComponent<engine::MeshRenderer>();
}

void GoalRing::Update() {
    engine::MeshRenderer* r = _renderer.Get();
    GameLogic::LevelTarget* t = _target.Get();
    if (_out || !r || !t) return;
    if (_fade < 0.0f) {
        if (!t->IsHitting) return;
        _fade = 0.0f;
        // Captured once, because the fade overwrites the material's alpha; scaling the current
        // value on each frame would compound the fade.
        _alpha = r->Material()->GetColor().a;
    } else {
        _fade += Clock().DeltaTime();
    }
    // With 0.25 seconds, 0.1 seconds into the fade gives k = 0.6. A zero duration gives 0 without
    // dividing, so the ring goes out on the frame of the hit.
    float k = FadeSeconds > 0.0f ? std::clamp(1.0f - _fade / FadeSeconds, 0.0f, 1.0f) : 0.0f;
    if (k <= 0.0f) {
        r->SetEnabled(false);
        _out = true;
        return;
    }
    engine::Color c = r->Material()->GetColor();
    c.a = _alpha * k;
    r->Material()->SetColor(c);
}
