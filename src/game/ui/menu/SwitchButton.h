#pragma once
/// A tab button: one of a row of mutually exclusive buttons under one parent.
/// Its click switches it on and every sibling switch button off. On shows its
/// `activeObjects` and hides its `inactiveObjects` (off does the opposite). Each
/// activation that switches on puts the menu's map choice back on its first shown
/// tile, and a button with a map tile then selects that tile; the clicked button's
/// tile is selected last, so it is the one that stays chosen.
#include <vector>

#include "engine/ui/UI.h"

namespace game {

class MapItem;
class MenuWindow;

class SwitchButton : public engine::Component {
public:
    /// Scene data, set when the button is built.
    struct Parts {
        engine::ui::Button* button = nullptr;
        std::vector<engine::GameObject*> activeObjects;
        std::vector<engine::GameObject*> inactiveObjects;
        /// Starts switched off.
        bool deactivateOnAwake = false;
        /// The tile this button selects (may be null).
        MapItem* activateMapItem = nullptr;
        /// The menu whose map choice is reset.
        MenuWindow* menu = nullptr;
    };
    /// Takes the parts, makes a click run Activate(true, true), and switches off
    /// when `deactivateOnAwake`.
    void Setup(const Parts& parts);

    /// `value`: on or off. `isClick`: the player pressed it, so the siblings switch off.
    virtual void Activate(bool value, bool isClick);

    /// The state of the last activation.
    bool IsOn() const { return _isOn; }
    engine::ui::Button* GetButton() const { return _button.Get(); }
    MapItem* ActivateMapItem() const { return _activateMapItem.Get(); }

    /// Gathers the sibling switch buttons (every switch button under the same parent but this one).
    void Start() override;

private:
    void GatherSiblings();
    engine::Ref<engine::ui::Button> _button;
    std::vector<engine::Ref<engine::GameObject>> _activeObjects;
    std::vector<engine::Ref<engine::GameObject>> _inactiveObjects;
    engine::Ref<MapItem> _activateMapItem;
    engine::Ref<MenuWindow> _menu;
    std::vector<engine::Ref<SwitchButton>> _othersButtons;
    bool _siblingsGathered = false;
    bool _isOn = false;
};

}  // namespace game
