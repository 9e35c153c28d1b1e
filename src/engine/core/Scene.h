#pragma once
/// The scene: owns every GameObject, runs the component hooks in frame order,
/// the routines, deferred destroys, and the engine systems (physics, animation,
/// drawing, ...) that plug into the frame. One scene is current at a time;
/// GameObject::Create, Destroy and FindObjectOfType use it.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SystemOrder.h"

namespace engine {

class Component;

/// An engine module that takes part in the frame. Systems are created on first
/// use through Scene::System<T>() and run in ascending Order(), a number from
/// the one list in SystemOrder.h.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Sorting key among systems; lower runs first in each phase.
    virtual int Order() const { return 0; }
    /// Frame step 1: platform events.
    virtual void PollEvents() {}
    /// Frame step 2, after the FixedUpdate hooks of one fixed step (dt = fixedDeltaTime).
    virtual void FixedStep(float /*dt*/) {}
    /// Frame step 3½: after Update and routines (the UI event system sends clicks here).
    virtual void AfterUpdate() {}
    /// Frame step 4: animators and tweens advance (scaled and real seconds).
    virtual void Animate(float /*dt*/, float /*unscaledDt*/) {}
    /// Frame step 6: drawing.
    virtual void Render() {}
    /// Frame step 7, after end-of-frame routines and deferred destroys.
    virtual void EndFrame() {}
    /// An object is about to be destroyed (its components still exist).
    virtual void OnObjectDestroying(GameObject& /*object*/) {}
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The current scene (the most recently created living one), or nullptr.
    static Scene* Current();

    /// Root objects in sibling order.
    const std::vector<GameObject*>& Roots() const { return _roots; }
    std::vector<GameObject*>& RootsForEdit() { return _roots; }
    /// Every living object, depth first over the roots.
    std::vector<GameObject*> AllObjects(bool includeInactive) const;

    /// Ends an object's (and its children's) or a component's life at the end of
    /// the frame in which `delay` seconds of game time have passed.
    void Destroy(Object* target, float delay = 0.0f);
    /// Destroys at once (scene teardown, tests). Do not call from that object's hooks.
    void DestroyImmediate(Object* target);

    /// Objects created inside a build scope (a template's builder making a tree)
    /// get Awake/OnEnable only when the outermost scope closes, so components can
    /// find each other in Awake.
    struct BuildScope {
        explicit BuildScope(Scene& s) : scene(s) { ++scene._buildDepth; }
        ~BuildScope() { scene.EndBuild(); }
        Scene& scene;
    };

    RoutineScheduler& Routines() { return _routines; }
    /// The slots of this scene's objects (Object registers itself in the current scene's).
    ObjectRegistry& Registry() { return *_registry; }
    /// True while the scene is being destroyed (its objects are going one by one).
    bool TearingDown() const { return _tearingDown; }

    /// The system of type T, created on first request.
    template <typename T>
    T& System() {
        auto it = _systemIndex.find(std::type_index(typeid(T)));
        if (it != _systemIndex.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        AddSystem(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    /// The system of type T if it exists.
    template <typename T>
    T* FindSystem() const {
        auto it = _systemIndex.find(std::type_index(typeid(T)));
        return it == _systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }
    const std::vector<SceneSystem*>& Systems() const { return _systemOrder; }

    // ---- The frame (driven by Engine) ---------------------------------------------------
    void PollEvents();
    void RunStarts();
    void FixedUpdate(float dt);
    void Update();
    void Animate(float dt, float unscaledDt);
    void LateUpdate();
    void Render();
    void EndOfFrame();
    /// Lifecycle messages to every active component.
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationQuit();

    /// Called by GameObject and Component; not for game code.
    void RegisterObject(GameObject* object);
    void ComponentAttached(Component* c);
    void ComponentBecameActive(Component* c);
    void ComponentBecameInactive(Component* c);

private:
    friend class GameObject;
    void EndBuild();
    void AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
    // A copy: a system may be created while the systems run (first use inside a callback).
    std::vector<SceneSystem*> SystemsSnapshot() const { return _systemOrder; }
    void RunHook(std::vector<ObjectId>& list, uint8_t hook, void (Component::*fn)());
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void ProcessDestroys();

    ObjectRegistryPtr _registry = MakeObjectRegistry();  // first: outlives every object
    std::vector<GameObject*> _roots;
    std::vector<std::unique_ptr<GameObject>> _owned;  // every object; order irrelevant
    std::vector<ObjectId> _updateList, _fixedList, _lateList, _startQueue, _pendingAwake;
    struct PendingDestroy { ObjectId id; double time; };
    std::vector<PendingDestroy> _destroyQueue;
    int _buildDepth = 0;
    RoutineScheduler _routines;
    std::unordered_map<std::type_index, SceneSystem*> _systemIndex;
    std::vector<std::unique_ptr<SceneSystem>> _systems;
    std::vector<SceneSystem*> _systemOrder;
    Scene* _previous = nullptr;
    bool _tearingDown = false;
};

// ---- Free helpers on the current scene ----------------------------------------------------

/// Destroys an object or component at the end of the frame (after `delay` game seconds).
void Destroy(Object* target, float delay = 0.0f);
template <typename T>
void Destroy(const Ref<T>& ref, float delay = 0.0f) {
    if (T* t = ref.Get()) Destroy(dynamic_cast<Object*>(t), delay);
}

/// The first component of type T on an active object, depth first over the roots.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    Scene* s = Scene::Current();
    if (!s) return nullptr;
    for (GameObject* root : s->Roots())
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Scene* s = Scene::Current();
    if (!s) return out;
    for (GameObject* root : s->Roots()) {
        auto part = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

}  // namespace engine
