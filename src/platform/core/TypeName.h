#pragma once
#include <string>
#include <typeinfo>

namespace engine {

// The full name of a type with its namespaces joined by dots ("GameLogic.LevelManager"), as
// objects and messages name classes. Works from the compiler's type information, so it always
// matches the declared namespace.
std::string TypeFullName(const std::type_info& type);

template <class T>
std::string TypeFullName() {
    return TypeFullName(typeid(T));
}

// The part after the last dot of the full name ("LevelManager").
std::string TypeSimpleName(const std::type_info& type);

template <class T>
std::string TypeSimpleName() {
    return TypeSimpleName(typeid(T));
}

}  // namespace engine
