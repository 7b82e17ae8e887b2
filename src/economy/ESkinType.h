#pragma once
#include <cstdint>

// The two kinds of skin: the ball's model and its tail.
enum class ESkinType : int32_t { Ball = 0, Tail = 1 };
