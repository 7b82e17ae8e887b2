/*
 * Feeds scripted touches to the scene's input, one shot at a time. BeforeFrame alternates between
 * waiting, where it counts consecutive frames in which BallReady holds, and playing, where it
 * applies the current script until its last frame. PlanShot is independent of that state: it
 * builds a script from a direction and a pull, using the current camera and player.
 */
#include "game/ShotDriver.h"

#include <algorithm>

#include "ball/ControlPlayer.h"
#include "ball/ControllBall.h"
#include "level/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"

namespace carom {

// Starts over from the first shot. A wait below 1 is raised to 1, which starts a shot on the first
// ready frame.
void ShotDriver::SetShots(std::vector<engine::ScriptedInput> shots, int waitFrames) {
    _shots = std::move(shots);
    _waitFrames = std::max(1, waitFrames);
    _next = 0;
    _active = false;
    _readyFrames = 0;
}

bool ShotDriver::BallReady() const {
    auto* lm = GameLogic::LevelManager::Instance();
    auto* player = GameLogic::ControlPlayer::Instance();
    if (!lm || !player || lm->LevelState() != GameLogic::ELevelState::Playing) return false;
    GameLogic::ControllBall* ball = _ball.Get();
    if (!ball || ball->GetGameObject() != player->GetGameObject()) {
        ball = player->GetGameObject()->GetComponent<GameLogic::ControllBall>();
        _ball = ball;
    }
    return ball && !ball->isControl && _scene.GetInput().TouchCount() == 0;
}

void ShotDriver::BeforeFrame() {
    uint64_t frame = _scene.Clock().FrameCount() + 1;  // the frame about to run
    if (_active) {
        // `_next` was already advanced when the shot began, so the shot being played is the one
        // before it.
        const engine::ScriptedInput& shot = _shots[_next - 1];
        // Script frames count from 1: a shot begun at frame 100 is at script frame 4 in frame 103.
        uint64_t rel = frame - _shotStart + 1;
        shot.Apply(_scene.GetInput(), rel);
        if (rel >= shot.LastFrame()) {
            _active = false;
            _readyFrames = -1;  // the ball must leave the ready state before the next shot
        }
        return;
    }
    bool ready = BallReady();
    if (!ready) {
        // One frame that is not ready restarts the count, so the wait must be unbroken.
        _readyFrames = 0;
        return;
    }
    if (_readyFrames < 0) {
        // The shot released nothing (too short a pull): the ball is still ready; count from here.
        _readyFrames = 0;
    }
    if (_next >= _shots.size()) return;
    if (++_readyFrames < _waitFrames) return;
    _active = true;
    _shotStart = frame;
    ++_next;
    _readyFrames = 0;
    // Script frame 1 belongs to this very frame; the branch above takes over at frame 2.
    _shots[_next - 1].Apply(_scene.GetInput(), 1);
}

engine::ScriptedInput ShotDriver::PlanShot(engine::Scene& /*scene*/, engine::Vector3 dir, float drag, int moveFrames) {
    engine::ScriptedInput shot(engine::Screen::Width(), engine::Screen::Height());
    engine::Camera* cam = engine::Camera::Main();
    auto* player = GameLogic::ControlPlayer::Instance();
    if (!cam || !player) return shot;
    auto* ball = player->GetGameObject()->GetComponent<GameLogic::ControllBall>();
    float dragFactor = ball && ball->DragFactor > 0.0f ? ball->DragFactor : 1.0f;
    // The touch begins in the middle of the lower half of the screen, away from the screens'
    // controls; the aim plane lies 5 units above the ball.
    engine::Vector2 p0{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f};
    engine::Ray ray = cam->ScreenPointToRay(p0);
    float planeY = player->GetTransform()->Position().y + 5.0f;
    // A ray almost parallel to the aim plane has no usable crossing point, so the script is
    // returned without a drag.
    if (std::fabs(ray.direction.y) < 1e-4f) return shot;
    float t = (planeY - ray.origin.y) / ray.direction.y;
    engine::Vector3 down = ray.origin + ray.direction * t;
    engine::Vector3 d{dir.x, 0.0f, dir.z};
    d.Normalize();
    // The finger moves against the shot's direction. Dividing by the factor cancels the ball's own
    // scaling: a pull of 4 with a factor of 2 is a drag of 2 world units.
    engine::Vector3 cur = down - d * (drag / dragFactor);
    engine::Vector3 p1w = cam->WorldToScreenPoint(cur);
    engine::Vector2 p1{p1w.x, p1w.y};
    auto clampToScreen = [](engine::Vector2 p) {
        return engine::Vector2{std::clamp(p.x, 1.0f, engine::Screen::Width() - 1.0f),
                               std::clamp(p.y, 1.0f, engine::Screen::Height() - 1.0f)};
    };
    shot.AddDrag(1, clampToScreen(p0), clampToScreen(p1), std::max(1, moveFrames));
    return shot;
}

}  // namespace carom
