#include "engine/core/Object.h"

#include <cassert>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

class ObjectRegistry {
public:
    std::vector<ObjectSlot> slots{ObjectSlot{}};  // slot 0 is never used
    std::vector<uint32_t> freeList;
    size_t live = 0;
    uint64_t created = 0;
};

void ObjectRegistryDeleter::operator()(ObjectRegistry* registry) const {
    assert((!registry || registry->live == 0) && "a registry outlived by its objects");
    delete registry;
}

ObjectRegistryPtr MakeObjectRegistry() { return ObjectRegistryPtr(new ObjectRegistry()); }

namespace {
/// Generations come from one count for every registry, so a handle kept from an
/// earlier scene (a static one, say) never names an object of a later scene.
uint32_t g_generations = 0;
uint32_t NextGeneration() {
    if (++g_generations == 0) g_generations = 1;  // 0 means "none"
    return g_generations;
}

/// The registry of objects made while no scene exists.
ObjectRegistry& Spare() {
    static ObjectRegistry r;
    return r;
}
ObjectRegistry& CurrentRegistry() {
    if (Scene* s = Scene::Current()) return s->Registry();
    return Spare();
}
}  // namespace

Object::Object() {
    ObjectRegistry& r = CurrentRegistry();
    _registry = &r;
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = uint32_t(r.slots.size());
        r.slots.push_back({});
    }
    ObjectSlot& s = r.slots[index];
    s.generation = NextGeneration();
    s.object = this;
    _id = {index, s.generation};
    _order = ++r.created;
    ++r.live;
}

Object::~Object() {
    ObjectRegistry& r = *_registry;
    ObjectSlot& s = r.slots[_id.index];
    assert(s.object == this && "registry slot does not hold this object");
    s.object = nullptr;
    // The generation moves on so every handle to the old life reads empty.
    s.generation = NextGeneration();
    r.freeList.push_back(_id.index);
    --r.live;
}

Object* Object::Find(ObjectId id) {
    if (id.generation == 0) return nullptr;
    const ObjectRegistry& r = CurrentRegistry();
    if (id.index >= r.slots.size()) return nullptr;
    const ObjectSlot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return CurrentRegistry().live; }

}  // namespace engine
