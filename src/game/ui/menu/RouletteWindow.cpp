#include "game/ui/menu/RouletteWindow.h"

#include <cmath>

#include "engine/resources/Resources.h"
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
#include "game/ui/menu/WheelArt.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

/// The wheel's diameter and how far its centre (and the buttons' column) sit from the middle.
constexpr float kWheelSize = 780.0f;
constexpr float kWheelOffset = 430.0f;

Text* Caption(RectTransform* parent, const std::string& text, float size, Color color) {
    Text* t = UIFactory::Label(parent, text, size, true, TextAnchor::MiddleCenter);
    t->color = color;
    t->outline = true;
    t->raycastTarget = false;
    return t;
}

void Play(Sounds::SoundType type, float volume) {
    // Sound is optional: with no Sounds instance the window works silently.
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
    // The wheel at the content's left: coloured sectors, each with its prize's picture and a
    // short caption, sector 0 at the top under the pointer and the others clockwise.
    RectTransform* wheel = UIFactory::Element("Wheel", content);
    wheel->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-kWheelOffset, -20}, {kWheelSize, kWheelSize});
    _wheel.Reset(wheel);
    Image* face = UIFactory::Panel(wheel, Color::White());
    face->GetGameObject()->SetName("Face");
    face->type = ImageType::Simple;
    face->raycastTarget = false;
    face->GetComponent<RectTransform>()->StretchToParent();
    _face.Reset(face);
    const float radius = kWheelSize * 0.5f;
    for (int i = 0; i < FortuneWheel::kSectors; ++i) {
        const float degrees = FortuneWheel::SectorAngle(i);
        const float a = degrees * 3.14159265f / 180.0f;
        // The highlight: sector 0's wedge turned to this sector (the UI turns counter-clockwise).
        Image* glow = UIFactory::Panel(wheel, Color::White());
        glow->GetGameObject()->SetName("Highlight" + std::to_string(i));
        glow->type = ImageType::Simple;
        glow->raycastTarget = false;
        glow->GetComponent<RectTransform>()->StretchToParent();
        glow->GetTransform()->SetLocalEulerAngles({0, 0, -degrees});
        glow->GetGameObject()->SetActive(false);
        RectTransform* slot = UIFactory::Element("Sector" + std::to_string(i), wheel);
        const Vector2 at(std::sin(a) * radius * 0.6f, std::cos(a) * radius * 0.6f);
        slot->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {170, 170});
        Image* icon = UIFactory::Panel(slot, Color::White());
        icon->type = ImageType::Simple;
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        icon->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 110});
        Text* label = Caption(slot, FortuneWheel::SectorCaption(i), 30, Color::White());
        label->GetComponent<RectTransform>()->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {30, 56});
        _sectors.push_back({Ref<Image>(icon), Ref<GameObject>(glow->GetGameObject())});
    }
    // The pointer stands still over the wheel's top while the wheel turns under it.
    Image* pointer = UIFactory::Panel(content, Color::White());
    pointer->GetGameObject()->SetName("Pointer");
    pointer->type = ImageType::Simple;
    pointer->raycastTarget = false;
    pointer->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                {-kWheelOffset, -20 + kWheelSize * 0.5f}, {80, 100});
    _pointer.Reset(pointer);

    // At the right: what the last spin gave, and the two spin buttons.
    Text* result = Caption(content, "", 40, Color::Bytes(255, 214, 60));
    result->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kWheelOffset, 200}, {700, 70});
    _resultLabel.Reset(result);

    RectTransform* buttons = UIFactory::Element("Buttons", content);
    buttons->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kWheelOffset, -60}, {480, 2 * 144 + 40});
    _buttonsRoot.Reset(buttons->GetGameObject());
    Ref<RouletteWindow> self(this);
    Button* gold = UIFactory::TextButton(buttons, "SPIN " + std::to_string(FortuneWheel::kSpinPrice) + " GOLD",
                                         Color::Bytes(60, 170, 80));
    gold->GetGameObject()->SetName("SpinGold");
    gold->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 144});
    gold->onClick.Subscribe([self] {
        if (RouletteWindow* w = self.Get()) w->Spin(false);
    });
    _goldSpinButton.Reset(gold);
    Button* video = UIFactory::TextButton(buttons, "SPIN (VIDEO)", Color::Bytes(200, 90, 200));
    video->GetGameObject()->SetName("SpinVideo");
    video->GetComponent<RectTransform>()->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 144});
    video->onClick.Subscribe([self] {
        if (RouletteWindow* w = self.Get()) w->Spin(true);
    });
    _videoSpinButton.Reset(video);
}

void RouletteWindow::DrawWheel() {
    // Painted on the first opening, not at start-up.
    const bool paint = !_wheelPainted;
    _wheelPainted = true;
    if (Image* face = _face.Get(); face && paint) face->sprite = WheelArt::FaceSprite(SectorCount());
    if (Image* pointer = _pointer.Get(); pointer && paint) pointer->sprite = WheelArt::PointerSprite();
    for (int i = 0; i < SectorCount(); ++i) {
        Sector& s = _sectors[size_t(i)];
        if (GameObject* glow = s.highlight.Get())
            if (Image* img = glow->GetComponent<Image>(); img && paint) img->sprite = WheelArt::HighlightSprite(SectorCount());
        // The prize as it stands now: the next skin a skin sector gives, for instance.
        if (Image* icon = s.icon.Get()) {
            const std::string picture = FortuneWheel::SectorPicture(i);
            icon->sprite = picture.empty() ? nullptr : Resources::LoadSprite(picture);
            icon->SetEnabled(icon->sprite != nullptr);
        }
    }
}

void RouletteWindow::Show() {
    if (Interface* ui = Interface::Instance())
        if (StoreWindow* store = ui->Windows().Store.Get(); store && store->Opened()) return;
    if (!_spinning) DrawWheel();
    if (!_spinning) {
        ShowSelections(false);
        if (Text* t = _resultLabel.Get()) t->SetText("");
    }
    Redraw();
    WindowCore::Show();
}

void RouletteWindow::Hide() {
    if (_spinning) return;
    // The window closes first, then the menu's panels come back.
    WindowCore::Hide();
    if (Interface* ui = Interface::Instance())
        if (MenuWindow* menu = ui->Windows().Menu.Get()) menu->ShowPanels(true);
}

void RouletteWindow::TryToHide() {
    // Visible spin buttons are the sign that the window is idle, since they are hidden for the
    // length of a spin.
    if (GameObject* b = _buttonsRoot.Get(); b && b->ActiveSelf()) Hide();
}

void RouletteWindow::Redraw() {
    if (Text* t = _goldLabel.Get()) t->SetText("GOLD " + UITools::ToMoneyFormat(Saves::State().Coins));
    if (MoneyHolder* counter = MoneyHolder::Instance()) counter->Redraw();
    if (Button* b = _goldSpinButton.Get()) {
        const bool can = Saves::State().Coins >= FortuneWheel::kSpinPrice;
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
    if (Saves::State().Coins < FortuneWheel::kSpinPrice) return;  // the button is not interactable then
    Saves::State().Coins -= FortuneWheel::kSpinPrice;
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
    if (Text* t = _goldLabel.Get()) t->SetText("GOLD " + UITools::ToMoneyFormat(Saves::State().Coins - pending));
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
    // Onward from where the wheel stands, whole turns on, so that step i brings sector i % count up.
    float base = 0;
    if (RouletteWindow* w = self.Get()) base = std::ceil(w->_turn / 360.0f) * 360.0f;
    for (int i = 0; i <= steps; ++i) {
        RouletteWindow* w = self.Get();
        if (!w) co_return;
        w->Highlight(i % w->SectorCount());
        const float wait = FortuneWheel::StepWait(i, steps, w->speedCurve);
        // The wheel turns one sector on each step, over the step's wait: the highlighted
        // sector comes to rest under the pointer.
        w->_turnFrom = w->_turn;
        w->_turnTo = base + float(i) * 360.0f / float(w->SectorCount());
        w->_turnFor = wait;
        w->_turnElapsed = 0;
        Play(Sounds::SoundType::RouletteClick, 0.6f);
        co_await Seconds(wait);
    }
    if (RouletteWindow* w = self.Get()) {
        Play(Sounds::SoundType::RouletteReward, 1.0f);
        if (ui::RectTransform* content = w->_content.Get()) ConfettiBurst::Play(content, {kWheelOffset, 200});
        if (Text* t = w->_resultLabel.Get()) t->SetText(FortuneWheel::PrizeText(w->_lastPrize));
        w->Redraw();
    }
    co_await Seconds(1.0f);
    if (RouletteWindow* w = self.Get()) w->SpinEnded();
}

void RouletteWindow::SpinEnded() {
    // Cleared first, so the window accepts a spin or a close as soon as its buttons are back.
    _spinning = false;
    Redraw();
    if (GameObject* b = _buttonsRoot.Get()) b->SetActive(true);
    if (Button* c = _closeButton.Get()) c->GetGameObject()->SetActive(true);
}

void RouletteWindow::Update() {
    if (_turn == _turnTo) return;
    _turnElapsed += Time::deltaTime;
    const float t = _turnFor > 0 ? std::min(1.0f, _turnElapsed / _turnFor) : 1.0f;
    _turn = t >= 1.0f ? _turnTo : _turnFrom + (_turnTo - _turnFrom) * t;
    if (RectTransform* wheel = _wheel.Get()) wheel->GetTransform()->SetLocalEulerAngles({0, 0, std::fmod(_turn, 360.0f)});
}

void RouletteWindow::Highlight(int sector) {
    _highlighted = sector;
    // One exclusive group: lighting a sector puts the previous one out.
    for (int i = 0; i < SectorCount(); ++i)
        if (GameObject* glow = _sectors[size_t(i)].highlight.Get()) glow->SetActive(i == sector);
}

void RouletteWindow::ShowSelections(bool active) {
    // Only false has an effect. With true, the highlight of the last spin stays until the
    // routine's first step lights sector 0.
    if (!active) {
        _highlighted = -1;
        Highlight(-1);
    }
}

}  // namespace game
