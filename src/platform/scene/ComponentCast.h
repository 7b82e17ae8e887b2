#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/scene/Component.h"

namespace engine {

// dynamic_cast<T*>(c) for a live component, remembered per dynamic type: the answer of a cast
// depends only on the component's dynamic type (whether it is a T, and where its T part lies), so
// each thread keeps, for T, the answers for the types it met in a small table indexed by the
// type's address (a type evicts another that lands on its entry), and a repeated lookup
// (GetComponent<T> over an object's components, the UI walk, every frame) costs a type_info
// comparison instead of libstdc++'s walk of the class hierarchy and its name comparisons. Every
// component type lives in this one executable, so each has exactly one type_info object and its
// address identifies it.
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;  // of the T part from the Component part; kNotT: not a T
    };
    constexpr std::ptrdiff_t kNotT = PTRDIFF_MIN;
    constexpr std::size_t kEntries = 32;
    static thread_local Entry entries[kEntries];
    const std::type_info* type = &typeid(*c);
    Entry& e = entries[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kEntries];
    if (e.type == type) return e.offset == kNotT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
    T* t = dynamic_cast<T*>(c);
    e = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotT};
    return t;
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
