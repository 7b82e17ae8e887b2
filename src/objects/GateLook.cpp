#include "objects/GateLook.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "level/LevelDataMono.h"
#include "objects/PropMeshes.h"
#include "objects/TransGate.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/GameClock.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(GateLook);

using engine::Color;
using engine::Vector3;

const Color GateLook::PairColors[GateLook::PairColorCount] = {
    Color::FromRgb(0x9B5CFF), Color::FromRgb(0xFF8A1E), Color::FromRgb(0xFF4F8B), Color::FromRgb(0xF2C81B)};

namespace {

constexpr int ExitChevrons = 2;
// Sizes for a gate of scale 1, in units; a gate scaled by a level scales them (`_size`).
constexpr float ExitFrom = 1.2f;  // the first chevron's distance from the gate's centre
constexpr float ExitStep = 0.5f;
constexpr float RingEdge = 0.95f;  // the gate ring's outer edge (where the line starts)

Color Alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
Color Lighter(Color c, float t) { return Color::Lerp(c, Color::White(), t); }

}  // namespace

std::vector<int> GateLook::NumberPairs(const std::vector<TransGate*>& gates) {
    const size_t n = gates.size();
    std::vector<size_t> group(n);
    std::iota(group.begin(), group.end(), size_t{0});
    auto find = [&](size_t i) {
        while (group[i] != i) i = group[i] = group[group[i]];
        return i;
    };
    std::vector<bool> paired(n, false);
    for (size_t i = 0; i < n; ++i) {
        TransGate* other = gates[i]->RelativeGate.Get();
        if (!other || other == gates[i]) continue;
        auto it = std::find(gates.begin(), gates.end(), other);
        if (it == gates.end()) continue;
        size_t j = static_cast<size_t>(it - gates.begin());
        paired[i] = paired[j] = true;
        size_t a = find(i), b = find(j);
        // The root is always the group's first gate, so numbering by roots follows the hierarchy.
        if (a < b) group[b] = a;
        else group[a] = b;
    }
    std::vector<int> number(n, -1), byRoot(n, -1);
    int next = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!paired[i]) continue;
        size_t r = find(i);
        if (byRoot[r] < 0) byRoot[r] = next++;
        number[i] = byRoot[r];
    }
    return number;
}

void GateLook::Awake() {
    PropMeshes::UseWorldUnits(GetTransform());
    _gate = GetGameObject()->GetComponentInParent<TransGate>();
}

void GateLook::Start() {
    TransGate* gate = _gate.Get();
    if (!gate) return;
    // The level: the root that carries the level's data, or the top of the hierarchy.
    engine::SceneObject* level = gate->GetGameObject();
    if (auto* mono = level->GetComponentInParent<Config::LevelDataMono>()) level = mono->GetGameObject();
    else level = level->GetTransform()->Root()->GetGameObject();
    std::vector<TransGate*> gates = level->GetComponentsInChildren<TransGate>(true);
    std::vector<int> numbers = NumberPairs(gates);
    auto at = [&](const TransGate* g) { return std::find(gates.begin(), gates.end(), g) - gates.begin(); };
    for (size_t i = 0; i < gates.size(); ++i)
        if (gates[i] == gate) _pairIndex = numbers[i];
    _drawsLink = at(gate) < at(gate->RelativeGate.Get());
    _color = _pairIndex >= 0 ? PairColors[_pairIndex % PairColorCount] : Color::FromRgb(0x8A8A99);
    Build();
    Animate(Clock().Time(), 0.0f);
}

void GateLook::Build() {
    TransGate* gate = _gate.Get();
    engine::Transform* self = GetTransform();
    engine::Transform* gateT = gate->GetTransform();
    Vector3 s = gateT->LossyScale();
    _size = std::max(0.05f, std::max(std::fabs(s.x), std::fabs(s.z)));
    if (auto* ring = gateT->Find("Ring"))
        if (auto* mr = ring->GetGameObject()->GetComponent<engine::MeshRenderer>()) {
            _ringMat = mr->Material();
            _ringMat->SetColor(_color);
        }
    if (auto* disc = gateT->Find("Disc"))
        if (auto* mr = disc->GetGameObject()->GetComponent<engine::MeshRenderer>()) {
            _discMat = mr->Material();
            _discMat->SetColor(Lighter(_color, 0.3f));
        }

    // Rings drifting into the gate: the gate takes the ball in.
    _pullMat = PropMeshes::Glow(_color);
    _pull = PropMeshes::AddVisual(self, "Pull", PropMeshes::Ring(0.86f, 1.0f, 64, Color::White(), Color::White()), _pullMat)
                ->GetTransform();
    _pull->SetLocalPosition({0, TableLift + 0.004f, 0});
    _burstMat = PropMeshes::Glow(Lighter(_color, 0.5f));
    _burst = PropMeshes::AddVisual(self, "Burst", PropMeshes::Ring(0.7f, 1.0f, 64, Color::White(), Color::White()), _burstMat)
                 ->GetTransform();
    _burst->SetLocalPosition({0, TableLift + 0.006f, 0});
    _burst->GetGameObject()->SetActive(false);

    if (_pairIndex < 0) return;  // no way out and nothing to link to
    Vector3 dir = gate->Direction;
    dir.y = 0.0f;
    if (dir.SqrMagnitude() > 1e-8f) {
        engine::SceneObject* exit = GetGameObject()->GetScene()->CreateObject("Exit", self);
        exit->SetLayer(GetGameObject()->Layer());
        _exit = exit->GetTransform();
        _exit->SetLocalPosition({0, TableLift, 0});
        _exit->SetRotation(engine::Quaternion::LookRotation(dir.Normalized()));
        // The chevrons' objects stay at the gate's centre (their meshes are offset), so nothing of
        // the look lies where the level did not put a piece.
        for (int i = 0; i < ExitChevrons; ++i) {
            _exitMats.push_back(PropMeshes::Glow(_color));
            PropMeshes::AddVisual(_exit, "Chevron" + std::to_string(i),
                                  PropMeshes::Chevron(0.5f, 0.42f, 0.2f, Color::White(), ExitFrom * _size + ExitStep * static_cast<float>(i)),
                                  _exitMats.back());
        }
    }
    // The line: drawn once per pair, by its first gate, from ring edge to ring edge.
    TransGate* other = gate->RelativeGate.Get();
    if (other && other != gate) {
        Vector3 span = other->GetTransform()->Position() - gateT->Position();
        span.y = 0.0f;
        float length = span.Magnitude() - 2.0f * RingEdge * _size;
        if (_drawsLink && length > 0.3f) {
            engine::SceneObject* link = GetGameObject()->GetScene()->CreateObject("Link", self);
            link->SetLayer(GetGameObject()->Layer());
            _link = link->GetTransform();
            _link->SetLocalPosition({0, TableLift - 0.004f, 0});
            _link->SetRotation(engine::Quaternion::LookRotation(span.Normalized()));
            _linkMat = PropMeshes::Glow(Alpha(_color, 0.35f));
            auto* mr = PropMeshes::AddVisual(_link, "Dashes", PropMeshes::Dashes(length, 0.09f, 0.32f, 0.22f, Color::White()),
                                             _linkMat);
            mr->GetTransform()->SetLocalPosition({0, 0, RingEdge * _size});
        }
    }
}

void GateLook::Update() { Animate(Clock().Time(), Clock().DeltaTime()); }

void GateLook::Animate(float t, float dt) {
    TransGate* gate = _gate.Get();
    if (!gate || !_pull) return;
    // A teleport: this gate became the arrival (its own state) or sent a ball (its pair's).
    bool arriving = gate->WorkState() == TransGate::EWorkState::Transting;
    TransGate* other = gate->RelativeGate.Get();
    bool sending = other && other->WorkState() == TransGate::EWorkState::Transting;
    if ((arriving && !_wasArriving) || (sending && !_wasSending)) _flash = FlashSeconds;
    _wasArriving = arriving;
    _wasSending = sending;
    _flash = std::max(0.0f, _flash - dt);
    float flash = _flash / FlashSeconds;

    if (_ringMat) _ringMat->SetFloat("_Emission", 0.1f + 1.4f * flash);
    float f = t * 0.8f - std::floor(t * 0.8f);
    float r = (1.15f - 0.75f * f) * _size;
    _pull->SetLocalScale({r, 1.0f, r});
    _pullMat->SetColor(Alpha(_color, 0.75f * std::sin(3.14159265f * f)));

    bool bursting = flash > 0.0f;
    if (_burst->GetGameObject()->ActiveSelf() != bursting) _burst->GetGameObject()->SetActive(bursting);
    if (bursting) {
        float b = (0.8f + 1.2f * (1.0f - flash)) * _size;
        _burst->SetLocalScale({b, 1.0f, b});
        _burstMat->SetColor(Alpha(Lighter(_color, 0.5f), 0.9f * flash));
    }
    // The exit chevrons light one after the other, outwards.
    for (size_t i = 0; i < _exitMats.size(); ++i) {
        float wave = 0.5f + 0.5f * std::sin(6.2831853f * (t * 1.1f - 0.25f * static_cast<float>(i)));
        _exitMats[i]->SetColor(Alpha(Lighter(_color, 0.25f * flash), 0.6f + 0.4f * wave + 0.3f * flash));
    }
}

}  // namespace GameLogic
