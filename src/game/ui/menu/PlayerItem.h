#pragma once
/// One side selector of the menu's player panel (human, nextbot, super titan):
/// the side's icon and name with a border that marks the current choice.
#include "engine/ui/UI.h"
#include "game/data/Enums.h"

namespace game {

class MenuWindow;

class PlayerItem : public engine::Component {
public:
    struct Parts {
        PlayerType player = PlayerType::None;
        engine::ui::Button* button = nullptr;
        engine::ui::Image* icon = nullptr;
        engine::ui::Image* borders = nullptr;
        engine::ui::Text* title = nullptr;
    };
    void Setup(MenuWindow* menu, const Parts& parts);

    PlayerType Player() const { return _player; }
    bool IsOn() const { return _isOn; }
    engine::ui::Button* GetButton() const { return _button.Get(); }

    /// Draws the side's icon and name.
    void Redraw();
    /// Colours the border; when on, the side becomes the menu's choice.
    void OnSelectionChange(bool isOn);

private:
    engine::Ref<MenuWindow> _menu;
    PlayerType _player = PlayerType::None;
    bool _isOn = false;
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Image> _icon;
    engine::Ref<engine::ui::Image> _borders;
    engine::Ref<engine::ui::Text> _title;
};

}  // namespace game
