/*
 * Builds the readout of the equipped weapon and keeps it current. Create makes the elements and
 * stores references to them, and LateUpdate does the rest each frame: it fetches the character
 * again when the registry's has changed, finds the weapon through the inventory, calls Redraw if
 * the picture's name differs and rewrites both counters. The last picture name is remembered, so a
 * sprite is loaded only on a change.
 */
#include "game/ui/match/HudWeaponPanel.h"

#include <algorithm>

#include "engine/resources/Resources.h"
#include "game/player/Character.h"
#include "game/player/ServiceLocator.h"
#include "game/player/weapons/Inventory.h"
#include "game/player/weapons/Weapon.h"

namespace game {

using namespace engine;
using namespace engine::ui;

HudWeaponPanel* HudWeaponPanel::Create(RectTransform* root) {
    RectTransform* panel = UIFactory::Element("WeaponPanel", root);
    // The top-right corner (the armour button sits to its left), clear of the round clock.
    panel->Set({1, 1}, {1, 1}, {1, 1}, {-28, -24}, {330, 190});
    auto* self = panel->GetGameObject()->AddComponent<HudWeaponPanel>();
    self->_group.Reset(panel->GetGameObject()->AddComponent<CanvasGroup>());
    self->_group->blocksRaycasts = false;
    Image* back = UIFactory::Panel(panel, Color(0, 0, 0, 0.28f));
    back->sprite = UISkin::Default().panel;
    back->type = ImageType::Sliced;
    back->raycastTarget = false;
    back->GetComponent<RectTransform>()->StretchToParent();
    Image* body = UIFactory::Panel(panel);
    body->preserveAspect = true;
    body->raycastTarget = false;
    body->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-24, 112});
    self->_body.Reset(body);
    Text* current = UIFactory::Label(panel, "0", 58, true, TextAnchor::MiddleRight);
    // Right-aligned up to 55% of the width, while the reserve starts left-aligned at 58%, so the
    // two numbers meet at the slash however many digits they have.
    current->GetComponent<RectTransform>()->Set({0, 0}, {0.55f, 0}, {0.5f, 0}, {0, 6}, {0, 70});
    current->outline = true;
    current->raycastTarget = false;
    self->_current.Reset(current);
    Text* reserve = UIFactory::Label(panel, "/ 0", 38, true, TextAnchor::MiddleLeft);
    reserve->GetComponent<RectTransform>()->Set({0.58f, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 60});
    reserve->color = Color(1, 1, 1, 0.85f);
    reserve->outline = true;
    reserve->raycastTarget = false;
    self->_reserve.Reset(reserve);
    return self;
}

void HudWeaponPanel::ForceUpdateComponents() {
    _character.Reset(ServiceLocator::Current().GameMode().GetPlayerCharacter());
}

// Gives null when there is no character, when its inventory is not an Inventory, or when nothing
// is equipped.
Weapon* HudWeaponPanel::Equipped() const {
    const Character* c = _character.Get();
    const auto* inventory = c ? dynamic_cast<const Inventory*>(c->GetInventory()) : nullptr;
    return inventory ? inventory->GetEquippedWeapon() : nullptr;
}

void HudWeaponPanel::Redraw() {
    if (!_character.Get()) ForceUpdateComponents();
    if (Image* body = _body.Get()) body->color = imageColor;
    const Weapon* w = Equipped();
    const std::string picture = w ? w->GetSpriteBody() : std::string();
    // An empty name or a null sprite hides the image. The name is stored in either case, so a
    // missing picture is not loaded again each frame.
    if (Image* body = _body.Get(); body && picture != _picture) {
        body->sprite = picture.empty() ? nullptr : Resources::LoadSprite(picture);
        body->GetGameObject()->SetActive(body->sprite != nullptr);
        _picture = picture;
    }
}

// Only the alpha changes; the object stays active, so LateUpdate keeps the counters fresh while
// hidden.
void HudWeaponPanel::SetShown(bool shown) {
    _shown = shown;
    if (CanvasGroup* g = _group.Get()) g->alpha = shown ? 1.0f : 0.0f;
}

const std::string& HudWeaponPanel::CurrentText() const {
    // Outlives the call, so a reference can be returned even when the label is gone.
    static const std::string none;
    return _current ? _current->GetText() : none;
}

const std::string& HudWeaponPanel::ReserveText() const {
    static const std::string none;
    return _reserve ? _reserve->GetText() : none;
}

Color HudWeaponPanel::CurrentColor() const { return _current ? _current->color : Color::White(); }

void HudWeaponPanel::LateUpdate() {
    if (_character.Get() != ServiceLocator::Current().GameMode().GetPlayerCharacter()) ForceUpdateComponents();
    const Weapon* w = Equipped();
    if (!w) return;
    if (w->GetSpriteBody() != _picture) Redraw();
    const int current = w->GetAmmunitionCurrent(), total = w->GetAmmunitionTotal();
    if (Text* t = _current.Get()) {
        t->SetText(std::to_string(current));
        if (colorCurrent) {
            // `fadeExponent` works as a multiplier. At 3, a magazine of 30 stays white down to
            // about 10 rounds, is halfway to the empty colour at 5 and reaches it at 0. A total of
            // 0 skips the division and gives the empty colour.
            const float k = total > 0 ? std::clamp(float(current) / float(total) * fadeExponent, 0.0f, 1.0f) : 0.0f;
            t->color = Color(emptyColor.r + (1 - emptyColor.r) * k, emptyColor.g + (1 - emptyColor.g) * k,
                             emptyColor.b + (1 - emptyColor.b) * k, 1.0f);
        }
    }
    // A negative reserve is shown as 0.
    if (Text* t = _reserve.Get()) t->SetText("/ " + std::to_string(std::max(0, w->GetBulletCountExceptCurrent())));
}

}  // namespace game
