#pragma once
/// The frame of a window the menu opens over its panels (store, quests, wheel):
/// a dark backdrop, the window's title and a BACK button that closes the window
/// and brings the menu's panels back. The window's own content goes inside.
#include <string>

#include "engine/ui/UI.h"
#include "game/ui/WindowCore.h"

namespace game {

/// The frame number at which a frame's BACK last closed its window (-1: never); the menu
/// leaves that frame's keys alone, so one Escape closes one window.
long long LastMenuEntryCloseFrame();

/// Builds the frame on `window`'s object; returns the content area.
engine::ui::RectTransform* BuildMenuEntryFrame(WindowCore* window, const std::string& title);

}  // namespace game
