#pragma once
#include "objects/LevelObject.h"

namespace GameLogic {

// A small collectable diamond laid out on a level's diamond path (pooled). A ball (tag "Player")
// entering its trigger collects it: one diamond to the wallet and to the level's count, the pooled
// pick-up effect, and the diamond goes back to its pool.
class LevelDiamond : public LevelObject {
public:
    // Set while the diamond is in its pool (and once collected), so it is collected and recycled
    // exactly once; the level content clears it when it lays the diamond out.
    bool IsRecycle = true;

    void OnTriggerEnter(engine::Collider* other) override;
    // Collects the diamond; does nothing once it is back in its pool.
    void TriggerDiamond();

private:
    void PlayDiamondSound();
};

}  // namespace GameLogic
