#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

// Identity of a live engine object: a slot index and the slot's generation. A slot's generation
// changes when its object is destroyed, so an old id never finds a newer object.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

// Base of scene objects and components: registers itself in the process-wide object table so that
// Ref<T> handles can tell whether it is still alive. Destroy() (through the scene) invalidates every
// handle at once; the memory goes at the end of the frame.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    // False from the moment the object is destroyed.
    bool IsAlive() const { return !_invalidated; }

    // Looks up a live object; null for a destroyed one or an empty id. Inline: every Ref
    // dereference is one.
    static Object* Lookup(ObjectId id);

protected:
    // Invalidate handles now; called by the scene when the object is destroyed.
    void Invalidate();
    friend class Scene;
    friend class SceneObject;

private:
    ObjectId _id;
    bool _invalidated = false;
};

namespace detail {
// The object table's slots as Object::Lookup reads them (kept by Object.cpp, which owns the
// table: `objectSlots` points at its first slot and moves when the table grows).
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
extern constinit const ObjectSlot* objectSlots;
extern constinit uint32_t objectSlotCount;
}  // namespace detail

inline Object* Object::Lookup(ObjectId id) {
    if (id.index == 0 || id.index >= detail::objectSlotCount) return nullptr;
    const detail::ObjectSlot& s = detail::objectSlots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

// Generation-checked handle. Tests false, and Get() returns null, once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit empty handle
    Ref(T* p) : _id(p ? static_cast<const Object*>(p)->Id() : ObjectId{}) {}  // NOLINT: implicit by design
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _id(o.Id()) {}  // NOLINT

    T* Get() const {
        Object* o = Object::Lookup(_id);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return _id == o._id; }
    bool operator==(const T* p) const { return Get() == p; }
    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

private:
    ObjectId _id;
};

}  // namespace engine
