/*
 * Builds the eye, arms and rim once in Awake as visuals under this object, then turns only the
 * arms each frame. Update reads the parent whirlpool's two spiral holders to pick a target rate
 * and eases towards it, so the spin speeds up and slows down without a jump.
 */
#include "objects/WhirlpoolLook.h"

#include <algorithm>
#include <cmath>

#include "objects/PropMeshes.h"
#include "objects/Whirlpool.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/GameClock.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(WhirlpoolLook);

using engine::Color;

void WhirlpoolLook::Awake() {
    // May find none; Update then treats the pool as idle and the arms still turn.
    _pool = GetGameObject()->GetComponentInParent<Whirlpool>();
    engine::Transform* self = GetTransform();
    constexpr float R = PoolRadius;
    // Under the arms: the eye, deep blue at the centre fading out towards the rim.
    PropMeshes::AddVisual(self, "Eye",
                                      PropMeshes::Ring(0.0f, R * 0.55f, 64, Color::FromRgb(0x041A3A, 0.95f),
                                                       Color::FromRgb(0x0B3B73, 0.0f)),
                                      PropMeshes::Glow(Color::White()));
    auto* arms = PropMeshes::AddVisual(self, "Arms",
                                       PropMeshes::Spiral(3, 0.85f, 0.06f, R * 0.97f, 0.34f, Color::FromRgb(0xA8F0FF, 0.95f),
                                                          Color::FromRgb(0x1F6FC2, 0.9f)),
                                       PropMeshes::Glow(Color::White()));
    _spiral = arms->GetTransform();
    // The eye stays at height 0, the rim sits at 0.002 and the arms at 0.004, so no two layers
    // share a height and compete for the same depth.
    _spiral->SetLocalPosition({0, 0.004f, 0});
    auto* rim = PropMeshes::AddVisual(self, "Rim",
                                      PropMeshes::Ring(R * 0.9f, R, 72, Color::FromRgb(0xDFF8FF, 0.0f),
                                                       Color::FromRgb(0xDFF8FF, 0.85f)),
                                      PropMeshes::Glow(Color::White()));
    rim->GetTransform()->SetLocalPosition({0, 0.002f, 0});
}

void WhirlpoolLook::Update() {
    const Whirlpool* pool = _pool.Get();
    // A finished spiral still counts as busy until the whirlpool removes it.
    bool busy = pool && (pool->playerRotate || !pool->spiralRotates.empty());
    float target = busy ? BusyDegreesPerSecond : IdleDegreesPerSecond;
    // At 1/60 s the step is 1/12 of the gap, so the first busy frame goes from 150 to 175. The cap
    // at 1 makes a frame longer than 0.2 s land on the target instead of passing it.
    float dt = Clock().DeltaTime();
    // Eases to the new rate in about a fifth of a second.
    _rate += (target - _rate) * std::min(1.0f, dt * 5.0f);
    // Wrapped to one turn so that the float keeps its precision over a long session.
    _angle = std::fmod(_angle + _rate * dt, 360.0f);
    if (_spiral) _spiral->SetLocalRotation(engine::Quaternion::Euler(0, _angle, 0));
}

}  // namespace GameLogic
