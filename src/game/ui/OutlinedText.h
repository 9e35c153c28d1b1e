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

/// Contrast between two opaque colours as a screen reader of text measures it: the
/// ratio of their relative luminances, each plus 0.05 (1 = the same, 21 = black on white).
float ContrastRatio(engine::Color a, engine::Color b);
/// `color` mixed toward white just far enough to keep `ratio` against `background`
/// (opaque), or unchanged when it already does; its alpha is kept.
engine::Color ReadableOn(engine::Color color, engine::Color background, float ratio = 4.5f);
/// `top` drawn with its alpha over the opaque `under`.
engine::Color Over(engine::Color top, engine::Color under);

}  // namespace game
