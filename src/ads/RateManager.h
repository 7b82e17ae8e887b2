#pragma once
#include <string>

#include "foundation/MonoSingleton.h"

// Asks once for a store rating, at a level start in place of the level-start interstitial: on the
// first-launch day at level 4, on a later day at the fourth eligible level start of a run. Asked
// once means never again, unless the SDK fails to show the dialog. Main thread only.
class RateManager : public MonoSingleton<RateManager> {
public:
    static inline const std::string key_FirstEnterRate = "key_FirstEnterRate";
    static inline const std::string key_EnterRate = "key_EnterRate";

    void Initialize();
    // May count this level start (later days).
    bool CanShow();
    void ShowRateUI();
    void ShowRateError();

    // Until Initialize has run (start-up), CanShow is false: the stored state is not known yet.
    bool Initialized() const { return _initialized; }

    std::string FirstEnterTime;
    bool canEnterRate = true;
    static inline int EnterCount = 0;

private:
    bool _initialized = false;
};
