/*
 * Extends the switch button with an image that is tinted for the on and off states.
 */
#include "game/ui/menu/ImagedSwitchButton.h"

namespace game {

using namespace engine;
using namespace engine::ui;

void ImagedSwitchButton::SetImage(Image* image, Color activeColor, Color inactiveColor) {
    _image.Reset(image);
    _activeColor = activeColor;
    _inactiveColor = inactiveColor;
}

void ImagedSwitchButton::Activate(bool value, bool isClick) {
    SwitchButton::Activate(value, isClick);
    // Without an image, or once it is gone, only the base behaviour remains.
    if (Image* image = _image.Get()) image->color = value ? _activeColor : _inactiveColor;
}

}  // namespace game
