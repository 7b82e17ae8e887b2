#pragma once
#include <cstdint>

#include "foundation/config/ConfigDataBase.h"
#include "foundation/config/ConfigFields.h"

namespace Assets::Config {

// The game's tuning record; the game uses the one with key 1.
class GameParams : public ConfigDataBase {
public:
    uint32_t ID = 0;
    int PlayerReviveLife = 0;     // balls granted by a revive
    int PlayerDefaultLife = 0;    // balls at the start of an ordinary level
    int LevelCount = 0;           // distinct packaged levels; level identifiers wrap around it
    int MinLevel = 0;             // level group of a fresh install
    int ResetCountPerLv = 0;      // not read by the game
    int SkillSpawnBallCount = 0;  // balls of the multi-ball skill
    int CollectEnergySpeed = 0;   // skill energy gained per step
    int FullEnergyCount = 0;      // energy that fills the skill bar
    int DefaultResetCount = 0;    // ball resets of a fresh install
    int ADGiveResetCount = 0;     // not read by the game
    int ReviveDiamondCount = 0;   // diamond price of a revive
    uint32_t DefaultBallSkin = 0;  // key of the ball skin owned from the start
    uint32_t DefaultTailSkin = 0;  // key of the tail skin owned from the start
    uint32_t SeeADDiamond = 0;     // diamonds for watching a rewarded ad in the shop
    int GMLineTime = 0;            // length of the trajectory-line power-up's countdown

    uint32_t Key() const override { return ID; }
    void DeserializeMember() override {}

    static const ConfigFields<GameParams>& Fields();
};

}  // namespace Assets::Config
