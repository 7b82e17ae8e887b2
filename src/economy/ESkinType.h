#pragma once

// The two kinds of skin: the ball's model and its tail.
enum class ESkinType { Ball = 0, Tail = 1 };
