#include "platform/core/Object.h"

#include <vector>

namespace engine {

namespace {
// Slot 0 is never used so that the empty id {0, 0} never resolves (it is made with the first
// object).
using Slot = detail::ObjectSlot;
struct ObjectTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
};
// Constant-initialised and never destroyed, so it exists before any object of any static
// initialiser and outlives them all, whatever order they are torn down in; a lookup (every Ref
// dereference) reads it directly, without the guard of a function-local static.
union TableStorage {
    ObjectTable table;
    constexpr TableStorage() : table() {}
    ~TableStorage() {}
};
constinit TableStorage g_storage;
ObjectTable& Table() { return g_storage.table; }
}  // namespace

namespace detail {
constinit const ObjectSlot* objectSlots = nullptr;
constinit uint32_t objectSlotCount = 0;
}  // namespace detail

Object::Object() {
    auto& t = Table();
    if (t.slots.empty()) t.slots.push_back(Slot{});
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    detail::objectSlots = t.slots.data();
    detail::objectSlotCount = static_cast<uint32_t>(t.slots.size());
    t.slots[index].object = this;
    _id = {index, t.slots[index].generation};
}

Object::~Object() { Invalidate(); }

void Object::Invalidate() {
    if (_invalidated) return;
    _invalidated = true;
    auto& t = Table();
    Slot& s = t.slots[_id.index];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(_id.index);
}

}  // namespace engine
