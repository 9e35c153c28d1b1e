#pragma once
/// `Ref<T>`: a handle to a scene object or component (or to an interface such
/// an object implements). It reads as empty once its object is destroyed and
/// never dangles. Holding a Ref does not keep anything alive: the scene owns
/// every object.
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    /// The object, or nullptr when it was destroyed or never set.
    T* Get() const { return Object::Find(_id) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Object::Find(_id) != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset(T* object = nullptr) {
        _ptr = object;
        _id = {};
        if (!object) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            _id = static_cast<const Object*>(object)->Id();
        } else {
            // An interface: the implementing class must also be an Object.
            if (auto* o = dynamic_cast<const Object*>(object)) _id = o->Id();
            else _ptr = nullptr;
        }
    }
    ObjectId Id() const { return _id; }

private:
    T* _ptr = nullptr;
    ObjectId _id{};
};

}  // namespace engine
