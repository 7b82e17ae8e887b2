#pragma once
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class PrefabAsset;
}

namespace GameLogic {

class ControllBall;
class ControlPlayer;
class LevelTarget;

// "So close": when a shot ends, every pin that the ball passed by less than its own radius (the
// gap between the ball's and the pin's sides, in the table's plane) without touching it gets a
// brief mark at the spot. A pin that was hit at any time during that shot (by the ball, another
// pin or a blast) gets none, so the judgement waits for the shot's end. The closest approach is
// measured against the ball's path between physics steps, not only at the sampled positions.
//
// Visual only: it reads the ball and the pins, adds no collider or body and draws on no random
// generator. On "/Player", next to ControllBall.
//
// Prefab fields: "markPrefab" (the mark, shown at the spot between ball and pin; it removes itself).
class NearMissWatcher : public engine::Behaviour {
public:
    std::shared_ptr<engine::PrefabAsset> markPrefab;

    struct Miss {
        engine::Vector3 spot;  // on the table, midway across the gap
        float gap = 0.0f;      // between the sides of ball and pin at the closest approach
    };

    void Deserialize(engine::FieldReader& r) override;
    void Awake() override;
    void FixedUpdate() override;

    // Horizontal radius of a pin (its collider's, scaled); 0 when it has no round collider.
    static float PinRadius(const LevelTarget& pin);
    // Closest distance in the table's plane from `point` to the segment a..b.
    static float DistanceToSegmentXZ(engine::Vector3 point, engine::Vector3 a, engine::Vector3 b, engine::Vector3* closest);

    // The misses judged at the end of the last shot (tests, tools).
    const std::vector<Miss>& LastMisses() const { return _lastMisses; }

private:
    struct Watch {
        engine::Ref<LevelTarget> pin;
        float gap = 1e9f;
        engine::Vector3 spot;
    };
    bool BallInFlight() const;
    void Measure(engine::Vector3 from, engine::Vector3 to);
    void EndShot();

    engine::Ref<ControllBall> _ball;
    engine::Ref<ControlPlayer> _player;
    std::vector<Watch> _watches;
    std::vector<Miss> _lastMisses;
    engine::Vector3 _last;
    bool _inFlight = false;
    float _tableY = 0.0f;
};

}  // namespace GameLogic
