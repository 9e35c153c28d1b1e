#pragma once
/// Base of every behaviour attached to a GameObject. Hooks follow the usual
/// engine order: Awake when the component first becomes live (its object is
/// active), OnEnable each time it becomes enabled and active, Start once before
/// its first Update, then Update / FixedUpdate / LateUpdate every frame while
/// enabled and active, OnDisable when it stops, OnDestroy when destroyed after
/// having been awake. Physics callbacks come from the physics module.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
struct ControllerColliderHit;

class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    Scene& GetScene() const;

    /// Enabled flag of this component (Transform is always enabled).
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Convenience forwards to the object.
    const std::string& Name() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;
    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// Starts a routine owned by this component: it runs at once up to its first
    /// wait, and stops when the object is destroyed or deactivated, or on
    /// StopRoutine / StopAllRoutines. Starting on an inactive object logs an
    /// error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // ---- Hooks (override what you need) ---------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { _hooks &= ~HookUpdate; }
    virtual void FixedUpdate() { _hooks &= ~HookFixedUpdate; }
    virtual void LateUpdate() { _hooks &= ~HookLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}
    /// Application lifecycle (pause when the app goes to the background, focus).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;
    /// Called right after the component is attached, before Awake and even on
    /// an inactive object. Framework bases (Singleton) use it; call the base.
    virtual void OnAttach() {}

private:
    friend class GameObject;
    friend class Scene;
    enum : uint8_t { HookUpdate = 1, HookFixedUpdate = 2, HookLateUpdate = 4 };
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _live = false;       // OnEnable delivered, OnDisable not yet
    bool _destroying = false;
    uint8_t _hooks = HookUpdate | HookFixedUpdate | HookLateUpdate;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <typename T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
