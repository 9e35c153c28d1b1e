#include "game/ui/menu/RouletteWindow.h"

#include <cmath>

#include "game/data/Actions.h"
#include "game/data/Saves.h"
#include "game/services/AdManager.h"
#include "game/ui/Interface.h"
#include "game/tools/Sounds.h"
#include "game/ui/menu/ConfettiBurst.h"
#include "game/tools/UITools.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/MoneyHolder.h"
#include "game/ui/menu/StoreWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

const Color kTile = Color::Bytes(70, 60, 130);
const Color kTileLit = Color::Bytes(230, 150, 50);

Text* Caption(RectTransform* parent, const std::string& text, float size, Color color) {
    Text* t = UIFactory::Label(parent, text, size, true, TextAnchor::MiddleCenter);
    t->color = color;
    t->outline = true;
    t->raycastTarget = false;
    return t;
}

void Play(Sounds::SoundType type, float volume) {
    if (Sounds* s = Sounds::Instance()) s->PlaySound(type, volume);
}

}  // namespace

void RouletteWindow::Build(RectTransform* content) {
    // The frame's BACK is the window's close button; it hides while the highlight runs.
    for (Button* b : GetGameObject()->GetComponentsInChildren<Button>(true))
        if (const Text* t = b->GetGameObject()->GetComponentInChildren<Text>(true); t && t->GetText() == "BACK") {
            _closeButton.Reset(b);
            break;
        }

    _content.Reset(content);
    // The gold the player has, in the frame's header between the title and BACK.
    Text* held = UIFactory::Label(GetComponent<RectTransform>(), "", 56, true, TextAnchor::MiddleRight);
    held->color = Color::Bytes(255, 214, 60);
    held->outline = true;
    held->raycastTarget = false;
    held->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {-340, -24}, {560, 130});
    _goldLabel.Reset(held);
    // The sectors on an ellipse round the centre, sector 0 at the top, then clockwise.
    const float rx = 640.0f, ry = 300.0f;
    const Vector2 tileSize(300, 130);
    for (int i = 0; i < FortuneWheel::kSectors; ++i) {
        const float a = FortuneWheel::SectorAngle(i) * 3.14159265f / 180.0f;
        const Vector2 at(std::sin(a) * rx, std::cos(a) * ry);
        RectTransform* slot = UIFactory::Element("Sector" + std::to_string(i), content);
        slot->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, tileSize);
        Image* glow = UIFactory::Panel(slot, Color::Bytes(255, 240, 120));
        glow->raycastTarget = false;
        glow->GetComponent<RectTransform>()->StretchToParent();
        glow->GetComponent<RectTransform>()->SetOffsetMin({-14, -14});
        glow->GetComponent<RectTransform>()->SetOffsetMax({14, 14});
        glow->GetGameObject()->SetActive(false);
        Image* tile = UIFactory::Panel(slot, kTile);
        tile->raycastTarget = false;
        tile->GetComponent<RectTransform>()->StretchToParent();
        Text* label = Caption(tile->GetComponent<RectTransform>(), FortuneWheel::SectorLabel(i), 32, Color::White());
        label->GetComponent<RectTransform>()->StretchToParent();
        label->GetComponent<RectTransform>()->SetOffsetMin({8, 4});
        label->GetComponent<RectTransform>()->SetOffsetMax({-8, -4});
        _sectors.push_back({Ref<Image>(tile), Ref<GameObject>(glow->GetGameObject())});
    }

    Text* result = Caption(content, "", 40, Color::Bytes(255, 214, 60));
    result->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 130}, {560, 70});
    _resultLabel.Reset(result);

    RectTransform* buttons = UIFactory::Element("Buttons", content);
    buttons->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {864, 144});
    _buttonsRoot.Reset(buttons->GetGameObject());
    Ref<RouletteWindow> self(this);
    Button* gold = UIFactory::TextButton(buttons, "SPIN " + std::to_string(FortuneWheel::kSpinPrice) + " GOLD",
                                         Color::Bytes(60, 170, 80));
    gold->GetGameObject()->SetName("SpinGold");
    gold->GetComponent<RectTransform>()->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {420, 0});
    gold->onClick.Subscribe([self] {
        if (RouletteWindow* w = self.Get()) w->Spin(false);
    });
    _goldSpinButton.Reset(gold);
    Button* video = UIFactory::TextButton(buttons, "SPIN (VIDEO)", Color::Bytes(200, 90, 200));
    video->GetGameObject()->SetName("SpinVideo");
    video->GetComponent<RectTransform>()->Set({1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {420, 0});
    video->onClick.Subscribe([self] {
        if (RouletteWindow* w = self.Get()) w->Spin(true);
    });
    _videoSpinButton.Reset(video);
}

void RouletteWindow::Show() {
    if (Interface* ui = Interface::Instance())
        if (StoreWindow* store = ui->Windows().Store.Get(); store && store->Opened()) return;
    if (!_spinning) {
        ShowSelections(false);
        if (Text* t = _resultLabel.Get()) t->SetText("");
    }
    Redraw();
    WindowCore::Show();
}

void RouletteWindow::Hide() {
    if (_spinning) return;
    WindowCore::Hide();
    if (Interface* ui = Interface::Instance())
        if (MenuWindow* menu = ui->Windows().Menu.Get()) menu->ShowPanels(true);
}

void RouletteWindow::TryToHide() {
    if (GameObject* b = _buttonsRoot.Get(); b && b->ActiveSelf()) Hide();
}

void RouletteWindow::Redraw() {
    if (Text* t = _goldLabel.Get()) t->SetText("GOLD " + UITools::ToMoneyFormat(Saves::Coins));
    if (MoneyHolder* counter = MoneyHolder::Instance()) counter->Redraw();
    if (Button* b = _goldSpinButton.Get()) {
        const bool can = Saves::Coins >= FortuneWheel::kSpinPrice;
        b->SetInteractable(can);
        if (Image* img = b->GetComponent<Image>()) img->color.a = can ? 1.0f : 0.35f;
    }
}

void RouletteWindow::Spin(bool ad) {
    if (_spinning) return;
    Play(Sounds::SoundType::UiClick, 0.6f);
    if (ad) {
        Ref<RouletteWindow> self(this);
        if (AdManager* ads = AdManager::Instance())
            ads->ShowRewardedVideo("Spin", [self] {
                if (RouletteWindow* w = self.Get()) w->CallbackSpin();
            });
        return;
    }
    if (Saves::Coins < FortuneWheel::kSpinPrice) return;  // the button is not interactable then
    Saves::Coins -= FortuneWheel::kSpinPrice;
    CallbackSpin();
}

void RouletteWindow::CallbackSpin() {
    if (_spinning) return;
    Actions::Quests::Raise(QuestType::SpinFortuneWheel);
    const int steps = FortuneWheel::AdjustSteps(FortuneWheel::DrawSteps(), SectorCount());
    _drawnSector = FortuneWheel::SectorOf(steps, SectorCount());
    // Paid and saved (with the spin's price) before the highlight moves.
    _lastPrize = FortuneWheel::PayPrize(_drawnSector);
    // The header shows the price taken; a gold prize shows when the highlight reaches it.
    const int pending = _lastPrize.kind == FortuneWheel::PrizeKind::Gold ? _lastPrize.value : 0;
    if (Text* t = _goldLabel.Get()) t->SetText("GOLD " + UITools::ToMoneyFormat(Saves::Coins - pending));
    _spinning = true;
    ShowSelections(true);
    if (GameObject* b = _buttonsRoot.Get()) b->SetActive(false);
    if (Button* c = _closeButton.Get()) c->GetGameObject()->SetActive(false);
    if (Text* t = _resultLabel.Get()) t->SetText("");
    // The routine belongs to the interface, so it runs on if the window is hidden.
    Component* owner = Interface::Instance();
    if (!owner || !owner->GetGameObject()->ActiveInHierarchy()) owner = this;
    owner->StartRoutine(SpinRoutine(Ref<RouletteWindow>(this), steps));
}

Routine RouletteWindow::SpinRoutine(Ref<RouletteWindow> self, int steps) {
    for (int i = 0; i <= steps; ++i) {
        RouletteWindow* w = self.Get();
        if (!w) co_return;
        w->Highlight(i % w->SectorCount());
        Play(Sounds::SoundType::RouletteClick, 0.6f);
        co_await Seconds(FortuneWheel::StepWait(i, steps, w->speedCurve));
    }
    if (RouletteWindow* w = self.Get()) {
        Play(Sounds::SoundType::RouletteReward, 1.0f);
        if (ui::RectTransform* content = w->_content.Get()) ConfettiBurst::Play(content, {0, 130});
        if (Text* t = w->_resultLabel.Get()) t->SetText(FortuneWheel::PrizeText(w->_lastPrize));
        w->Redraw();
    }
    co_await Seconds(1.0f);
    if (RouletteWindow* w = self.Get()) w->SpinEnded();
}

void RouletteWindow::SpinEnded() {
    _spinning = false;
    Redraw();
    if (GameObject* b = _buttonsRoot.Get()) b->SetActive(true);
    if (Button* c = _closeButton.Get()) c->GetGameObject()->SetActive(true);
}

void RouletteWindow::Highlight(int sector) {
    _highlighted = sector;
    // One exclusive group: lighting a sector puts the previous one out.
    for (int i = 0; i < SectorCount(); ++i) {
        const bool lit = i == sector;
        if (Image* tile = _sectors[size_t(i)].tile.Get()) tile->color = lit ? kTileLit : kTile;
        if (GameObject* glow = _sectors[size_t(i)].highlight.Get()) glow->SetActive(lit);
    }
}

void RouletteWindow::ShowSelections(bool active) {
    if (!active) {
        _highlighted = -1;
        Highlight(-1);
    }
}

}  // namespace game
