#pragma once
#include "foundation/MonoSingleton.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"

namespace engine {
class RigidBody;
}

namespace GameLogic {

class ControllBall;

// Controller of the player's ball ("/Player"): the balls left, the start position, readying the
// ball in place and the judgement that a shot ball has come to rest.
class ControlPlayer : public MonoSingleton<ControlPlayer> {
public:
    float MaxSpeed = 40.0f;
    bool BeOtherControl = false;
    engine::Event<> BallStopMoveEvnt;
    engine::Event<> OnAddForceEvnt;
    engine::Delegate<void(int)> OnPlayerLifeChange;

    // Own creation hook: registered only through the first Instance() lookup.
    void Awake() override;
    void Deserialize(engine::FieldReader& r) override;

    int Life() const { return _life; }
    void SetLife(int life);
    // True only for a ball that was shot and has come to rest.
    bool StopMove() const;
    engine::RigidBody* Rigidbody() const;

    void SetStopMove();
    void SetOriginalPos(engine::Vector3 pos);
    void SetToOriginalPos();
    void ReActiveControl();
    engine::Vector3 OriginalPosition() const { return _originalPosition; }

protected:
    int _life = 0;
    ControllBall* _controlBall = nullptr;
    engine::Vector3 _originalPosition;
    bool _stopMove = false;
    float _controlTimer = 0.0f;
    float _lowSpeedTimer = 0.0f;
    float _noneCollisionTimer = 0.0f;
};

}  // namespace GameLogic
