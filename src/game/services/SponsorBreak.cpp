/*
 * Builds and runs a full-screen break whose countdown pays a reward only when it reaches zero.
 * Create lays out the widgets and leaves them inactive; Begin resets the state and shows them,
 * Update counts down and calls the earned callback, and both buttons end in Finish, which hides
 * the break and calls the closed callback. Redraw derives the screen from _earned and
 * _secondsLeft, so those must be set before it runs.
 */
#include "game/services/SponsorBreak.h"

#include <cmath>

#include "engine/resources/Resources.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {
constexpr int kFaceCount = 44;
}

SponsorBreak* SponsorBreak::Create() {
    // Above every window of the game, so it also takes every touch while it shows.
    Canvas* canvas = UIFactory::CreateCanvas("SponsorBreakCanvas", 1000);
    auto* root = canvas->GetComponent<RectTransform>();
    // The component sits on the canvas object itself, so switching that one object on or off shows
    // or hides the whole break.
    auto* breakCard = canvas->GetGameObject()->AddComponent<SponsorBreak>();

    Image* shade = UIFactory::Panel(root, Color::Bytes(12, 10, 24));
    shade->GetGameObject()->SetName("Shade");
    shade->GetComponent<RectTransform>()->StretchToParent();
    shade->sprite = nullptr;

    Image* card = UIFactory::Panel(root, Color::Bytes(58, 40, 112));
    card->GetGameObject()->SetName("Card");
    auto* cardRt = card->GetComponent<RectTransform>();
    cardRt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {1240, 780});

    Text* title = UIFactory::Label(cardRt, "SPONSOR BREAK", 84, true, TextAnchor::MiddleCenter);
    title->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-80, 120});
    title->color = Color::Bytes(255, 214, 64);
    title->outline = true;

    Image* face = UIFactory::Panel(cardRt, Color::White());
    face->GetGameObject()->SetName("Face");
    face->GetComponent<RectTransform>()->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {70, 0}, {340, 340});
    face->preserveAspect = true;
    breakCard->_face.Reset(face);

    Text* caption = UIFactory::Label(cardRt, "", 44, false, TextAnchor::MiddleLeft);
    caption->GetComponent<RectTransform>()->Set({0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {450, 40}, {-500, 260});
    caption->color = Color::White();
    caption->outline = true;
    breakCard->_caption.Reset(caption);

    Text* countdown = UIFactory::Label(cardRt, "5", 120, true, TextAnchor::MiddleCenter);
    countdown->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {-30, -20}, {170, 150});
    countdown->color = Color::White();
    countdown->outline = true;
    breakCard->_countdown.Reset(countdown);

    Image* bar = UIFactory::ProgressBar(cardRt, Color::Bytes(255, 196, 40), 0.0f);
    // ProgressBar returns the fill, so the layout goes to its parent, the track.
    if (auto* track = bar->GetTransform()->Parent())
        if (auto* rt = track->GetComponent<RectTransform>()) rt->Set({0.08f, 0}, {0.92f, 0}, {0.5f, 0}, {0, 220}, {0, 48});
    breakCard->_bar.Reset(bar);

    Button* skip = UIFactory::TextButton(cardRt, "SKIP", Color::Bytes(120, 120, 140));
    skip->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {60, 40}, {340, 150});
    // Skip and close share Finish; what differs is whether the countdown has already paid by then.
    skip->onClick.Subscribe([breakCard] { breakCard->Finish(); });
    breakCard->_skip.Reset(skip);

    Button* close = UIFactory::TextButton(cardRt, "CLOSE", Color::Bytes(60, 190, 90));
    close->GetComponent<RectTransform>()->Set({1, 0}, {1, 0}, {1, 0}, {-60, 40}, {380, 150});
    close->onClick.Subscribe([breakCard] { breakCard->Finish(); });
    breakCard->_close.Reset(close);

    canvas->GetGameObject()->SetActive(false);
    return breakCard;
}

bool SponsorBreak::Showing() const { return GetGameObject()->ActiveSelf(); }

void SponsorBreak::Begin(const std::string& placement, std::function<void()> earned, std::function<void()> closed) {
    _onEarned = std::move(earned);
    _onClosed = std::move(closed);
    _secondsLeft = kDurationSeconds;
    _earned = false;
    // A different face each time, from the generated nextbot pictures.
    // Reduced while unsigned: a hash cast to int first may be negative, and so would the index.
    _faceIndex = int((std::hash<std::string>{}(placement) + size_t(Time::frameCount)) % size_t(kFaceCount));
    // Read for this break alone: kept in the picture cache, the faces of every break would pile up.
    if (Image* face = _face.Get()) face->sprite = engine::Resources::ReadSprite("Textures/Nextbots/Nextbot_" + std::to_string(_faceIndex));
    GetGameObject()->SetActive(true);
    Redraw();
}

void SponsorBreak::Update() {
    // Once paid, nothing changes until Finish, so the reward goes out at most once per Begin.
    if (_earned) return;
    // Unscaled time keeps the countdown running when the game's time scale is 0. The clamp stops
    // it at exactly 0: with 0.01 s left and a 0.016 s frame the result is 0, not -0.006, so the
    // bar ends exactly full.
    _secondsLeft = std::max(0.0f, _secondsLeft - Time::unscaledDeltaTime);
    if (_secondsLeft <= 0.0f) {
        _earned = true;
        // The callback is moved to a local for the call; a moved-from std::function has
        // unspecified content, hence the explicit reset after it.
        if (auto earned = std::move(_onEarned)) earned();
        _onEarned = nullptr;
    }
    Redraw();
}

void SponsorBreak::Finish() {
    if (!Showing()) return;
    _onEarned = nullptr;  // a skipped break pays nothing
    // Hidden before the closed callback runs, so Showing() is already false inside it and a nested
    // Finish returns at once.
    GetGameObject()->SetActive(false);
    if (Image* face = _face.Get()) face->sprite = nullptr;  // the face goes with the break
    if (auto closed = std::move(_onClosed)) closed();
    _onClosed = nullptr;
}

void SponsorBreak::Redraw() {
    // Rounds up, so 4.2 s left reads 5 and the last fraction of a second reads 1; 0 does not
    // appear, since by then _earned blanks the text.
    if (Text* t = _countdown.Get()) t->SetText(_earned ? "" : std::to_string(int(std::ceil(_secondsLeft))));
    if (Image* bar = _bar.Get()) bar->fillAmount = 1.0f - _secondsLeft / kDurationSeconds;
    if (Text* c = _caption.Get())
        c->SetText(_earned ? "Thanks for watching!\nYour reward is ready."
                           : "A short break from the chase.\nStay until the countdown ends to earn your reward.");
    // One button shows at a time: skip until the reward is paid, close after.
    if (Button* skip = _skip.Get()) skip->GetGameObject()->SetActive(!_earned);
    if (Button* close = _close.Get()) close->GetGameObject()->SetActive(_earned);
}

}  // namespace game
