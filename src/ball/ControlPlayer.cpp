#include "ball/ControlPlayer.h"

#include "ball/ControllBall.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(ControlPlayer);

void ControlPlayer::Deserialize(engine::FieldReader& r) {
    MonoSingleton<ControlPlayer>::Deserialize(r);
    r.Field("MaxSpeed", MaxSpeed);
}

void ControlPlayer::Awake() { _controlBall = GetGameObject()->GetComponent<ControllBall>(); }

void ControlPlayer::SetLife(int life) {
    _life = life;
    if (OnPlayerLifeChange) OnPlayerLifeChange(_life);
}

bool ControlPlayer::StopMove() const { return _controlBall && _controlBall->isControl && _stopMove; }

engine::RigidBody* ControlPlayer::Rigidbody() const { return _controlBall ? _controlBall->Rigidbody() : nullptr; }

void ControlPlayer::SetStopMove() {
    _stopMove = true;
    BallStopMoveEvnt.Invoke();
}

void ControlPlayer::SetOriginalPos(engine::Vector3 pos) {
    _originalPosition = pos;
    SetToOriginalPos();
}

void ControlPlayer::SetToOriginalPos() {
    if (auto* rb = Rigidbody()) {
        rb->Sleep();
        rb->SetDrag(0.1f);
    }
    GetTransform()->SetLocalScale(engine::Vector3::One());
    GetTransform()->SetPosition(_originalPosition);
    GetTransform()->SetRotation(engine::Quaternion::Identity());
    if (auto* rb = Rigidbody()) rb->SetPosition(_originalPosition);
    BeOtherControl = false;
    _stopMove = false;
    _controlTimer = _lowSpeedTimer = _noneCollisionTimer = 0.0f;
}

void ControlPlayer::ReActiveControl() {
    if (_controlBall) _controlBall->ReActiveControl();
}

}  // namespace GameLogic
