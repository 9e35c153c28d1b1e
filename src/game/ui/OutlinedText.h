#pragma once
/// The game's text style over busy backgrounds: a label with a dark outline that
/// takes no touches.
#include <string>

#include "engine/ui/UI.h"

namespace game {

/// A label (see `UIFactory::Label`) in `color`, outlined `outlineWidth` units in the
/// shared dark outline colour, not a raycast target.
engine::ui::Text* OutlinedLabel(engine::ui::RectTransform* parent, const std::string& text, float size,
                                engine::Color color, engine::ui::TextAnchor alignment, bool display,
                                float outlineWidth = 3.0f);

}  // namespace game
