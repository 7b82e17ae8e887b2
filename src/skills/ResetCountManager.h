#pragma once
#include <string>

#include "foundation/Singleton.h"
#include "platform/core/Object.h"
#include "platform/core/Event.h"

namespace GameLogic {

class LevelManager;

// The HUD's reset button: gives up the rolling ball and readies the next one (which costs a ball).
// Resets are unlimited apart from that ball: the stored count is loaded and kept, but ResetCount
// reads as 5 and nothing changes it.
//
// Persisted: "key_ResetCount  " (two trailing spaces; stored files rely on the exact key). A stored
// value that is not an integer, or is negative, is reset to GameParams.DefaultResetCount with a
// warning.
class ResetCountManager : public Singleton<ResetCountManager> {
public:
    static inline const std::string key_ResetCount = "key_ResetCount  ";

    // Subscribed by the HUD; nothing raises it.
    engine::Event<> OnResetCountChange;

    void Initialize();
    void LoadResetCount();
    void SaveResetCount();
    // While the level is playing: the next ball, and the reset use reported. Otherwise nothing.
    void ResetBall();
    void SeeADForResetCount() {}

    int ResetCount() const { return 5; }
    void SetResetCount(int /*count*/) {}
    // The count as loaded from the store.
    int StoredResetCount() const { return _resetCount; }

private:
    void ReportResetUse();

    int _resetCount = 0;
    engine::Ref<LevelManager> _levelManager;
};

}  // namespace GameLogic
