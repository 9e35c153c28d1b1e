#pragma once
/// A switch button whose image takes one colour when on and another when off.
#include "game/ui/menu/SwitchButton.h"

namespace game {

class ImagedSwitchButton : public SwitchButton {
public:
    /// Sets the image and its two colours; call before Setup, which may switch it off.
    void SetImage(engine::ui::Image* image, engine::Color activeColor, engine::Color inactiveColor);
    /// The base behaviour, then the image's colour.
    void Activate(bool value, bool isClick) override;

private:
    engine::Ref<engine::ui::Image> _image;
    engine::Color _activeColor = engine::Color::White();
    engine::Color _inactiveColor = engine::Color::White();
};

}  // namespace game
