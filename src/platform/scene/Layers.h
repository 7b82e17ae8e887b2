#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The 32 layers by name and the collision matrix between them. Layer 0 is "Default". The names
// and the matrix come from data ("Settings/Layers"); by default every layer collides with every
// other.
class Layers {
public:
    static constexpr int Count = 32;

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // Bit mask of the named layers (unknown names are ignored).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);

    static bool Collides(int a, int b);
    static void SetCollides(int a, int b, bool collides);

    // {"format":1, "layers":["Default", ...], "ignore":[["A","B"], ...]}. Returns false with
    // `error` set (naming the field) on a malformed document; the table is then unchanged.
    static bool Load(const nlohmann::json& doc, std::string* error);
    static void Reset();
};

}  // namespace engine
