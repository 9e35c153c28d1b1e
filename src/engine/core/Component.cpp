/*
 * Forwards a component's identity queries to its game object, and its enable changes and routines
 * to the scene. Routines start under the component's Id, the same key StopAllRoutines uses to find
 * them. The component must be attached first, since these calls go through _gameObject.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() = default;

Transform* Component::GetTransform() const { return _gameObject->GetTransform(); }
Scene& Component::GetScene() const { return _gameObject->GetScene(); }
const std::string& Component::Name() const { return _gameObject->Name(); }
const std::string& Component::Tag() const { return _gameObject->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    // An unchanged value ends here, so the scene gets no repeated notice; the object's own
    // Transform ignores every request.
    if (_enabled == enabled || this == static_cast<Component*>(_gameObject->GetTransform())) return;
    _enabled = enabled;
    // Before Awake or on an inactive object, only the flag changes.
    if (!_gameObject->ActiveInHierarchy() || !_awoken) return;
    if (enabled) GetScene().ComponentBecameActive(this);
    else GetScene().ComponentBecameInactive(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject->ActiveInHierarchy())
        return Log::Fail(RoutineHandle{}, "Routine couldn't be started because the game object '{0}' is inactive",
                         Name());
    return GetScene().Routines().Start(Id(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetScene().Routines().Stop(handle); }
void Component::StopAllRoutines() { GetScene().Routines().StopAll(Id()); }

}  // namespace engine
