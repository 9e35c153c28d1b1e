#pragma once
/// Base of everything that lives in the scene and can die (objects and
/// components), and the generational registry that lets handles (`Ref<T>`)
/// read as empty once their object is gone.
#include <cstdint>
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

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// This object's registry id; stays the same for its whole life.
    ObjectId Id() const { return _id; }
    /// Stable number unique among living objects (the slot index).
    uint32_t InstanceId() const { return _id.index; }

    /// The living object with this id, or nullptr once it was destroyed.
    static Object* Find(ObjectId id);
    /// Number of living objects (tests and leak checks).
    static size_t LiveCount();

protected:
    Object();

private:
    ObjectId _id;
};

}  // namespace engine
