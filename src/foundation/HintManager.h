#pragma once
#include <functional>
#include <string>

// Posts a one-second hint from anywhere; the hint screen installs OnAddHint when it is set up.
// Without a hint screen, messages are dropped.
class HintManager {
public:
    static inline std::function<void(const std::string&)> OnAddHint;
    static void AddHint(const std::string& str) {
        if (OnAddHint) OnAddHint(str);
    }
};
