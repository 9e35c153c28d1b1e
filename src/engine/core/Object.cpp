/*
 * Keeps one table of slots through which an ObjectId is turned back into a living object.
 * Construction claims a slot and raises its generation, destruction empties it and raises the
 * generation again, and Find returns the object only while the id and the slot agree on that
 * number. Freed slots are reused, so the index alone does not identify an object over time.
 */
#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

Object::Object() {
    Registry& r = Reg();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = uint32_t(r.slots.size());
        r.slots.push_back({});
    }
    Slot& s = r.slots[index];
    // The first object gets {1, 1}; after its death slot 1 holds 2, and the next object there gets
    // {1, 3}.
    if (++s.generation == 0) s.generation = 1;  // 0 means "none"
    s.object = this;
    _id = {index, s.generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = Reg();
    Slot& s = r.slots[_id.index];
    assert(s.object == this && "registry slot does not hold this object");
    s.object = nullptr;
    // The generation moves on so every handle to the old life reads empty.
    if (++s.generation == 0) s.generation = 1;
    r.freeList.push_back(_id.index);
    --r.live;
}

Object* Object::Find(ObjectId id) {
    if (id.generation == 0) return nullptr;
    Registry& r = Reg();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Reg().live; }

}  // namespace engine
