#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Scene;
}

namespace GameLogic {
class ControllBall;
}

namespace carom {

// Plays shots through the real input path: each shot is a touch script whose frames count from 1
// at the frame the shot begins; a shot begins `waitFrames` frames after the ball is ready to be
// aimed (the level is playing and the ball is not in flight). Call BeforeFrame() after the input's
// BeginFrame() and before the scene steps.
class ShotDriver {
public:
    explicit ShotDriver(engine::Scene& scene) : _scene(scene) {}

    void SetShots(std::vector<engine::ScriptedInput> shots, int waitFrames);
    void BeforeFrame();

    // The ball can be aimed now.
    bool BallReady() const;
    // Every shot has been played (its last event fed).
    bool Done() const { return !_active && _next >= _shots.size(); }
    size_t ShotsFired() const { return _next - (_active ? 1 : 0); }

    // A drag that shoots the ball along the horizontal direction `dir` with a pull of `drag`
    // (0.5 < drag <= 4, as measured after the ball's drag factor). Screen points are computed with
    // the scene's main camera as it is now; `frames` moves are spread over the drag.
    static engine::ScriptedInput PlanShot(engine::Scene& scene, engine::Vector3 dir, float drag, int moveFrames = 8);

private:
    engine::Scene& _scene;
    std::vector<engine::ScriptedInput> _shots;
    int _waitFrames = 20;
    size_t _next = 0;
    bool _active = false;
    uint64_t _shotStart = 0;
    int _readyFrames = 0;
    // The player's ball controller, found once (BallReady is asked twice a frame) and looked up
    // again when its object is not the player's any more or it is gone.
    mutable engine::Ref<GameLogic::ControllBall> _ball;
};

}  // namespace carom
