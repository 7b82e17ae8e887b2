/*
 * Maps names to factories in one process-wide table, which registrations fill and Create, Has and
 * Names read. An unknown name yields null.
 */
#include "platform/scene/ComponentRegistry.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {
// Hashed by name, looked up by string_view without a copy (a prefab build asks once per component).
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// A function-local static is built on first use, so registrations running during static
// initialisation of other source files find it ready whatever their order.
std::unordered_map<std::string, ComponentRegistry::Factory, NameHash, std::equal_to<>>& Table() {
    static std::unordered_map<std::string, ComponentRegistry::Factory, NameHash, std::equal_to<>> t;
    return t;
}
}  // namespace

bool ComponentRegistry::Register(std::string name, Factory factory) {
    // A repeated name replaces the earlier factory.
    Table()[std::move(name)] = std::move(factory);
    // Gives the registration macro a value to initialise its static constant with.
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto& t = Table();
    auto it = t.find(name);
    if (it == t.end()) return nullptr;
    auto c = it->second();
    return c;
}

bool ComponentRegistry::Has(std::string_view name) { return Table().count(name) > 0; }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Table()) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
