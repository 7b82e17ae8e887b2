#pragma once
#include <cstddef>
#include <typeinfo>

#include "platform/scene/Component.h"

namespace engine {

// dynamic_cast<T*>(c) for a live component, remembered per dynamic type: the answer of a cast
// depends only on the component's dynamic type (whether it is a T, and where its T part lies), so
// each thread keeps the last few types it met for T with that answer, and a repeated lookup
// (GetComponent<T> over an object's components, every frame) costs a type_info comparison instead
// of libstdc++'s walk of the class hierarchy and its name comparisons. Every component type lives
// in this one executable, so each has exactly one type_info object and its address identifies it.
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;  // of the T part from the Component part
        bool isT = false;
    };
    constexpr unsigned kEntries = 8;
    static thread_local Entry entries[kEntries];
    static thread_local unsigned next = 0;
    const std::type_info* type = &typeid(*c);
    for (const Entry& e : entries)
        if (e.type == type) return e.isT ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
    T* t = dynamic_cast<T*>(c);
    entries[next] = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr};
    next = (next + 1) % kEntries;
    return t;
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
