/*
 * Judges near misses from the ball's motion, one physics step at a time. FixedUpdate compares the
 * flight state with that of the step before: on take-off it lists the pins not yet hit, in flight
 * Measure narrows the smallest gap to them, and on the first step out of flight EndShot turns the
 * list into misses and marks. The list and the last position therefore belong to one shot.
 */
#include "ball/NearMissWatcher.h"

#include <algorithm>
#include <cmath>

#include "ball/ControlPlayer.h"
#include "ball/ControllBall.h"
#include "level/LevelManager.h"
#include "objects/LevelTarget.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(NearMissWatcher);

using engine::Vector3;

void NearMissWatcher::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    r.PrefabField("markPrefab", markPrefab);
}

void NearMissWatcher::Awake() {
    _ball = GetGameObject()->GetComponent<ControllBall>();
    _player = GetGameObject()->GetComponent<ControlPlayer>();
}

// The wider of the x and z scales counts, and a cylinder is preferred to a capsule. With a radius
// of 0 the gap is measured from the pin's axis.
float NearMissWatcher::PinRadius(const LevelTarget& pin) {
    const engine::SceneObject* obj = pin.GetGameObject();
    Vector3 s = obj->GetTransform()->LossyScale();
    float scale = std::max(std::fabs(s.x), std::fabs(s.z));
    if (auto* cyl = obj->GetComponent<engine::CylinderCollider>()) return cyl->Radius() * scale;
    if (auto* cap = obj->GetComponent<engine::CapsuleCollider>()) return cap->Radius() * scale;
    return 0.0f;
}

float NearMissWatcher::DistanceToSegmentXZ(Vector3 p, Vector3 a, Vector3 b, Vector3* closest) {
    float abx = b.x - a.x, abz = b.z - a.z;
    float len2 = abx * abx + abz * abz;
    // Projects `p` on the segment and clamps to its ends: p = (1, 0, 1), a = (0, 0, 0), b = (4, 0,
    // 0) gives t = 4 / 16 = 0.25 and a distance of 1. A segment without length uses `a`.
    float t = len2 > 1e-12f ? std::clamp(((p.x - a.x) * abx + (p.z - a.z) * abz) / len2, 0.0f, 1.0f) : 0.0f;
    Vector3 c{a.x + abx * t, a.y + (b.y - a.y) * t, a.z + abz * t};
    if (closest) *closest = c;
    return std::hypot(p.x - c.x, p.z - c.z);
}

bool NearMissWatcher::BallInFlight() const {
    auto* lm = LevelManager::Instance();
    return _ball && _player && lm && lm->LevelState() == ELevelState::Playing && _ball->isControl && !_player->StopMove();
}

void NearMissWatcher::FixedUpdate() {
    bool flying = BallInFlight();
    Vector3 pos = GetTransform()->Position();
    if (flying && !_inFlight) {
        _watches.clear();
        _last = pos;
        _tableY = _player->OriginalPosition().y - _ball->Radius();
        auto* lm = LevelManager::Instance();
        for (auto& t : lm->LevelTargets)
            if (t && !t->HitReasonIsPlayer) _watches.push_back({t, 1e9f, {}});
    }
    if (flying) {
        // A jump (a transport gate) is not a path past anything.
        if (Vector3::Distance(pos, _last) <= 2.0f) Measure(_last, pos);
        // Moves on after a jump too, so the next step is measured from the landing spot.
        _last = pos;
    } else if (_inFlight) {
        EndShot();
    }
    _inFlight = flying;
}

void NearMissWatcher::Measure(Vector3 from, Vector3 to) {
    float ballRadius = _ball->Radius();
    for (auto& w : _watches) {
        LevelTarget* pin = w.pin.Get();
        if (!pin || pin->HitReasonIsPlayer) continue;
        Vector3 axis = pin->GetTransform()->Position();
        Vector3 closest;
        // Centres 1.2 apart with radii 0.3 and 0.5 leave a gap of 0.4; the mark then lies 0.3 +
        // 0.2 = 0.5 from the axis.
        float gap = DistanceToSegmentXZ(axis, from, to, &closest) - PinRadius(*pin) - ballRadius;
        if (gap >= w.gap) continue;
        w.gap = gap;
        float dx = closest.x - axis.x, dz = closest.z - axis.z;
        float d = std::hypot(dx, dz);
        float across = PinRadius(*pin) + std::max(gap, 0.0f) * 0.5f;
        // When the path crosses the axis there is no direction to scale, so the axis itself is
        // used.
        w.spot = d > 1e-6f ? Vector3{axis.x + dx / d * across, _tableY, axis.z + dz / d * across}
                           : Vector3{axis.x, _tableY, axis.z};
    }
}

void NearMissWatcher::EndShot() {
    _lastMisses.clear();
    float ballRadius = _ball ? _ball->Radius() : 0.5f;
    for (auto& w : _watches) {
        LevelTarget* pin = w.pin.Get();
        // Hit at any time during the shot, or touched: no miss.
        if (!pin || pin->HitReasonIsPlayer || w.gap <= 0.0f || w.gap >= ballRadius) continue;
        _lastMisses.push_back({w.spot, w.gap});
    }
    _watches.clear();
    // The misses are already recorded, so LastMisses works without a prefab.
    if (!markPrefab) return;
    engine::Scene* scene = GetGameObject()->GetScene();
    for (auto& m : _lastMisses)
        if (engine::SceneObject* mark = engine::Prefab::Instantiate(markPrefab, *scene)) mark->GetTransform()->SetPosition(m.spot);
}

}  // namespace GameLogic
