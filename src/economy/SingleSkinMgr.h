#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "economy/ESkinType.h"

// Ownership of one kind of skin: the equipped skin's ID and the owned IDs in order of acquisition,
// both persisted (the owned list in the comma encoding "1,5,12,").
//
// A damaged save is repaired rather than trusted: pieces of the owned list that do not parse as
// unsigned decimals are skipped with a warning, and the default skin always counts as owned
// (placed first when it was missing). The repaired list is stored at once. Whether the equipped
// ID has a record is the catalogue's business (SkinManager checks it).
class SingleSkinMgr {
public:
    ESkinType Type = ESkinType::Ball;
    uint32_t CurSkinID = 0;
    std::vector<uint32_t> HasGotSkins;
    int MaxCount = 0;
    std::string CUR_SKIN_KEY;
    std::string GOT_SKIN_KEY;

    SingleSkinMgr(ESkinType type, std::string curSkinKey, std::string gotSkinKey, uint32_t defaultSkin,
                  int maxCount);

    void SetCurSkin(uint32_t id);
    bool IsSkinUnlock(uint32_t id) const;
    // Appends and stores an ID not yet owned; an owned one changes nothing.
    void UnlockSkin(uint32_t id);
    void SaveBallSkinData();
    void SaveBallListData();

    uint32_t DefaultSkin() const { return _defaultSkin; }

private:
    uint32_t _defaultSkin = 0;
};
