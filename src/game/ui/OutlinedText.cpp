/*
 * Creates outlined labels and works out text colours that stay legible on a given background.
 * ReadableOn searches for a colour using ContrastRatio, which compares the luminances of
 * linearised channels. Luminance ignores alpha, so a translucent background should first be
 * flattened with Over.
 */
#include "game/ui/OutlinedText.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace engine;
using namespace engine::ui;

Text* OutlinedLabel(RectTransform* parent, const std::string& text, float size, Color color, TextAnchor alignment,
                    bool display, float outlineWidth) {
    Text* t = UIFactory::Label(parent, text, size, display, alignment);
    t->color = color;
    t->outline = true;
    t->outlineWidth = outlineWidth;
    t->outlineColor = Color(0.05f, 0.05f, 0.1f, 0.9f);
    t->raycastTarget = false;
    return t;
}

namespace {
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) {
    return 0.2126f * Linear(std::clamp(c.r, 0.0f, 1.0f)) + 0.7152f * Linear(std::clamp(c.g, 0.0f, 1.0f)) +
           0.0722f * Linear(std::clamp(c.b, 0.0f, 1.0f));
}
Color Mix(Color a, Color b, float k) {
    return Color(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a);
}
}  // namespace

float ContrastRatio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color ReadableOn(Color color, Color background, float ratio) {
    if (ContrastRatio(color, background) >= ratio) return color;
    const Color white(1, 1, 1, color.a);
    if (ContrastRatio(white, background) < ratio) return white;  // as far as light text goes
    // The contrast grows with the mix once the text is lighter than the background.
    float low = 0.0f, high = 1.0f;
    // Bisection: high always marks a mix that meets the ratio, starting from white, which was
    // checked above. Returning high therefore keeps the contrast, and 20 halvings narrow the
    // interval to about a millionth.
    for (int i = 0; i < 20; ++i) {
        const float mid = 0.5f * (low + high);
        const Color c = Mix(color, white, mid);
        if (ContrastRatio(c, background) >= ratio && Luminance(c) >= Luminance(background)) high = mid;
        else low = mid;
    }
    return Mix(color, white, high);
}

// White at alpha 0.25 over black gives a grey of 0.25, with alpha 1.
Color Over(Color top, Color under) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return Color(top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1.0f);
}

}  // namespace game
