/*
 * Builds the shared pieces of the end-of-life windows and plays their vibrations. A window first
 * takes its root, already covered by the veil, then adds lines and buttons to it; later children
 * draw over earlier ones, so the veil stays behind them. Nothing is remembered here: the caller
 * keeps what the functions return.
 */
#include "game/ui/match/EndScreenParts.h"

#include "engine/platform/Platform.h"
#include "game/ui/Settings.h"

namespace game {

using namespace engine;
using namespace engine::ui;

RectTransform* EndScreenRoot(RectTransform* canvasRoot, const std::string& name, float veilAlpha) {
    RectTransform* root = UIFactory::Element(name, canvasRoot);
    root->StretchToParent();
    Image* veil = UIFactory::Panel(root, Color(0.02f, 0.02f, 0.05f, veilAlpha));
    veil->GetComponent<RectTransform>()->StretchToParent();
    return root;
}

Text* EndScreenLine(RectTransform* parent, float size, Color color, Vector2 position, Vector2 extent) {
    Text* t = UIFactory::Label(parent, "", size, true, TextAnchor::MiddleCenter);
    t->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, extent);
    t->color = color;
    t->outline = true;
    // Touches pass through the text, so a line that overlaps a button cannot swallow its click.
    t->raycastTarget = false;
    return t;
}

Button* EndScreenButton(RectTransform* parent, const char* name, const std::string& label, Color color,
                        Vector2 position, Vector2 extent, std::function<void()> onClick) {
    Button* b = UIFactory::TextButton(parent, label, color);
    b->GetGameObject()->SetName(name);
    b->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, extent);
    b->onClick.Subscribe(std::move(onClick));
    return b;
}

void PlayHaptic(HapticPulse pulse) {
    if (!Settings::HapticsEnabled()) return;
    // Both numbers grow from Light through Success to Failure.
    switch (pulse) {
        case HapticPulse::Light: Platform::Vibrate(0.03f, 0.3f); break;
        case HapticPulse::Success: Platform::Vibrate(0.12f, 0.7f); break;
        case HapticPulse::Failure: Platform::Vibrate(0.25f, 1.0f); break;
    }
}

}  // namespace game
