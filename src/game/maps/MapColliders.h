#pragma once
/// Static colliders of a map: one box per solid layout box, grouped by surface
/// under `group` ("Concrete", "Metal", "Dirt", "Blood" children carrying the
/// surface tag), and trigger boxes for volumes.
#include "engine/core/Core.h"
#include "game/maps/MapLayout.h"

namespace game {

void AddMapColliders(const MapLayout& layout, engine::GameObject* group);
/// Adds a trigger box of full size `size` centred on the object.
void AddTriggerBox(engine::GameObject& object, const engine::Vector3& size);

}  // namespace game
