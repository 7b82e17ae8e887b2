#pragma once
#include "game/GameOptions.h"

namespace carom {

// `carom`: the game, windowed or headless, or one of its tool commands (see CommandLine).
class GameApp {
public:
    static int Main(int argc, char** argv);
};

}  // namespace carom
