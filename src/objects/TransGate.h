#pragma once
#include <cstdint>

#include "level/ILevelCheckable.h"
#include "objects/LevelObject.h"
#include "platform/math/Vector3.h"

namespace GameLogic {

// One of a pair of transport gates. A ball (tag "Player") entering this gate's trigger appears in
// `RelativeGate` at the same height above it, moving along that gate's `Direction` at the speed it
// had. The receiving gate ignores entries from then until some collider leaves it, so it does not
// send the ball straight back. A gate without a pair does nothing.
//
// Prefab fields: "RelativeGate" (path of the paired gate's object), "Direction" ([x, y, z], world).
class TransGate : public LevelObject, public ILevelCheckable {
public:
    enum class EWorkState : uint8_t { Free = 0, Transting = 1 };

    engine::Ref<TransGate> RelativeGate;
    engine::Vector3 Direction{0.0f, 0.0f, 1.0f};

    void Deserialize(engine::FieldReader& r) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void CheckLevel(std::vector<std::string>& problems) const override;

    void SetState(EWorkState workState) { _workState = workState; }
    EWorkState WorkState() const { return _workState; }
    bool Invalid() const { return _invalid; }

private:

    bool _invalid = false;
    EWorkState _workState = EWorkState::Free;
};

}  // namespace GameLogic
