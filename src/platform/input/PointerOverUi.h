#pragma once
#include <functional>

namespace engine {

// "Is a raycast-target UI element under the pointer (touch 0)?" The UI layer installs its hit
// test here when it is created; until then, and with no UI at all, the answer is false. Read on
// the main thread only.
inline std::function<bool()> UiHitTest = [] { return false; };

// The installed hit test, or false when none is installed.
inline bool IsPointerOverUi() { return UiHitTest ? UiHitTest() : false; }

}  // namespace engine
