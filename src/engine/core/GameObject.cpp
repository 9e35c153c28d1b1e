/*
 * Builds game objects, owns their components and passes activation down the hierarchy. An object
 * is active in the hierarchy only if it and its parents are, and that result is stored, so changes
 * must go through UpdateActiveInHierarchy, which also tells the scene about each component except
 * the Transform.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene* scene = Scene::Current();
    assert(scene && "GameObject::Create needs a current scene");
    auto* object = new GameObject(*scene, std::move(name));
    scene->RegisterObject(object);
    if (parent) object->_transform->SetParent(parent, false);
    return object;
}

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {
    auto t = std::unique_ptr<Transform>(new Transform());
    _transform = t.get();
    Attach(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order of attachment; the Transform last.
    while (!_components.empty()) {
        // Cleared before every removal, as a component's destructor may have done lookups of its
        // own.
        _lookups.clear();
        _components.pop_back();
    }
    _lookups.clear();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error(Format("GameObject: layer {0} out of range on {1}", layer, _name));
        return;
    }
    _layer = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (GameObject* c : _children) c->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // An object without a parent is treated as if its parent were active.
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    // Also ends the descent: a child switched off by itself stays inactive when its parent turns
    // on, and its subtree is not visited.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c == _transform) continue;
        if (now) {
            _scene->ComponentBecameActive(c);
        } else {
            _scene->ComponentBecameInactive(c);
            // Deactivating the object stops routines; disabling a single component through
            // SetEnabled does not.
            _scene->Routines().StopAll(c->Id());
        }
        if (_activeInHierarchy != now) return;  // a hook flipped us back; it handled the rest
    }
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->UpdateActiveInHierarchy(_activeInHierarchy);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    _lookups.clear();
    _components.push_back(std::move(component));
    // Called once the owner is set and the component is listed, so OnAttach can already use both.
    c->OnAttach();
    if (c != _transform) _scene->ComponentAttached(c);
}

}  // namespace engine
