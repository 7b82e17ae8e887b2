#include "platform/core/Object.h"

#include <vector>

namespace engine {

namespace {
// Slot 0 is never used so that the empty id {0, 0} never resolves.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct ObjectTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> free;
};
ObjectTable& Table() {
    static ObjectTable t;
    return t;
}
}  // namespace

Object::Object() {
    auto& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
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

Object* Object::Lookup(ObjectId id) {
    if (id.index == 0) return nullptr;
    auto& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine
