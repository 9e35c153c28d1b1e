#include "game/ui/menu/LeaderboardItem.h"
#include "game/tools/UITools.h"
#include "game/ui/OutlinedText.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {
Text* RowText(RectTransform* parent, TextAnchor alignment) {
    return OutlinedLabel(parent, "", 28, Color::White(), alignment, true, 2.5f);
}
}  // namespace

LeaderboardItem* LeaderboardItem::Create(RectTransform* parent, float width, float height) {
    RectTransform* rt = UIFactory::Element("LeaderboardItem", parent);
    rt->Set({0, 1}, {0, 1}, {0, 1}, {0, 0}, {width, height});
    auto* item = rt->GetGameObject()->AddComponent<LeaderboardItem>();
    // Opaque, so a name's contrast is the same over any scenery.
    Image* back = UIFactory::Panel(rt, kRowColor);
    back->raycastTarget = false;
    back->GetComponent<RectTransform>()->StretchToParent();
    // The local player's mark: a bright frame around the row, leaving the row's shade as it is.
    RectTransform* outline = UIFactory::Element("PlayerOutline", rt);
    outline->StretchToParent();
    const float edge = 5.0f;
    const struct { Vector2 min, max, pivot, size; } sides[] = {
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, edge}}, {{0, 0}, {1, 0}, {0.5f, 0}, {0, edge}},
        {{0, 0}, {0, 1}, {0, 0.5f}, {edge, 0}}, {{1, 0}, {1, 1}, {1, 0.5f}, {edge, 0}}};
    for (const auto& side : sides) {
        Image* bar = UIFactory::Panel(outline, Color(1.0f, 0.92f, 0.35f, 1.0f));
        bar->raycastTarget = false;
        bar->GetComponent<RectTransform>()->Set(side.min, side.max, side.pivot, {0, 0}, side.size);
    }
    outline->GetGameObject()->SetActive(false);
    item->_playerOutline.Reset(outline->GetGameObject());
    Text* name = RowText(rt, TextAnchor::MiddleLeft);
    name->bestFit = true;
    name->minSize = 28;
    name->GetComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0.5f}, {14, 0}, {-110, 0});
    item->_nameLabel.Reset(name);
    Text* score = RowText(rt, TextAnchor::MiddleRight);
    score->GetComponent<RectTransform>()->Set({1, 0}, {1, 1}, {1, 0.5f}, {-14, 0}, {80, 0});
    item->_scoreLabel.Reset(score);
    item->RedrawScore(0);
    return item;
}

GameObject* LeaderboardItem::CreateSeparator(RectTransform* parent, float width, float height) {
    RectTransform* rt = UIFactory::Element("LeaderboardItemEmpty", parent);
    rt->Set({0, 1}, {0, 1}, {0, 1}, {0, 0}, {width, height});
    Text* dots = RowText(rt, TextAnchor::MiddleCenter);
    dots->SetText(". . .");
    dots->GetComponent<RectTransform>()->StretchToParent();
    return rt->GetGameObject();
}

void LeaderboardItem::Set(const std::string& name, Color color) {
    // The participant's colour, lightened where it is too dark to read on the row.
    const Color readable = UITools::ReadableOn(color, kRowColor);
    if (Text* t = _nameLabel.Get()) {
        t->SetText(name);
        t->color = readable;
    }
    if (Text* t = _scoreLabel.Get()) t->color = readable;
    RedrawScore(0);
}

void LeaderboardItem::RedrawScore(int score) {
    ViewScore = score;
    if (Text* t = _scoreLabel.Get()) t->SetText(std::to_string(score));
}

void LeaderboardItem::ShowPlayerOutline() {
    if (GameObject* o = _playerOutline.Get()) o->SetActive(true);
}

bool LeaderboardItem::OutlineShown() const {
    const GameObject* o = _playerOutline.Get();
    return o && o->ActiveSelf();
}

const std::string& LeaderboardItem::Name() const {
    static const std::string empty;
    const Text* t = _nameLabel.Get();
    return t ? t->GetText() : empty;
}

std::string LeaderboardItem::ScoreText() const {
    const Text* t = _scoreLabel.Get();
    return t ? t->GetText() : std::string();
}

}  // namespace game
