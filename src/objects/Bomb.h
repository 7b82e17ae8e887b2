#pragma once
#include "objects/LevelObject.h"

namespace GameLogic {

// A bomb: explodes when any collider enters its trigger volume. The blast hits every registered
// target within `Radius` of the bomb (distance between the objects' positions) and throws it with
// an explosion push (`Power`, upward modifier `HPower`); 0.2 s later it sets off the other bombs of
// the level within `Radius` and collects the small diamonds there. A bomb explodes once.
//
// Prefab fields: "Radius" (units), "Power" (newtons for one physics step), "HPower" (units).
class Bomb : public LevelObject {
public:
    static constexpr float ChainDelay = 0.2f;

    float Radius = 1.0f;
    float Power = 1.0f;
    float HPower = 1.0f;

    void Deserialize(engine::FieldReader& r) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void TriggerBoom();
    void DelayTriggerBomb();
    bool DidBoom() const { return _didboom; }

private:
    void PlayBombSound();

    engine::Ref<LevelManager> _levelManager;
    bool _didboom = false;
    float sqrRadius = 1.0f;
};

}  // namespace GameLogic
