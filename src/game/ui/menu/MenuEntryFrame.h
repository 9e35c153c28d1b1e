#pragma once
/// The frame of a window the menu opens over its panels (store, quests, wheel):
/// a dark backdrop, the window's title and a BACK button that closes the window
/// and brings the menu's panels back. The window's own content goes inside.
#include <string>

#include "engine/ui/UI.h"
#include "game/ui/WindowCore.h"

namespace game {

/// Builds the frame on `window`'s object; returns the content area.
engine::ui::RectTransform* BuildMenuEntryFrame(WindowCore* window, const std::string& title);

}  // namespace game
