#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {

// Component types by the name prefabs use for them. Types register themselves with
// ENGINE_REGISTER_COMPONENT in their source file (the libraries are linked whole, so every
// registration runs).
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(std::string name, Factory factory);
    // Null for an unknown name.
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace engine

#define ENGINE_REGISTER_COMPONENT_AS(Type, Name) \
    static const bool engine_registered_##Type = \
        ::engine::ComponentRegistry::Register(Name, [] { return ::engine::Component::Make<Type>(); })
#define ENGINE_REGISTER_COMPONENT(Type) ENGINE_REGISTER_COMPONENT_AS(Type, #Type)
