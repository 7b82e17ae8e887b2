/*
 * Slides a row of glowing chevrons along the pad. Awake derives the direction and half length of
 * the run from the accelerator's force and the pad's plate, then builds the chevrons with one
 * material apiece. Update hands the frame's time step to Animate, which eases the speed, advances
 * the shared _travel and places each chevron through ChevronOffset. ChevronOffset divides by the
 * number of chevrons, so it has meaning only after Awake.
 */
#include "objects/AcceleratorLook.h"

#include <algorithm>
#include <cmath>

#include "objects/Accelerator.h"
#include "objects/PropMeshes.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/GameClock.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(AcceleratorLook);

using engine::Color;
using engine::Vector3;

namespace {
constexpr Color Chevron = Color::FromRgb(0xFFF76A);
constexpr Color Boost = Color::FromRgb(0xFFFFFF);
}  // namespace

void AcceleratorLook::Awake() {
    auto* acc = GetGameObject()->GetComponentInParent<Accelerator>();
    _accelerator = acc;
    engine::Transform* pad = acc ? acc->GetTransform() : GetTransform()->Parent();
    engine::Transform* self = GetTransform();
    // The run, in the pad's own units: the force turned into the pad's frame, laid flat.
    Vector3 half{1.0f, 0.0f, 1.5f};
    if (engine::Transform* plate = pad ? pad->Find("Plate") : nullptr) half = plate->LocalScale() * 0.5f;
    if (acc && pad) {
        Vector3 s = pad->LossyScale();
        Vector3 local = pad->InverseTransformDirection(acc->Force);
        // Dividing by the scale gives a direction in pad units: on an unrotated pad scaled (1, 1,
        // 3), a force of (3, 0, 3) becomes (3, 0, 1). An axis with zero scale contributes nothing
        // instead of dividing by zero.
        local = {s.x != 0.0f ? local.x / s.x : 0.0f, 0.0f, s.z != 0.0f ? local.z / s.z : 0.0f};
        if (local.SqrMagnitude() > 1e-8f) _dir = local.Normalized();
    }
    const float margin = 0.2f;
    float ax = std::fabs(_dir.x), az = std::fabs(_dir.z);
    // Distance from the centre to the plate's border along _dir; an axis the run barely touches
    // gets 1e9 so the other one decides. With half (1, 0, 1.5) and _dir +z, along is 1.5 and
    // across is 1.
    float along = std::min(ax > 1e-4f ? std::fabs(half.x) / ax : 1e9f, az > 1e-4f ? std::fabs(half.z) / az : 1e9f);
    float across = std::min(ax > 1e-4f ? std::fabs(half.z) / ax : 1e9f, az > 1e-4f ? std::fabs(half.x) / az : 1e9f);
    // The lower bound keeps the run's length above zero, which the fmod and the divisions by 2 *
    // _half rely on.
    _half = std::max(0.2f, along - margin);
    self->SetLocalRotation(engine::Quaternion::LookRotation(_dir));

    float halfWidth = std::clamp(across * 0.55f, 0.2f, 0.6f);
    auto mesh = PropMeshes::Chevron(halfWidth, halfWidth * 0.8f, 0.22f, Color::White());
    // A half run of 1.3 gives 2.6 / 0.75, so 3 chevrons; ChevronOffset then spreads them evenly,
    // about 0.87 apart.
    size_t count = static_cast<size_t>(std::clamp(std::floor(2.0f * _half / Spacing), 2.0f, 8.0f));
    for (size_t i = 0; i < count; ++i) {
        _mats.push_back(PropMeshes::Glow(Chevron));
        auto* mr = PropMeshes::AddVisual(self, "Chevron" + std::to_string(i), mesh, _mats.back());
        _chevrons.push_back(mr->GetTransform());
    }
    Animate(0.0f);
}

void AcceleratorLook::Update() { Animate(Clock().DeltaTime()); }

float AcceleratorLook::ChevronOffset(size_t i) const {
    float length = 2.0f * _half;
    float step = length / static_cast<float>(_chevrons.size());
    float u = std::fmod(_travel + step * static_cast<float>(i), length);
    return u - _half;
}

void AcceleratorLook::Animate(float dt) {
    const Accelerator* acc = _accelerator.Get();
    bool pushing = acc && acc->ForceTarget();
    float target = pushing ? BoostSpeed : IdleSpeed;
    // The cap at 1 stops a frame longer than 0.125 s from overshooting the target speed.
    _speed += (target - _speed) * std::min(1.0f, dt * 8.0f);
    _travel = std::fmod(_travel + _speed * dt, 2.0f * _half);
    float glow = (_speed - IdleSpeed) / (BoostSpeed - IdleSpeed);
    for (size_t i = 0; i < _chevrons.size(); ++i) {
        float z = ChevronOffset(i);
        _chevrons[i]->SetLocalPosition({0, 0.012f, z});
        // Fades in over the back fifth of the run and out over the front fifth.
        float u = (z + _half) / (2.0f * _half);
        // The fades hide the jump when a chevron wraps from the front to the back: u = 0.1 gives
        // alpha 0.5, and both ends give 0.
        float a = std::clamp(u / 0.2f, 0.0f, 1.0f) * std::clamp((1.0f - u) / 0.2f, 0.0f, 1.0f);
        Color c = Color::Lerp(Chevron, Boost, 0.5f * glow);
        _mats[i]->SetColor({c.r, c.g, c.b, a});
    }
}

}  // namespace GameLogic
