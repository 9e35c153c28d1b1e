/*
 * Drives component life, the phases of a frame and destruction for the objects a scene owns. A
 * component that becomes active gets Awake and OnEnable, then waits in the start queue; RunStarts
 * empties that queue before the fixed and normal updates, and RunHook calls only started, live
 * components. Destroy merely queues a target, and EndOfFrame works the queue off through
 * DestroyNow and DestroyComponentNow. Queues and hook lists hold ids, looked up again at each use,
 * because a hook may end the life of what another entry refers to.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
Scene* g_current = nullptr;
}

Scene::Scene() : _previous(g_current) { g_current = this; }

Scene::~Scene() {
    _tearingDown = true;
    // Objects first: their OnDestroy may still talk to the systems.
    while (!_roots.empty()) DestroyNow(_roots.back());
    _routines.Clear();
    // The index is emptied before the systems are deleted, so FindSystem called from a system's
    // destructor returns nullptr. Systems then go in reverse order of creation.
    _systemOrder.clear();
    _systemIndex.clear();
    while (!_systems.empty()) _systems.pop_back();
    if (g_current == this) g_current = _previous;
}

Scene* Scene::Current() { return g_current; }

std::vector<GameObject*> Scene::AllObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    for (GameObject* r : _roots)
        r->VisitHierarchy(includeInactive, [&](const GameObject& o) {
            out.push_back(const_cast<GameObject*>(&o));
            return true;
        });
    return out;
}

void Scene::RegisterObject(GameObject* object) {
    // Each object knows its place in _owned, which lets DestroyNow remove it without a search.
    object->_ownedIndex = _owned.size();
    _owned.emplace_back(object);
    _roots.push_back(object);
}

void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
    SceneSystem* raw = system.get();
    _systems.push_back(std::move(system));
    _systemIndex[type] = raw;
    _systemOrder.push_back(raw);
    // The sort is stable, so systems with equal Order() would keep their order of creation.
    std::stable_sort(_systemOrder.begin(), _systemOrder.end(),
                     [](SceneSystem* a, SceneSystem* b) { return a->Order() < b->Order(); });
}

// ---- Component life -----------------------------------------------------------------------

void Scene::ComponentAttached(Component* c) {
    if (c->GetGameObject()->ActiveInHierarchy()) ComponentBecameActive(c);
}

void Scene::ComponentBecameActive(Component* c) {
    if (c->_destroying) return;
    if (_buildDepth > 0) {
        // Inside a build scope only the id is noted; EndBuild calls back here when the outermost
        // scope closes.
        _pendingAwake.push_back(c->Id());
        return;
    }
    GameObject* owner = c->GetGameObject();
    if (!c->_awoken) {
        // Set before the call, so toggling the object inside Awake does not run Awake twice.
        c->_awoken = true;
        const ObjectId id = c->Id();
        // Joins all three lists whatever hooks it has; RunHook drops it from those whose hook bit
        // is missing.
        _updateList.push_back(id);
        _fixedList.push_back(id);
        _lateList.push_back(id);
        c->Awake();
        // Awake may have destroyed the component, so the id is checked before c is touched again.
        if (!Object::Find(id)) return;
    }
    if (c->_enabled && owner->ActiveInHierarchy() && !c->_live) {
        c->_live = true;
        c->OnEnable();
        // OnEnable may have disabled the component again, hence the second look at _live.
        // _startQueued prevents a double entry when it is toggled before Start.
        if (!c->_started && !c->_startQueued && c->_live) {
            c->_startQueued = true;
            _startQueue.push_back(c->Id());
        }
    }
}

void Scene::ComponentBecameInactive(Component* c) {
    if (!c->_live) return;
    c->_live = false;
    c->OnDisable();
}

void Scene::EndBuild() {
    assert(_buildDepth > 0);
    if (--_buildDepth > 0) return;
    while (!_pendingAwake.empty()) {
        std::vector<ObjectId> pending;
        // An Awake may open a build scope of its own, which refills and drains _pendingAwake in a
        // nested EndBuild, so this pass walks a private copy. Ids whose object is gone or inactive
        // by now are dropped.
        pending.swap(_pendingAwake);
        for (ObjectId id : pending)
            if (auto* c = static_cast<Component*>(Object::Find(id)))
                if (c->GetGameObject()->ActiveInHierarchy()) ComponentBecameActive(c);
    }
}

// ---- The frame --------------------------------------------------------------------------------

void Scene::PollEvents() {
    for (SceneSystem* s : SystemsSnapshot()) s->PollEvents();
}

void Scene::RunStarts() {
    // A Start may activate further components; looping until the queue is empty gives them their
    // Start in the same call.
    while (!_startQueue.empty()) {
        std::vector<ObjectId> queue;
        queue.swap(_startQueue);
        for (ObjectId id : queue) {
            auto* c = static_cast<Component*>(Object::Find(id));
            if (!c) continue;
            // Cleared even when the component is not live, so that enabling it later can queue it
            // again.
            c->_startQueued = false;
            if (c->_live && !c->_started) {
                c->_started = true;
                c->Start();
            }
        }
    }
}

void Scene::RunHook(std::vector<ObjectId>& list, uint8_t hook, void (Component::*fn)()) {
    // Components added by a hook wait for the next pass. Indexing is needed because such additions
    // can reallocate the list, and removal is left to the end so that indices stay put.
    const size_t count = list.size();
    bool stale = false;
    for (size_t i = 0; i < count; ++i) {
        auto* c = static_cast<Component*>(Object::Find(list[i]));
        if (!c || !(c->_hooks & hook)) {
            stale = true;
            continue;
        }
        // Disabled or unstarted components are skipped but keep their entry, since they are listed
        // only once, at Awake.
        if (!c->_live || !c->_started) continue;
        (c->*fn)();
        if (!(c->_hooks & hook)) stale = true;
    }
    if (stale)
        std::erase_if(list, [hook](ObjectId id) {
            auto* c = static_cast<Component*>(Object::Find(id));
            return !c || !(c->_hooks & hook);
        });
}

void Scene::FixedUpdate(float dt) {
    RunStarts();
    RunHook(_fixedList, Component::HookFixedUpdate, &Component::FixedUpdate);
    for (SceneSystem* s : SystemsSnapshot()) s->FixedStep(dt);
}

void Scene::Update() {
    RunStarts();
    RunHook(_updateList, Component::HookUpdate, &Component::Update);
    _routines.TickUpdate(Time::frameCount, Time::time, Time::realtimeSinceStartup);
    for (SceneSystem* s : SystemsSnapshot()) s->AfterUpdate();
}

void Scene::Animate(float dt, float unscaledDt) {
    for (SceneSystem* s : SystemsSnapshot()) s->Animate(dt, unscaledDt);
}

void Scene::LateUpdate() { RunHook(_lateList, Component::HookLateUpdate, &Component::LateUpdate); }

void Scene::Render() {
    for (SceneSystem* s : SystemsSnapshot()) s->Render();
}

void Scene::EndOfFrame() {
    // Routines come first, so an object they destroy without delay still goes in this frame.
    _routines.TickEndOfFrame();
    ProcessDestroys();
    for (SceneSystem* s : SystemsSnapshot()) s->EndFrame();
}

namespace {
// Objects are walked from a copied list of raw pointers, so f must not delete objects at once; the
// queued Destroy is fine. Components are indexed because f may add some.
template <typename F>
void ForEachLiveComponent(Scene& scene, F&& f) {
    for (GameObject* o : scene.AllObjects(false))
        for (size_t i = 0; i < o->Components().size(); ++i) {
            Component* c = o->Components()[i].get();
            if (c->IsActiveAndEnabled()) f(*c);
        }
}
}  // namespace

void Scene::BroadcastApplicationPause(bool paused) {
    ForEachLiveComponent(*this, [&](Component& c) { c.OnApplicationPause(paused); });
}
void Scene::BroadcastApplicationFocus(bool focused) {
    ForEachLiveComponent(*this, [&](Component& c) { c.OnApplicationFocus(focused); });
}
void Scene::BroadcastApplicationQuit() {
    ForEachLiveComponent(*this, [&](Component& c) { c.OnApplicationQuit(); });
}

// ---- Destruction -----------------------------------------------------------------------------

void Scene::Destroy(Object* target, float delay) {
    if (!target) return;
    if (auto* c = dynamic_cast<Component*>(target); c && dynamic_cast<Transform*>(c))
        return Log::Failed("Destroy: a Transform cannot be destroyed; destroy its GameObject");
    if (delay <= 0.0f) {
        // Marks the object alone; its children and components are marked when DestroyNow runs.
        if (auto* o = dynamic_cast<GameObject*>(target)) o->_destroying = true;
    }
    // A delay of 2 at time 10 falls due at 12; negative delays count as 0. Holding the id lets the
    // target die earlier by another route.
    _destroyQueue.push_back({target->Id(), Time::time + std::max(0.0f, delay)});
}

void Scene::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* o = dynamic_cast<GameObject*>(target)) DestroyNow(o);
    else if (auto* c = dynamic_cast<Component*>(target)) DestroyComponentNow(c);
}

void Scene::ProcessDestroys() {
    // OnDestroy hooks may queue more; loop until the frame's queue is empty.
    for (int guard = 0; guard < 64 && !_destroyQueue.empty(); ++guard) {
        std::vector<PendingDestroy> due, later;
        for (const auto& d : _destroyQueue) (d.time <= Time::time + 1e-9 ? due : later).push_back(d);
        // The queue now holds only later entries, so whatever OnDestroy adds is sorted in the next
        // round. After 64 rounds the rest waits for the next frame.
        _destroyQueue.swap(later);
        if (due.empty()) break;
        // Unlink every due object from its sibling list in one pass per list, so
        // destroying many siblings at once stays linear.
        std::vector<GameObject*> objects;
        for (const auto& d : due)
            if (auto* o = dynamic_cast<GameObject*>(Object::Find(d.id)); o && !o->_unlinked) {
                o->_unlinked = true;
                objects.push_back(o);
            }
        std::vector<std::vector<GameObject*>*> lists;
        for (GameObject* o : objects) {
            auto* list = o->_parent ? &o->_parent->_children : &_roots;
            if (std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
        }
        for (auto* list : lists) std::erase_if(*list, [](GameObject* g) { return g->_unlinked; });
        for (const auto& d : due) {
            // Looked up afresh, because a target queued twice, or a component whose object went
            // first, no longer exists.
            Object* target = Object::Find(d.id);
            if (!target) continue;
            if (auto* o = dynamic_cast<GameObject*>(target)) DestroyNow(o);
            else if (auto* c = dynamic_cast<Component*>(target)) DestroyComponentNow(c);
        }
    }
}

void Scene::DestroyComponentNow(Component* c) {
    GameObject* owner = c->GetGameObject();
    if (c == static_cast<Component*>(owner->GetTransform())) return;
    // Marked first, so that ComponentBecameActive refuses to revive it from OnDisable or
    // OnDestroy.
    c->_destroying = true;
    ComponentBecameInactive(c);
    _routines.StopAll(c->Id());
    if (c->_awoken) c->OnDestroy();
    auto& list = owner->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Erasing runs the component's destructor; the second clear drops anything that puts back
        // into _lookups.
        owner->_lookups.clear();
        list.erase(it);
        owner->_lookups.clear();
    }
}

void Scene::DestroyNow(GameObject* object) {
    std::vector<GameObject*> subtree;
    object->VisitHierarchy(true, [&](const GameObject& o) {
        subtree.push_back(const_cast<GameObject*>(&o));
        return true;
    });
    // The whole subtree is marked before any hook runs, so no hook can make one of its components
    // live again. The passes below each cover the full subtree, so every object still exists
    // during all OnDisable and OnDestroy calls.
    for (GameObject* o : subtree) {
        o->_destroying = true;
        for (auto& c : o->_components) c->_destroying = true;
    }
    // 1. OnDisable and routines, 2. systems let go, 3. OnDestroy, 4. unlink, 5. delete.
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->_live) {
                c->_live = false;
                c->OnDisable();
            }
            _routines.StopAll(c->Id());
        }
    for (GameObject* o : subtree)
        for (SceneSystem* s : SystemsSnapshot()) s->OnObjectDestroying(*o);
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->_awoken) c->OnDestroy();
        }
    // ProcessDestroys has already taken queued objects out of their sibling list; only direct
    // calls need the search here.
    if (!object->_unlinked) {
        auto& siblings = object->_parent ? object->_parent->_children : _roots;
        std::erase(siblings, object);
        object->_unlinked = true;
    }
    object->_parent = nullptr;
    std::vector<GameObject*> doomed(subtree.rbegin(), subtree.rend());
    for (GameObject* o : doomed) {
        const size_t index = o->_ownedIndex;
        assert(index < _owned.size() && _owned[index].get() == o);
        // Swap with the last and pop: with five objects and index 1, the one at 4 moves to 1 and
        // has its index corrected before the pop deletes o. If o is last, the swap changes
        // nothing.
        std::swap(_owned[index], _owned.back());
        _owned[index]->_ownedIndex = index;
        _owned.pop_back();  // deletes
    }
}

void Destroy(Object* target, float delay) {
    if (Scene* s = Scene::Current()) s->Destroy(target, delay);
}

}  // namespace engine
