#pragma once
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace GameLogic {

class TransGate;

// The look of a transport gate, on a child of the gate at its origin. Both gates of a pair take
// the pair's colour (the gate's "Ring" and "Disc" children), different for each pair of a level:
// pairs are numbered in the order of their first gate in the level's hierarchy and take the
// colours of `PairColors` in turn. Each gate marks on the table the way balls leave it (chevrons
// along its `Direction`); the first gate of a pair draws a faint dashed line to the other. Rings
// drift into the gate while it waits; a teleport flashes both gates. Sizes in world units, driven
// by the game clock.
class GateLook : public engine::Behaviour {
public:
    static constexpr float TableLift = 0.03f;
    static constexpr float FlashSeconds = 0.45f;
    static constexpr int PairColorCount = 4;
    // Violet, orange, rose, gold: none of them the whirlpool's blues.
    static const engine::Color PairColors[PairColorCount];

    void Awake() override;
    void Start() override;
    void Update() override;

    // The pair's number within the level (-1 for a gate without a pair) and its colour.
    int PairIndex() const { return _pairIndex; }
    engine::Color PairColor() const { return _color; }
    // The dashed line to the other gate (only on the pair's first gate), the exit marker (its
    // chevrons start beyond the ring, whatever the gate's scale).
    engine::Transform* Link() const { return _link; }
    engine::Transform* ExitMarker() const { return _exit; }
    // Seconds of flash left after a teleport through this gate or out of it.
    float Flash() const { return _flash; }

    // The pair numbers of `gates` (in hierarchy order): gates joined by `RelativeGate` either way
    // share a number; -1 for an unpaired gate.
    static std::vector<int> NumberPairs(const std::vector<TransGate*>& gates);

private:
    void Build();
    void Animate(float t, float dt);

    engine::Ref<TransGate> _gate;
    int _pairIndex = -1;
    engine::Color _color = PairColors[0];
    bool _drawsLink = false;  // the first gate of its pair in the level
    bool _wasArriving = false, _wasSending = false;
    float _flash = 0.0f;
    float _size = 1.0f;  // the gate's horizontal scale
    engine::Transform* _link = nullptr;
    engine::Transform* _exit = nullptr;
    engine::Transform* _pull = nullptr;
    engine::Transform* _burst = nullptr;
    std::vector<std::shared_ptr<engine::Material>> _exitMats;
    std::shared_ptr<engine::Material> _ringMat, _discMat, _linkMat, _pullMat, _burstMat;
};

}  // namespace GameLogic
