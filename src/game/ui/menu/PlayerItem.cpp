/*
 * Binds one side of the player panel to the widgets handed over in Parts and routes its click to
 * the menu. A click changes nothing on the item itself: it calls SelectPlayer, while
 * OnSelectionChange is what recolours the item and writes the choice back to the menu. Missing
 * widgets are skipped throughout.
 */
#include "game/ui/menu/PlayerItem.h"

#include "engine/resources/Resources.h"
#include "game/data/Configuration.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

// Call once per item: each call with a button adds another click handler.
void PlayerItem::Setup(MenuWindow* menu, const Parts& parts) {
    _menu.Reset(menu);
    _player = parts.player;
    _button.Reset(parts.button);
    _icon.Reset(parts.icon);
    _borders.Reset(parts.borders);
    _title.Reset(parts.title);
    if (Button* b = parts.button) {
        // The handler holds a Ref, not a raw this, and looks it up at click time, so a click after
        // the item is gone does nothing.
        Ref<PlayerItem> self(this);
        b->onClick.Subscribe([self] {
            if (PlayerItem* item = self.Get())
                if (MenuWindow* m = item->_menu.Get()) m->SelectPlayer(item->_player);
        });
    }
    Redraw();
}

void PlayerItem::Redraw() {
    const PlayerInfoPreset info = Configuration::Data().GetPlayerInfo(_player);
    if (Image* img = _icon.Get()) img->sprite = Resources::LoadSprite(info.Icon);
    if (Text* t = _title.Get()) t->SetText(info.Name);
}

void PlayerItem::OnSelectionChange(bool isOn) {
    _isOn = isOn;
    if (Image* b = _borders.Get()) b->color = Configuration::Data().GetPlayerSelectionColor(isOn);
    if (Text* t = _title.Get()) t->color = isOn ? Color::Bytes(255, 230, 120) : Color::White();
    // Switching off leaves SelectedPlayer alone, so the order in which the old item goes off and
    // the new one goes on cannot erase the new choice.
    if (isOn)
        if (MenuWindow* m = _menu.Get()) m->SelectedPlayer = _player;
}

}  // namespace game
