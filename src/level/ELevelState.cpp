/*
 * Turns a level state into fixed text; the strings are literals, so callers need not free them.
 */
#include "level/ELevelState.h"

namespace GameLogic {

const char* ToString(ELevelState s) {
    switch (s) {
        case ELevelState::None: return "None";
        case ELevelState::Playing: return "Playing";
        case ELevelState::Fail: return "Fail";
        case ELevelState::Succeed: return "Succeed";
        case ELevelState::Pause: return "Pause";
    }
    // Reached for a number outside the enum, such as a cast 7.
    return "?";
}

}  // namespace GameLogic
