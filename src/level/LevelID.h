#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace GameLogic {

// A level as (group, sub-level 1..5). Copied by value; also the key of the level-template cache.
struct LevelID {
    static constexpr const char* TostringFmt = "{0}-{1}";
    // The largest group a player's progress may hold: far beyond what can be played, and small
    // enough that group arithmetic (offsets, the next group) cannot overflow an int.
    static constexpr int MaxGroup = 1'000'000;

    int FirID = 0;  // group number; the HUD shows FirID + 1
    int SecID = 0;  // sub-level within the group, 1..5

    LevelID() = default;
    LevelID(int f, int s) : FirID(f), SecID(s) {}

    void SetID(int f, int s) {
        FirID = f;
        SecID = s;
    }
    // The identifier after this one; this value is unchanged.
    LevelID GetNextID() const;
    // Steps this value to the next identifier and returns it.
    LevelID AddSec();
    LevelID BackToSec1();
    // "3-2" for group 3 sub-level 2.
    std::string ToString() const;
    // [group, sub-level] from a document: whole numbers, the group in [0, INT_MAX], the sub-level
    // 1 to 5; nullopt otherwise (never a truncated value).
    static std::optional<LevelID> FromJson(const nlohmann::json& j);
    int32_t GetHashCode() const;

    bool operator==(const LevelID& o) const { return FirID == o.FirID && SecID == o.SecID; }
    bool operator!=(const LevelID& o) const { return !(*this == o); }
};

}  // namespace GameLogic

template <>
struct std::hash<GameLogic::LevelID> {
    size_t operator()(const GameLogic::LevelID& id) const noexcept { return static_cast<size_t>(id.GetHashCode()); }
};
