/*
 * Draws one object in towards another while turning and shrinking it. DoSpiralRotate records the
 * starting distance and scale, then Step, called with the elapsed time, waits out the delay and
 * lowers _value from 1 to 0, which drives both radius and size.
 */
#include "objects/SpiralRotate.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"

namespace GameLogic {

SpiralRotate::SpiralRotate(Whirlpool* pool) : _pool(pool) {}

void SpiralRotate::DoSpiralRotate(engine::Transform* center, engine::Transform* surround, float angle, float speed,
                                  engine::Delegate<void()> action, float delay) {
    IsCompleted = false;
    _center = center ? center->GetGameObject() : nullptr;
    _surround = surround ? surround->GetGameObject() : nullptr;
    _speed = speed;
    _angle = angle;
    _value = 1.0f;
    onComplete = std::move(action);
    _scale = surround ? surround->LocalScale() : engine::Vector3::One();
    _distance = center && surround ? engine::Vector3::Distance(center->Position(), surround->Position()) : 0.0f;
    _delayTime = delay;
    _delayCur = 0.0f;
    isStart = true;
}

void SpiralRotate::Stop() {
    isStart = false;
    _center.Reset();
    _surround.Reset();
    IsCompleted = true;
}

void SpiralRotate::Step(float dt) {
    if (!isStart) return;
    if (_delayTime > _delayCur) {
        _delayCur += dt;
        return;
    }
    engine::SceneObject* body = _surround.Get();
    engine::SceneObject* centre = _center.Get();
    if (!body || !centre) {
        // If either object has gone, the run ends without calling onComplete.
        Stop();
        return;
    }
    // A _speed of 2 ends the run half a second after the delay; at _value 0.5 the body has half
    // its starting distance and size.
    _value -= _speed * dt;
    float r = engine::Mathf::Lerp(0.0f, _distance, std::clamp(_value, 0.0f, 1.0f));
    engine::Transform* bt = body->GetTransform();
    engine::Vector3 c = centre->GetTransform()->Position();
    engine::Vector3 u = (bt->Position() - c).Normalized();
    u = engine::Quaternion::Euler(0.0f, _angle, 0.0f) * u;
    bt->SetPosition(c + u * r);
    bt->SetLocalScale(_scale * std::max(0.0f, _value));
    if (_value <= 0.0f) {
        // Stopped first, so the callback already finds IsCompleted set.
        Stop();
        if (onComplete) onComplete();
    }
}

}  // namespace GameLogic
