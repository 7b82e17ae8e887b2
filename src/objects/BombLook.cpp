/*
 * Builds a danger ring and a spark glow in Awake, then redraws both from the clock's absolute
 * time. Each half is optional: the ring parts exist only for a positive radius, the spark parts
 * only when the parent has a "Spark" child, and Animate tests _edge and _spark before touching
 * them. Frames do not build on one another, so a skipped frame leaves no drift.
 */
#include "objects/BombLook.h"

#include <algorithm>
#include <cmath>

#include "objects/Bomb.h"
#include "objects/PropMeshes.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/GameClock.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(BombLook);

using engine::Color;
using engine::Vector3;

namespace {

constexpr Color Danger = Color::FromRgb(0xFF3B1F);
constexpr Color SparkHot = Color::FromRgb(0xFFF3B0);
constexpr Color SparkWarm = Color::FromRgb(0xFF9A1F);

// Smooth value noise in [0, 1] from a hash of whole steps of `x`: the spark's flicker.
float Flicker(float x) {
    // Scrambles the integer so that neighbouring steps give unrelated values. The arithmetic is
    // unsigned because it is meant to wrap; the low 16 bits are then scaled to 0..1.
    auto hash = [](int32_t n) {
        uint32_t h = static_cast<uint32_t>(n) * 0x9E3779B1u;
        h ^= h >> 15;
        h *= 0x85EBCA77u;
        h ^= h >> 13;
        return static_cast<float>(h & 0xFFFFu) / 65535.0f;
    };
    float f = std::floor(x);
    float u = x - f;
    // Flattens the slope at both ends of a step so the noise has no kinks where steps meet; 0.25
    // becomes about 0.156, while 0, 0.5 and 1 stay put.
    u = u * u * (3.0f - 2.0f * u);
    int32_t i = static_cast<int32_t>(f);
    return hash(i) + (hash(i + 1) - hash(i)) * u;
}

Color Alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace

void BombLook::Awake() {
    engine::Transform* self = GetTransform();
    PropMeshes::UseWorldUnits(self);
    auto* bomb = GetGameObject()->GetComponentInParent<Bomb>();
    // No bomb or a negative radius gives 0, which leaves out the whole ring.
    _radius = bomb ? std::max(0.0f, bomb->Radius) : 0.0f;

    if (_radius > 0.0f) {
        // Radius 2 puts the line between 1.9 and 2; a radius under RingWidth stops at 0, so the
        // line becomes a full disc.
        const float edgeIn = std::max(0.0f, _radius - RingWidth);
        _edgeMat = PropMeshes::Glow(Danger);
        _edge = PropMeshes::AddVisual(self, "DangerRing", PropMeshes::Ring(edgeIn, _radius, 96, Color::White(), Color::White()),
                                      _edgeMat)->GetTransform();
        // A faint fill that thickens towards the edge: the reach reads as an area, not a line.
        _fillMat = PropMeshes::Glow(Danger);
        // The inner radius is held to edgeIn so that a small bomb's fill does not turn inside out:
        // at radius 0.4 both are 0.3 and the fill has no width.
        auto* fill = PropMeshes::AddVisual(self, "DangerFill",
                                           PropMeshes::Ring(std::min(0.45f, edgeIn), edgeIn, 96, Alpha(Color::White(), 0.0f),
                                                            Alpha(Color::White(), 1.0f)),
                                           _fillMat);
        fill->GetTransform()->SetLocalPosition({0, TableLift, 0});
        // Fill, ripple and edge lie at 0.03, 0.031 and 0.032, because surfaces at the same height
        // would flicker against each other.
        _edge->SetLocalPosition({0, TableLift + 0.002f, 0});
        // A ring of radius 1 scaled out to the edge each pulse.
        _rippleMat = PropMeshes::Glow(Danger);
        _ripple = PropMeshes::AddVisual(self, "DangerRipple", PropMeshes::Ring(0.92f, 1.0f, 72, Color::White(), Color::White()),
                                        _rippleMat)->GetTransform();
        _ripple->SetLocalPosition({0, TableLift + 0.001f, 0});
    }

    // The spark is a sibling of this object, so the search starts at the parent.
    if (engine::Transform* spark = self->Parent() ? self->Parent()->Find("Spark") : nullptr) {
        _spark = spark;
        if (auto* mr = spark->GetGameObject()->GetComponent<engine::MeshRenderer>()) {
            _sparkMat = mr->Material();  // this spark's own copy, free to animate
            _sparkMat->SetFloat("_Emission", 1.5f);
            mr->SetCastShadows(false);
        }
        // The glow: two soft shells round the spark, at the spark's world position.
        Vector3 at = self->InverseTransformPoint(spark->Position());
        Vector3 bs = self->Parent()->LossyScale();
        // The largest axis sizes the round glow. Absolute values cover mirrored scales, and the
        // floor keeps the glow from vanishing.
        _glowScale = std::max(0.05f, std::max({std::fabs(bs.x), std::fabs(bs.y), std::fabs(bs.z)}));
        auto sphere = engine::Mesh::Builtin("sphere");
        _haloMat = PropMeshes::Glow(SparkWarm);
        _halo = PropMeshes::AddVisual(self, "SparkGlow", sphere, _haloMat)->GetTransform();
        _halo->SetLocalPosition(at);
        _haloOuterMat = PropMeshes::Glow(SparkWarm);
        _haloOuter = PropMeshes::AddVisual(self, "SparkHalo", sphere, _haloOuterMat)->GetTransform();
        _haloOuter->SetLocalPosition(at);
    }
    // Sets sizes and colours right away, so the parts do not show their unanimated state before
    // the first Update.
    Animate(Clock().Time());
}

void BombLook::Update() { Animate(Clock().Time()); }

void BombLook::Animate(float t) {
    constexpr float Tau = 6.28318530718f;
    float phase = t * PulseHz;
    _pulse = 0.5f + 0.5f * std::sin(Tau * phase);
    if (_edge) {
        _edgeMat->SetColor(Alpha(Danger, 0.75f + 0.25f * _pulse));
        _fillMat->SetColor(Alpha(Danger, 0.14f + 0.14f * _pulse));
        // The ripple runs from a third of the reach out to the edge once per pulse, fading.
        float f = phase - std::floor(phase);
        float r = _radius * (0.35f + 0.65f * f);
        _ripple->SetLocalScale({r, 1.0f, r});
        // The last factor raises the alpha over the first sixth of the pulse, which hides the
        // ripple's jump back to the centre. Alpha is 0 at f = 0, about 0.58 at f = 1/6 and 0 again
        // near 1.
        _rippleMat->SetColor(Alpha(Danger, 0.7f * (1.0f - f) * std::min(1.0f, f * 6.0f)));
    }
    if (_spark) {
        // Two speeds of noise: n changes 18 steps a second for the spark, m only 7 for the slower
        // swell of the glow. The offset of 31 makes m read another stretch of the noise.
        float n = Flicker(t * 18.0f), m = Flicker(t * 7.0f + 31.0f);
        float s = 0.11f + 0.07f * n;
        _spark->SetLocalScale({s, s, s});
        if (_sparkMat) _sparkMat->SetColor(Color::Lerp(SparkWarm, SparkHot, n));
        // Ranges from 0.42 to 0.68 times the bomb's scale.
        float g = (0.42f + 0.18f * m + 0.08f * n) * _glowScale;
        _halo->SetLocalScale({g, g, g});
        _haloMat->SetColor(Alpha(Color::Lerp(SparkWarm, SparkHot, 0.4f * n), 0.30f + 0.2f * n));
        float h = (0.95f + 0.3f * m) * _glowScale;
        _haloOuter->SetLocalScale({h, h, h});
        _haloOuterMat->SetColor(Alpha(SparkWarm, 0.12f + 0.08f * m));
    }
}

}  // namespace GameLogic
