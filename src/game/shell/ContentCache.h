#pragma once
/// The generated content in the forms the game uses, loaded once per resource
/// name: pictures as UI sprites ("Textures/Maps/Preview_Hotel") and sounds as
/// audio clips ("Sounds/UI/Click"). A missing file logs one line (from the
/// resource system) and yields nullptr; an image then shows its colour only and
/// a sound call plays nothing.
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/ui/Graphic.h"

namespace game {

std::shared_ptr<engine::ui::UISprite> LoadSprite(const std::string& resourceName);
std::shared_ptr<const engine::AudioClip> LoadAudioClip(const std::string& resourceName);
/// Forgets every cached sprite and clip (tests).
void ClearSpriteCache();

}  // namespace game
