#pragma once
/// Base of scene singletons. An instance registers itself when it is created
/// (attached, even on an inactive object). `Instance()` returns the registered
/// object; when that is empty (never set, or destroyed) it searches the scene
/// for the first active object of type T, caches it and returns it (possibly
/// nullptr).
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

template <typename T>
class Singleton : public Component {
public:
    static T* Instance() {
        if (T* t = s_instance.Get()) return t;
        T* found = FindObjectOfType<T>();
        s_instance.Reset(found);
        return found;
    }

protected:
    void OnAttach() override {
        Component::OnAttach();
        s_instance.Reset(static_cast<T*>(this));
    }

private:
    static inline Ref<T> s_instance;
};

}  // namespace engine
