/*
 * Steps, reads, prints and hashes a level's (group, sub-level) pair. Both stepping methods carry
 * into the next group after the last sub-level, so 3-4 leads to 3-5 and then to 4-1; GetNextID
 * returns a new value while AddSec changes this one.
 */
#include "level/LevelID.h"

#include <climits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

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

std::optional<LevelID> LevelID::FromJson(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 2) return std::nullopt;
    // Writes to out only after the range check passes, so a refused element is never stored
    // truncated.
    auto whole = [](const nlohmann::json& e, long long lo, long long hi, int& out) {
        if (!e.is_number_integer()) return false;
        // Checked as unsigned first, because a number above the long long range would turn
        // negative in the conversion below.
        if (e.is_number_unsigned() && e.get<unsigned long long>() > static_cast<unsigned long long>(hi)) return false;
        long long v = e.get<long long>();
        if (v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    };
    LevelID id;
    if (!whole(j[0], 0, INT_MAX, id.FirID) || !whole(j[1], 1, Const::SmallLvCountPerLv, id.SecID)) return std::nullopt;
    return id;
}

std::string LevelID::ToString() const { return fmt::format("{}-{}", FirID, SecID); }

// For 0-1 the product is 0, which gives 1 + 327532530 = 327532531.
int32_t LevelID::GetHashCode() const {
    // Wrap-around arithmetic done in unsigned to stay well defined.
    uint32_t h = static_cast<uint32_t>(FirID) * static_cast<uint32_t>(-1521134295) + static_cast<uint32_t>(SecID) +
                 327532530u;
    return static_cast<int32_t>(h);
}

}  // namespace GameLogic
