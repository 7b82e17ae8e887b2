#pragma once
#include <memory>
#include <vector>

#include "level/LevelID.h"
#include "objects/SpiralRotate.h"
#include "platform/scene/Behaviour.h"

namespace GameLogic {

class ControlPlayer;
class LevelManager;

// A trigger volume that swallows balls (tag "Player") and targets (layer "LevelTarget"): each is put
// to sleep and spirals into the centre (the whirlpool's position), shrinking to nothing in 1 s.
// The player's ball is taken out of its own speed and rest control meanwhile and declared at rest
// when its spiral ends, so the level readies the next ball.
class Whirlpool : public engine::Behaviour {
public:
    static constexpr float SpiralAngle = 10.0f;  // degrees per physics step
    static constexpr float SpiralSpeed = 1.0f;   // fraction of the spiral per second

    std::unique_ptr<SpiralRotate> playerRotate;
    engine::Ref<ControlPlayer> controlPlayer;
    std::vector<std::unique_ptr<SpiralRotate>> spiralRotates;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // Ends the player's spiral and declares the ball at rest.
    void KillPlayerRotate();
    // A new ball is readied: the old spiral ends without declaring the new ball at rest.
    void OnNewBall();
    void LvComplete(LevelID lv);

private:
    SpiralRotate* StartSpiral(engine::Transform* body);
    bool IsSwallowing(const engine::SceneObject* body) const;
    void EndPlayerRotate(bool declareRest);

    engine::Ref<LevelManager> _lvManager;
    bool _subscribed = false;
};

}  // namespace GameLogic
