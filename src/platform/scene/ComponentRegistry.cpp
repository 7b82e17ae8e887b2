#include "platform/scene/ComponentRegistry.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> t;
    return t;
}
}  // namespace

bool ComponentRegistry::Register(std::string name, Factory factory) {
    Table()[std::move(name)] = std::move(factory);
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
    return out;
}

}  // namespace engine
