#pragma once
/// Pictures of the generated content as UI sprites, loaded once per resource
/// name ("Textures/Maps/Preview_Hotel"). A missing picture logs one line (from
/// the resource system) and yields nullptr; an image then shows its colour only.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace game {

std::shared_ptr<engine::ui::Sprite> LoadSprite(const std::string& resourceName);
/// Forgets every cached sprite (tests).
void ClearSpriteCache();

}  // namespace game
