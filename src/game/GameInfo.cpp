#include "game/GameInfo.h"

namespace carom {

const char* GameName() { return "Carom"; }

}  // namespace carom
