#pragma once
#include "level/ILevelIDHandler.h"

namespace GameLogic {

// Wraps the player's group number around the packaged groups, re-basing the mapping when an update
// adds groups so that a player who had wrapped around continues with the first new group.
// Persisted: "key_localMaxLv" (the group count the mapping uses; on record from the first mapping
// on) and "key_lvOffset" (written when re-based).
class LevelIDHandler_Mode3 : public ILevelIDHandler {
public:
    static constexpr const char* key_lvOffset = "key_lvOffset";
    static constexpr const char* key_localMaxLv = "key_localMaxLv";

    void Initialize() override;
    LevelID GetLvSourceID(LevelID id) override;
    void SaveLastLvSourceID(LevelID) override {}
    void SkipLv(LevelID) override {}

    int lMax = 0;
    int lvOffset = 0;
    int configMax = 0;

private:
    bool _maxStored = false;  // "key_localMaxLv" holds lMax
};

}  // namespace GameLogic
