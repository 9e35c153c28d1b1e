/*
 * Assembles the common skeleton of a dialog and returns pointers to its parts, so that a window
 * can put its content under the panel. No handler is attached to the close button here; the caller
 * subscribes its own.
 */
#include "game/ui/menu/DialogFrame.h"

namespace game {

using namespace engine;
using namespace engine::ui;

DialogFrame BuildDialogFrame(RectTransform* canvasRoot, const std::string& name, const std::string& title,
                             Vector2 panelSize) {
    DialogFrame f;
    f.root = UIFactory::Element(name, canvasRoot);
    f.root->StretchToParent();
    Image* veil = UIFactory::Panel(f.root, Color(0.02f, 0.02f, 0.06f, 0.72f));
    veil->GetComponent<RectTransform>()->StretchToParent();
    Image* panel = UIFactory::Panel(f.root, Color::Bytes(40, 48, 92));
    f.panel = panel->GetComponent<RectTransform>();
    f.panel->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, panelSize);
    f.title = UIFactory::Label(f.panel, title, 72, true);
    f.title->color = Color::Bytes(255, 214, 60);
    f.title->outline = true;
    // The title is 360 narrower than the panel, 180 on each side, so it stays clear of the close
    // button, which takes up 164 units from the right edge.
    f.title->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-360, 110});
    f.close = UIFactory::TextButton(f.panel, "X", Color::Bytes(200, 70, 70));
    f.close->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {-20, -20}, {144, 144});
    return f;
}

}  // namespace game
