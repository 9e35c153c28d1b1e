#pragma once
/// Common base of the computer participants (Nextbot, Human, Allies): three
/// hooks in a fixed slot order — on creation, on the first frame, every frame.
/// Its own versions do nothing; subclasses override the slots they need.
#include "engine/core/Core.h"

namespace game {

class PlayersCore : public engine::Component {
public:
    void Awake() override { OnCreate(); }
    void Start() override { OnFirstFrame(); }
    void Update() override { OnEveryFrame(); }

protected:
    /// When the object is created (its tree complete).
    virtual void OnCreate() {}
    /// Before the first frame's update.
    virtual void OnFirstFrame() {}
    /// Every frame while active.
    virtual void OnEveryFrame() {}
};

}  // namespace game
