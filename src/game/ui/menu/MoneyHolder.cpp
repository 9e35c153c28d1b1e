/*
 * Builds a coin-and-amount strip and keeps its text in step with the saved gold: each draw
 * remembers the amount, and the per-frame check redraws only when the saved one differs.
 */
#include "game/ui/menu/MoneyHolder.h"

#include "engine/resources/Resources.h"
#include "game/data/Saves.h"
#include "game/tools/UITools.h"

namespace game {

using namespace engine;
using namespace engine::ui;

MoneyHolder* MoneyHolder::Create(RectTransform* parent) {
    RectTransform* root = UIFactory::Element("MoneyHolder", parent);
    Image* plate = UIFactory::Panel(root, Color(0.08f, 0.09f, 0.16f, 0.78f));
    plate->raycastTarget = false;
    plate->GetComponent<RectTransform>()->StretchToParent();
    Image* coin = UIFactory::Panel(root, Color::White());
    coin->sprite = Resources::LoadSprite("Textures/UI/Icon_Coin");
    coin->preserveAspect = true;
    coin->raycastTarget = false;
    coin->GetComponent<RectTransform>()->Set({0, 0}, {0, 1}, {0, 0.5f}, {10, 0}, {56, -12});
    Text* value = UIFactory::Label(root, "", 40, true, TextAnchor::MiddleLeft);
    value->GetGameObject()->SetName("Gold");
    // The text starts at 76, 10 past the coin's right edge (10 + 56); a width of parent minus 86
    // leaves 10 free on the right.
    value->GetComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0.5f}, {76, 0}, {-86, 0});
    value->color = Color::Bytes(255, 214, 60);
    value->outline = true;
    value->raycastTarget = false;
    auto* holder = root->GetGameObject()->AddComponent<MoneyHolder>();
    holder->_valueLabel.Reset(value);
    // Must follow the label's Reset: Redraw records the amount even without a label, so the text
    // would stay empty until the gold next changed.
    holder->Redraw();
    return holder;
}

void MoneyHolder::Redraw() {
    // Recorded whether or not the label exists, so a missing label does not make Update redraw
    // every frame.
    _drawn = Saves::State().Coins;
    if (Text* t = _valueLabel.Get()) t->SetText(UITools::ToMoneyFormat(int64_t(Saves::State().Coins)));
}

void MoneyHolder::Update() {
    if (_drawn != int64_t(Saves::State().Coins)) Redraw();
}

}  // namespace game
