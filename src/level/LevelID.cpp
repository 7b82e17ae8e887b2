#include "level/LevelID.h"

#include <climits>

#include <fmt/format.h>

#include "foundation/Const.h"

namespace GameLogic {

LevelID LevelID::GetNextID() const {
    // The last representable group has no successor; it repeats rather than overflowing.
    if (SecID > 4) return {FirID < INT_MAX ? FirID + 1 : FirID, 1};
    return {FirID, SecID + 1};
}

LevelID LevelID::AddSec() {
    if (SecID >= Const::SmallLvCountPerLv) {
        if (FirID < INT_MAX) FirID += 1;
        SecID = 1;
    } else {
        SecID += 1;
    }
    return *this;
}

LevelID LevelID::BackToSec1() {
    SecID = 1;
    return *this;
}

std::string LevelID::ToString() const { return fmt::format("{}-{}", FirID, SecID); }

int32_t LevelID::GetHashCode() const {
    // Wrap-around arithmetic done in unsigned to stay well defined.
    uint32_t h = static_cast<uint32_t>(FirID) * static_cast<uint32_t>(-1521134295) + static_cast<uint32_t>(SecID) +
                 327532530u;
    return static_cast<int32_t>(h);
}

}  // namespace GameLogic
