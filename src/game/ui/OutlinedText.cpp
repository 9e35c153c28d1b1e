/*
 * Builds a label through `UIFactory::Label`, then overrides its colour, outline and raycast flag
 * before returning it.
 */
#include "game/ui/OutlinedText.h"

namespace game {

using namespace engine;
using namespace engine::ui;

Text* OutlinedLabel(RectTransform* parent, const std::string& text, float size, Color color, TextAnchor alignment,
                    bool display, float outlineWidth) {
    Text* t = UIFactory::Label(parent, text, size, display, alignment);
    t->color = color;
    t->outline = true;
    t->outlineWidth = outlineWidth;
    // Slightly see-through, so the outline softens over bright backgrounds.
    t->outlineColor = Color(0.05f, 0.05f, 0.1f, 0.9f);
    t->raycastTarget = false;
    return t;
}

}  // namespace game
