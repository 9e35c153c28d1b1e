#pragma once
/// The computer participants' object trees ("Prefabs/Players/Nextbot" and
/// "Prefabs/Players/Human", registered by the match). Each builder makes its
/// tree inside a build scope under `parent` and returns the root.
#include "engine/core/Core.h"

namespace game {

engine::GameObject* BuildNextbotObject(engine::Transform* parent);
engine::GameObject* BuildHumanObject(engine::Transform* parent);

}  // namespace game
