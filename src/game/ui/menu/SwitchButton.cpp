/*
 * Switches a row of tabs: a button's click runs Activate on itself, which sets its objects and
 * then runs Activate on its siblings as a non-click, so the switching goes no further. The menu's
 * selection and the button's own tile come after that. The siblings are gathered in Start, or at
 * the first click if that comes sooner.
 */
#include "game/ui/menu/SwitchButton.h"

#include "game/ui/menu/MapItem.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

void SwitchButton::Setup(const Parts& parts) {
    _button.Reset(parts.button);
    _activeObjects.clear();
    _inactiveObjects.clear();
    for (GameObject* o : parts.activeObjects) _activeObjects.emplace_back(o);
    for (GameObject* o : parts.inactiveObjects) _inactiveObjects.emplace_back(o);
    _activateMapItem.Reset(parts.activateMapItem);
    _menu.Reset(parts.menu);
    if (Button* b = parts.button) {
        Ref<SwitchButton> self(this);
        b->onClick.Subscribe([self] {
            if (SwitchButton* s = self.Get()) s->Activate(true, true);
        });
    }
    // Passed as a non-click, so it needs no siblings while the row may still be unfinished.
    if (parts.deactivateOnAwake) Activate(false, false);
}

void SwitchButton::Start() { GatherSiblings(); }

// Looks at direct children of the parent; with no parent the list stays empty and a click switches
// just this button.
void SwitchButton::GatherSiblings() {
    _siblingsGathered = true;
    _othersButtons.clear();
    Transform* parent = GetTransform()->Parent();
    if (!parent) return;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        GameObject* child = parent->GetChild(i)->GetGameObject();
        SwitchButton* other = child->GetComponent<SwitchButton>();
        if (other && other != this) _othersButtons.emplace_back(other);
    }
}

void SwitchButton::Activate(bool value, bool isClick) {
    _isOn = value;
    for (auto& o : _activeObjects)
        if (GameObject* g = o.Get()) g->SetActive(value);
    for (auto& o : _inactiveObjects)
        if (GameObject* g = o.Get()) g->SetActive(!value);
    if (isClick) {
        if (!_siblingsGathered) GatherSiblings();
        for (auto& other : _othersButtons)
            if (SwitchButton* s = other.Get()) s->Activate(false, false);
    }
    // The reset must come before the tile below is selected, or it would undo that choice.
    if (value)
        if (MenuWindow* menu = _menu.Get()) menu->ResetMapSelection();
    if (MapItem* item = _activateMapItem.Get()) {
        // A sibling being switched off never opens a locked tile: that would start the
        // tile's video for a tab the player did not press.
        if (value || !item->IsLocked()) item->OnSelectionChange(true);
    }
}

}  // namespace game
