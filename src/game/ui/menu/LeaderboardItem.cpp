/*
 * Builds and redraws a single ranking row. Create lays out the shade, the hidden player mark and
 * the two labels; Set then gives the row its identity, and RedrawScore changes the number. The
 * colour shown is derived from the participant's colour and the row's current background, so
 * whatever changes either has to run Recolor. The parts are held by handles that are checked at
 * each use, so a call after a label is gone skips it.
 */
#include "game/ui/menu/LeaderboardItem.h"
#include "game/ui/OutlinedText.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {
// The row's shade and the local player's mark: dark enough that a light name reads on it
// over any scene, the mark included.
constexpr Color kRowShade(0.06f, 0.07f, 0.12f, 0.8f);
constexpr Color kPlayerMark(1.0f, 0.92f, 0.35f, 0.25f);

Text* RowText(RectTransform* parent, TextAnchor alignment) {
    return OutlinedLabel(parent, "", 28, Color::White(), alignment, true, 2.5f);
}
}  // namespace

LeaderboardItem* LeaderboardItem::Create(RectTransform* parent, float width, float height) {
    RectTransform* rt = UIFactory::Element("LeaderboardItem", parent);
    // Anchored and pivoted at the parent's top-left corner, so a list can place rows by a negative
    // y offset alone.
    rt->Set({0, 1}, {0, 1}, {0, 1}, {0, 0}, {width, height});
    auto* item = rt->GetGameObject()->AddComponent<LeaderboardItem>();
    Image* back = UIFactory::Panel(rt, kRowShade);
    back->raycastTarget = false;
    back->GetComponent<RectTransform>()->StretchToParent();
    Image* outline = UIFactory::Panel(rt, kPlayerMark);
    outline->raycastTarget = false;
    outline->GetComponent<RectTransform>()->StretchToParent();
    outline->GetGameObject()->SetActive(false);
    item->_playerOutline.Reset(outline->GetGameObject());
    Text* name = RowText(rt, TextAnchor::MiddleLeft);
    name->bestFit = true;
    name->minSize = 28;
    // Stretched to the row less 110 units: in a row 380 wide the name spans 14 to 284, and the
    // score, 80 wide and 14 from the right edge, spans 286 to 366, so the two do not overlap.
    name->GetComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0, 0.5f}, {14, 0}, {-110, 0});
    item->_nameLabel.Reset(name);
    Text* score = RowText(rt, TextAnchor::MiddleRight);
    score->GetComponent<RectTransform>()->Set({1, 0}, {1, 1}, {1, 0.5f}, {-14, 0}, {80, 0});
    item->_scoreLabel.Reset(score);
    // The label starts with empty text; this brings it in line with ViewScore.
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

// Resets the score as well, so a caller with a real score has to draw it after this call.
void LeaderboardItem::Set(const std::string& name, Color color) {
    _color = color;
    if (Text* t = _nameLabel.Get()) t->SetText(name);
    Recolor();
    RedrawScore(0);
}

void LeaderboardItem::Recolor() {
    // A dark participant colour is lifted until it reads on the row, judged over a white
    // scene (the worst case: anything darker behind the row only helps).
    Color back = Over(kRowShade, Color::White());
    if (OutlineShown()) back = Over(kPlayerMark, back);
    const Color readable = ReadableOn(_color, back);
    if (Text* t = _nameLabel.Get()) t->color = readable;
    if (Text* t = _scoreLabel.Get()) t->color = readable;
}

void LeaderboardItem::RedrawScore(int score) {
    ViewScore = score;
    if (Text* t = _scoreLabel.Get()) t->SetText(std::to_string(score));
}

void LeaderboardItem::ShowPlayerOutline() {
    // The mark is switched on before Recolor, which asks OutlineShown whether to count it as part
    // of the background.
    if (GameObject* o = _playerOutline.Get()) o->SetActive(true);
    Recolor();
}

bool LeaderboardItem::OutlineShown() const {
    const GameObject* o = _playerOutline.Get();
    // Looks at the mark's own flag, so the answer holds while the row or its window is hidden.
    return o && o->ActiveSelf();
}

const std::string& LeaderboardItem::Name() const {
    // Static, so that the returned reference stays valid when the label is gone.
    static const std::string empty;
    const Text* t = _nameLabel.Get();
    return t ? t->GetText() : empty;
}

std::string LeaderboardItem::ScoreText() const {
    const Text* t = _scoreLabel.Get();
    return t ? t->GetText() : std::string();
}

}  // namespace game
