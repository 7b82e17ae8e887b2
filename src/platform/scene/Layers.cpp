/*
 * Holds the process-wide table of layer names and a collision matrix with one 32-bit row per
 * layer. Load replaces the whole table from JSON, while SetCollides edits single pairs. Both
 * change a pair in both rows, so the matrix stays symmetric and the argument order of Collides
 * does not matter.
 */
#include "platform/scene/Layers.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
struct LayerTable {
    std::array<std::string, Layers::Count> names;
    std::array<uint32_t, Layers::Count> collides;
    LayerTable() { Reset(); }
    void Reset() {
        names.fill("");
        names[0] = "Default";
        // All bits set: every layer collides with every layer, itself included, until a pair is
        // cleared.
        collides.fill(0xffffffffu);
    }
};
LayerTable& Table() {
    static LayerTable t;
    return t;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& t = Table();
    // Unnamed slots are skipped, so an empty name gives -1; of duplicate names the lowest index
    // wins.
    for (int i = 0; i < Count; ++i)
        if (!t.names[i].empty() && t.names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < Count ? Table().names[layer] : empty;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit, so a mask of only unknown names is 0.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

bool Layers::Collides(int a, int b) {
    if (a < 0 || b < 0 || a >= Count || b >= Count) return false;
    return (Table().collides[a] >> b) & 1u;
}

void Layers::SetCollides(int a, int b, bool c) {
    if (a < 0 || b < 0 || a >= Count || b >= Count) return;
    auto& t = Table();
    if (c) {
        t.collides[a] |= 1u << b;
        t.collides[b] |= 1u << a;
    } else {
        t.collides[a] &= ~(1u << b);
        t.collides[b] &= ~(1u << a);
    }
}

bool Layers::Load(const nlohmann::json& doc, std::string* error) {
    // Parsed into a fresh table, so an error return leaves the current one untouched.
    LayerTable next;
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array()) {
        *error = "layers: expected an array of layer names";
        return false;
    }
    const auto& list = doc["layers"];
    if (list.size() > static_cast<size_t>(Count)) {
        *error = "layers: at most 32 layers";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) {
            *error = "layers[" + std::to_string(i) + "]: expected a name";
            return false;
        }
        // Entry 0 overwrites "Default"; slots past the end of the list keep their reset names.
        next.names[i] = list[i].get<std::string>();
    }
    // Searches `next` rather than calling NameToLayer, which would look in the table still in
    // force.
    auto find = [&](const std::string& n) {
        for (int i = 0; i < Count; ++i)
            if (next.names[i] == n && !n.empty()) return i;
        return -1;
    };
    if (doc.contains("ignore")) {
        const auto& ig = doc["ignore"];
        if (!ig.is_array()) {
            *error = "ignore: expected an array of [layer, layer] pairs";
            return false;
        }
        for (size_t i = 0; i < ig.size(); ++i) {
            const auto& pair = ig[i];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                *error = "ignore[" + std::to_string(i) + "]: expected [layer, layer]";
                return false;
            }
            int a = find(pair[0].get<std::string>());
            int b = find(pair[1].get<std::string>());
            if (a < 0 || b < 0) {
                *error = "ignore[" + std::to_string(i) + "]: unknown layer";
                return false;
            }
            // For layers 2 and 5, row 2 loses bit 5 (0xffffffdf) and row 5 loses bit 2
            // (0xfffffffb).
            next.collides[a] &= ~(1u << b);
            next.collides[b] &= ~(1u << a);
        }
    }
    Table() = next;
    return true;
}

void Layers::Reset() { Table().Reset(); }

}  // namespace engine
