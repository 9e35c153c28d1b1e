#pragma once
/// Base of everything that lives in the scene and can die (objects and
/// components), and the generational registry that lets handles (`Ref<T>`)
/// read as empty once their object is gone. Each scene has a registry of its
/// own (so slots and creation numbers start afresh with every engine); objects
/// made while no scene exists go to a spare one.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// A generational id: `index` names a registry slot, `generation` the life in it.
/// A default id (generation 0) names nothing.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

class Object;

/// The slots of one scene's objects. Opaque: the scene owns one, Object uses it.
class ObjectRegistry;
struct ObjectRegistryDeleter {
    void operator()(ObjectRegistry* registry) const;
};
using ObjectRegistryPtr = std::unique_ptr<ObjectRegistry, ObjectRegistryDeleter>;
ObjectRegistryPtr MakeObjectRegistry();

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// This object's registry id; stays the same for its whole life.
    ObjectId Id() const { return _id; }
    /// Stable number unique among living objects (the slot index).
    uint32_t InstanceId() const { return _id.index; }
    /// Where this object came in its scene's creation order (1 for the first).
    /// Unlike the slot index it does not depend on what died before: systems
    /// that must be deterministic order by it.
    uint64_t CreationOrder() const { return _order; }

    /// The living object with this id in the current scene, or nullptr once it was destroyed.
    static Object* Find(ObjectId id);
    /// Number of living objects in the current scene (tests and leak checks).
    static size_t LiveCount();

protected:
    Object();

private:
    ObjectRegistry* _registry = nullptr;
    ObjectId _id;
    uint64_t _order = 0;
};

}  // namespace engine
