#pragma once
/// The frame the small menu windows share: a full-screen element with a dim veil
/// that takes every touch, a centred panel with a title, and a close button in
/// the panel's top-right corner.
#include <string>

#include "engine/ui/UI.h"

namespace game {

struct DialogFrame {
    /// The full-screen element (the window's object).
    engine::ui::RectTransform* root = nullptr;
    /// The centred panel; content goes under it.
    engine::ui::RectTransform* panel = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Button* close = nullptr;
};

/// Builds the frame under `canvasRoot`; `panelSize` in canvas units (1920 x 1080 reference).
DialogFrame BuildDialogFrame(engine::ui::RectTransform* canvasRoot, const std::string& name,
                             const std::string& title, engine::Vector2 panelSize);

}  // namespace game
