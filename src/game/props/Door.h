#pragma once
/// A door that the player opens and closes with the HUD's door button: the
/// button shows while the player stands in the door's trigger. The leaf swings
/// on its hinge (the animator bool "Opened" when it has an animator, else a
/// swing of `openAngle` degrees about Y over `swingSeconds`). A breakable door
/// (an InteractableGravyObject on the same object) that is smashed drops its
/// button and stops being a door.
#include "engine/core/Core.h"

namespace engine {
class Animator;
}

namespace game {

class Door : public engine::Component {
public:
    /// Template data: the animator (may be empty) and the leaf turned on its hinge (may be empty).
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> leaf;
    float openAngle = 95.0f;
    float swingSeconds = 0.45f;

    bool Opened() const { return _opened; }
    /// Opens (true) or closes the door.
    void MoveDoor(bool open);
    /// The leaf's turn now, degrees (0 closed).
    float LeafAngle() const { return _angle; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool _opened = false;
    bool _showing = false;
    float _angle = 0.0f;
    engine::Quaternion _closedRotation{1, 0, 0, 0};
    engine::EventToken _brokenToken = 0;
};

}  // namespace game
