#pragma once
#include <cstdint>

#include "foundation/Singleton.h"
#include "platform/core/Event.h"

// The diamond wallet. The balance never goes negative through this class; every change is raised
// as the signed amount (listeners read Diamond() for the balance) and then written to the store.
//
// Persisted: "PLAYER_DIAMOND_KEY" (balance), "IsHaveBanner" (banner-removal flag).
class PlayerData : public Singleton<PlayerData> {
public:
    engine::Event<int32_t> OnDiamondChange;

    void Initialize();
    void Uninitialize() {}
    bool IsDiamondEnough(int num, bool needTip);
    void AddDiamond(int num);
    void ReduceDiamond(int num);
    void LoadIsHaveBanner();
    void SaveHaveBanner();

    int32_t Diamond() const { return _diamond; }
    bool isRemoveBanner() const { return _isHaveBanner > 0; }
    void SetisRemoveBanner(bool v) { _isHaveBanner = v ? 1 : 0; }

private:
    int32_t _diamond = 0;
    int32_t _isHaveBanner = 0;
};
