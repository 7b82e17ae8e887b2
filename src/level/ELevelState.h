/*
 * Defines the level's states with fixed 32-bit values.
 */
#pragma once
#include <cstdint>

namespace GameLogic {

enum class ELevelState : int32_t { None = 0, Playing = 1, Fail = 2, Succeed = 3, Pause = 4 };

const char* ToString(ELevelState s);

}  // namespace GameLogic
