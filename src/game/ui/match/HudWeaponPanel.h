#pragma once
/// The HUD's weapon panel (the top-right corner): the equipped weapon's picture, the rounds
/// in the loaded magazine (fading toward the empty colour as it runs down) and
/// the rounds in the spare magazines. It follows whatever character the registry
/// holds and reads the weapon's state each frame; it changes nothing in it.
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

class Character;
class Weapon;

class HudWeaponPanel final : public engine::Component {
public:
    /// Colour of every picture of the panel.
    engine::Color imageColor = engine::Color::White();
    /// The current-rounds counter blends toward white as the magazine fills.
    bool colorCurrent = true;
    float fadeExponent = 3.0f;
    engine::Color emptyColor = engine::Color::Bytes(240, 70, 60);

    /// Builds the panel under `root` (the HUD's root).
    static HudWeaponPanel* Create(engine::ui::RectTransform* root);

    /// Pictures take `imageColor`; the body picture becomes the weapon's.
    void Redraw();
    /// Re-reads the registry's character, its inventory and its equipped weapon.
    void ForceUpdateComponents();
    /// Shown (alpha 1) or hidden (alpha 0).
    void SetShown(bool shown);
    bool Shown() const { return _shown; }

    /// What the counters show.
    const std::string& CurrentText() const;
    const std::string& ReserveText() const;
    engine::Color CurrentColor() const;
    /// The picture the body image shows ("" for none).
    const std::string& PictureName() const { return _picture; }

    /// Reads the weapon after this frame's shots and the animations' reload events.
    void LateUpdate() override;

private:
    Weapon* Equipped() const;
    engine::Ref<Character> _character;
    engine::Ref<engine::ui::Image> _body;
    engine::Ref<engine::ui::Text> _current, _reserve;
    engine::Ref<engine::ui::CanvasGroup> _group;
    std::string _picture;
    bool _shown = true;
};

}  // namespace game
