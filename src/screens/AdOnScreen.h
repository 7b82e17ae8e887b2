#pragma once
#include "ads/TrivoloManager.h"

// True while the publisher SDK's full-screen advertisement is up: the screens under it take no
// taps then (a tap that reaches a screen during an ad does nothing).
inline bool IsAdOnScreen() {
    TrivoloManager* ads = TrivoloManager::Instance();
    return ads && ads->isOpenAd;
}
