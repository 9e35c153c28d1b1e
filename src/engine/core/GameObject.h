#pragma once
/// A scene object: name, tag, layer, active flag, a Transform (always its first
/// component), further components and, through the Transform, children.
/// Objects are created with GameObject::Create and owned by the scene; code
/// holds Ref<GameObject> handles and ends an object's life with Destroy().
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    /// Creates an active object in the current scene, under `parent` (world
    /// placement at the parent's origin) or at the root.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Physics and camera layer, 0..31.
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    /// Sets the layer of this object and every descendant.
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    /// Active and every ancestor active.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activating delivers Awake (first time) and OnEnable to the hierarchy that
    /// becomes active; deactivating delivers OnDisable and stops its routines.
    void SetActive(bool active);
    /// True from Destroy() until the object is gone at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    Transform* GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }

    /// Adds a component built from `args`; it is awake at once when the object is active.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    /// First component of type T (or implementing interface T), or nullptr.
    template <typename T>
    T* GetComponent() const {
        // Asked every frame for the same few types (the UI walks its trees, agents
        // find their parts): remember each answer until the component list changes.
        const void* key = LookupKey<T>();
        for (const Lookup& l : _lookups)
            if (l.type == key) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : _components)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        _lookups.push_back({key, found});
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// This object, then its parents, up to the root.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (includeInactive || o->ActiveInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    /// This object and its descendants, depth first in sibling order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& o) {
            for (auto& c : o._components)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    /// Every component, Transform first.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// The parent object, or nullptr at the root.
    GameObject* Parent() const { return _parent; }
    /// Children in sibling order (draw order for UI).
    const std::vector<GameObject*>& Children() const { return _children; }

    /// Calls visit(object) depth first over this object and its descendants
    /// (skipping inactive subtrees unless includeInactive) until it returns false.
    template <typename F>
    bool VisitHierarchy(bool includeInactive, F&& visit) const;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _unlinked = false;  // taken out of its sibling list while being destroyed
    Transform* _transform = nullptr;
    GameObject* _parent = nullptr;
    size_t _ownedIndex = 0;  // slot in the scene's ownership list
    std::vector<GameObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    /// GetComponent answers by type; cleared whenever _components changes.
    struct Lookup {
        const void* type;
        void* found;  // a T* of that type, or nullptr
    };
    mutable std::vector<Lookup> _lookups;
    template <typename T>
    static const void* LookupKey() {
        static const char key = 0;
        return &key;
    }
};

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {
template <typename F>
bool GameObject::VisitHierarchy(bool includeInactive, F&& visit) const {
    if (!includeInactive && !_activeInHierarchy) return true;
    if (!visit(*this)) return false;
    for (GameObject* child : _children)
        if (!child->VisitHierarchy(includeInactive, visit)) return false;
    return true;
}
}  // namespace engine
