// Layout (reference 1920x1080): a row of 64-unit wave icons joined by 80-unit
// segments, centred under the wave counter; the current wave's icon pulses.
#include "game/ui/match/WavesFillBar.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/Resources.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

// Builds a row of wave icons joined by progress segments and moves it along as the waves go by.
// Init keeps the per-wave pictures and sizes, then builds the row from them; the sizes are read
// again when a pulse ends, so an index must mean the same wave in those lists and in the created
// elements. Afterwards the caller drives the row by index: SetProgress2 fills a segment,
// SetPassedWave completes it, and SetCurrentWave re-tints the whole row and moves the pulse. The
// bar sets its segments at once; the animated fill is for callers that pass isPermanent as false.
constexpr float IconSize = 64.0f;
constexpr float SegmentLength = 80.0f;

/// The tint of a default picture: passed waves green, the current one full, later ones dim.
Color TintOf(WaveState state) {
    switch (state) {
        case WaveState::Passed: return Color(0.55f, 1.0f, 0.55f, 0.9f);
        case WaveState::Current: return Color(1, 1, 1, 1);
        case WaveState::Future: return Color(1, 1, 1, 0.45f);
        case WaveState::Finish: return Color(1.0f, 0.85f, 0.3f, 1);
    }
    // Reached only by a value cast from outside the enumeration, which leaves the picture
    // untinted.
    return Color(1, 1, 1, 1);
}

}  // namespace

// ---- Segment --------------------------------------------------------------------------------------

void WayToWaveImage::SetProgress(float p, bool isPermanent) {
    // An animation left running would write its own values over the new fill in the following
    // frames.
    if (_fillTween) StopRoutine(_fillTween);
    _fillTween = {};
    p = std::clamp(p, 0.0f, 1.0f);
    Image* bar = fillBar.Get();
    if (!bar) return;
    // A segment that is not active in the hierarchy takes its value at once, so a hidden row never
    // depends on a routine running.
    if (isPermanent || !GetGameObject()->ActiveInHierarchy()) bar->fillAmount = p;
    else _fillTween = StartRoutine(FillTo(bar->fillAmount, p));
}

float WayToWaveImage::Fill() const { return fillBar ? fillBar->fillAmount : 0.0f; }

Routine WayToWaveImage::FillTo(float from, float to) {
    const float start = Time::time;
    for (;;) {
        // Linear over 0.1 s: going from 0.2 to 0.6, the fill is 0.4 after 0.05 s. The cap at 1
        // makes a late frame land on the target instead of past it.
        const float t = std::min(1.0f, float(Time::time - start) / 0.1f);
        // Looked up again each frame, since the image may be gone after a wait.
        if (Image* bar = fillBar.Get()) bar->fillAmount = from + (to - from) * t;
        if (t >= 1.0f) break;
        co_await NextFrame();
    }
    // Clears the handle so that the next SetProgress does not try to stop a routine that has
    // ended.
    _fillTween = {};
}

// ---- Icon -----------------------------------------------------------------------------------------

bool WaveImage::SetIcon(WaveState state) {
    const std::string* picture = nullptr;
    switch (state) {
        case WaveState::Passed: picture = &_passedIcon; break;
        case WaveState::Current: picture = &_currentIcon; break;
        case WaveState::Future: picture = &_futureIcon; break;
        case WaveState::Finish: picture = &_finishIcon; break;
        default: Log::Error(Format("Wave icon state {0} unknown", int(state))); return false;
    }
    _state = state;
    SetIcon(*picture);
    if (Image* icon = _waveIcon.Get()) icon->color = TintOf(state);
    if (state == WaveState::Finish) TurnOffProgress();
    return true;
}

// An empty path removes the sprite. Neither _state nor the tint changes here, so a caller with its
// own picture must set the colour itself, as CreateElement does.
void WaveImage::SetIcon(const std::string& picture) {
    _picture = picture;
    if (Image* icon = _waveIcon.Get()) icon->sprite = picture.empty() ? nullptr : Resources::LoadSprite(picture);
}

void WaveImage::SetWaveImageSize(float factor) {
    // Calls compound: a factor of 1.5 applied twice gives 2.25, so the scale has to be back at 1
    // before a size is applied again.
    if (Image* icon = _waveIcon.Get()) icon->GetTransform()->SetLocalScale(icon->GetTransform()->LocalScale() * factor);
}

void WaveImage::TurnOffProgress() {
    if (WayToWaveImage* way = wayToWaveImage.Get()) way->GetGameObject()->SetActive(false);
}

void WaveImage::SetProgress(float p, bool isPermanent) {
    if (WayToWaveImage* way = wayToWaveImage.Get()) way->SetProgress(p, isPermanent);
}

bool WaveImage::ProgressShown() const {
    const WayToWaveImage* way = wayToWaveImage.Get();
    // Looks at the segment's own switch, so the answer stays the same while the whole bar is
    // hidden.
    return way && way->GetGameObject()->ActiveSelf();
}

// ---- Bar ------------------------------------------------------------------------------------------

WavesFillBar* WavesFillBar::Create(RectTransform* parent, Vector2 position) {
    RectTransform* rt = UIFactory::Element("WavesFillBar", parent);
    // Anchored to the middle of the parent's top edge, so a negative y in position moves the row
    // down.
    rt->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, position, {1200, IconSize * 1.6f});
    auto* bar = rt->GetGameObject()->AddComponent<WavesFillBar>();
    bar->_holder.Reset(rt);
    rt->GetGameObject()->SetActive(false);
    return bar;
}

void WavesFillBar::Init(int wavesCount, const std::vector<std::string>& icons, const std::vector<float>& size) {
    _icons = icons;
    _size = size;
    // The lists must be stored by now, because CreateElement takes its pictures, sizes and spacing
    // from them.
    CreateElements(wavesCount);
    GetGameObject()->SetActive(true);
}

void WavesFillBar::Clear() {
    for (const Ref<GameObject>& o : _waveObjects)
        if (GameObject* g = o.Get()) {
            // Switched off first, so the old row is out of sight at once, whenever the destruction
            // takes effect. _icons and _size are kept, which lets CreateElements rebuild from the
            // last Init.
            g->SetActive(false);
            Destroy(g);
        }
    _waveObjects.clear();
    _waveImages.clear();
}

void WavesFillBar::CreateElements(int count) {
    Clear();
    for (int i = 0; i < std::max(0, count); ++i) CreateElement(i, i == 0 ? WaveState::Current : WaveState::Future);
}

void WavesFillBar::CreateElement(int i, WaveState state) {
    RectTransform* holder = _holder.Get();
    if (!holder) return;
    const int count = std::max(int(_icons.size()), i + 1);
    const float step = IconSize + SegmentLength;
    // Centres the row on the holder: with three icon entries and a step of 144, the elements stand
    // at -144, 0 and 144.
    const float x = (float(i) - float(count - 1) * 0.5f) * step;

    RectTransform* element = UIFactory::Element("WaveImage", holder);
    element->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {IconSize, IconSize});
    auto* wave = element->GetGameObject()->AddComponent<WaveImage>();
    wave->_passedIcon = "Textures/UI/Icon_Star";
    wave->_currentIcon = "Textures/Waves/Wave_Normal";
    wave->_futureIcon = "Textures/UI/Icon_Lock";
    wave->_finishIcon = "Textures/UI/Icon_Trophy";

    // The segment lies behind the icons, from this one's centre to the next one's.
    Image* track = UIFactory::Panel(element, Color(0.05f, 0.05f, 0.08f, 0.6f));
    track->raycastTarget = false;
    track->GetGameObject()->SetName("WayToWaveImage");
    // Starts 32 units right of the element's centre, at the edge of an unscaled icon, and ends at
    // 112, where the next icon begins (144 - 32).
    track->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {IconSize * 0.5f, 0},
                                              {SegmentLength, 16});
    auto* way = track->GetGameObject()->AddComponent<WayToWaveImage>();
    Image* fill = UIFactory::Panel(track->GetComponent<RectTransform>(), Color::Bytes(255, 205, 70));
    fill->raycastTarget = false;
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    fill->GetComponent<RectTransform>()->StretchToParent();
    way->fillBar.Reset(fill);
    wave->wayToWaveImage.Reset(way);

    Image* icon = UIFactory::Panel(element, Color(1, 1, 1, 1));
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    icon->GetGameObject()->SetName("WaveIcon");
    icon->GetComponent<RectTransform>()->StretchToParent();
    wave->_waveIcon.Reset(icon);

    // A size list shorter than the row is allowed; waves beyond its end keep scale 1.
    const float size = size_t(i) < _size.size() ? _size[size_t(i)] : 1.0f;
    // An empty entry falls back to the default picture of the state, so a map can replace the
    // icons of just some waves.
    const bool custom = state != WaveState::Finish && size_t(i) < _icons.size() && !_icons[size_t(i)].empty();
    if (custom) {
        wave->SetIcon(_icons[size_t(i)]);
        icon->color = TintOf(state);
    } else {
        wave->SetIcon(state);
    }
    // Scales the icon alone, not the element, so the segment keeps its length and still meets its
    // neighbours' places.
    if (state != WaveState::Finish) wave->SetWaveImageSize(size);
    way->SetProgress(0.0f, true);
    if (i == int(_icons.size()) - 1 || (i == count - 1)) wave->TurnOffProgress();
    // Both lists grow together, and the early return above adds to neither, so the same index
    // refers to the same element in each.
    _waveObjects.emplace_back(element->GetGameObject());
    _waveImages.emplace_back(wave);
}

WaveImage* WavesFillBar::Element(int i) const {
    // Null for an index outside the row, which the setters below rely on to ignore such calls.
    return i >= 0 && size_t(i) < _waveImages.size() ? _waveImages[size_t(i)].Get() : nullptr;
}

void WavesFillBar::SetCurrentWave(int i) {
    for (int k = 0; k < Count(); ++k) {
        WaveImage* wave = Element(k);
        if (!wave || !wave->_waveIcon) continue;
        // With i = 1 in a row of four, element 0 turns green, 1 full and 2 and 3 dim. An i equal
        // to Count() marks the whole row passed. Only the tint changes, not the picture or
        // State().
        const WaveState state = k < i ? WaveState::Passed : k == i ? WaveState::Current : WaveState::Future;
        wave->_waveIcon->color = TintOf(state);
        // The current wave's icon pulses; no other does.
        SizeWave* pulse = wave->_waveIcon->GetComponent<SizeWave>();
        // An existing pulse is kept, so repeating the call for the same wave neither restarts it
        // nor adds a second one.
        if (state == WaveState::Current && !pulse) wave->_waveIcon->GetGameObject()->AddComponent<SizeWave>();
        if (state != WaveState::Current && pulse) {
            pulse->SetEnabled(false);
            Destroy(pulse);
            // The pulse can stop anywhere, say at 1.2 times the base, and SetWaveImageSize
            // multiplies, so the scale returns to 1 first; a size of 1.5 then gives exactly 1.5.
            wave->_waveIcon->GetTransform()->SetLocalScale(Vector3(1));
            const float size = size_t(k) < _size.size() ? _size[size_t(k)] : 1.0f;
            wave->SetWaveImageSize(size);
        }
    }
    if (WaveImage* wave = Element(i)) wave->SetProgress(0.0f, true);
}

void WavesFillBar::SetPassedWave(int i) {
    if (WaveImage* wave = Element(i)) {
        // Touches only the segment and the tint; the icon goes on pulsing until SetCurrentWave
        // names another wave.
        wave->SetProgress(1.0f, true);
        if (wave->_waveIcon) wave->_waveIcon->color = TintOf(WaveState::Passed);
    }
}

void WavesFillBar::SetProgress2(int i, float p) {
    if (WaveImage* wave = Element(i)) wave->SetProgress(p, true);
}

void WavesFillBar::Hide() { GetGameObject()->SetActive(false); }

bool WavesFillBar::Shown() const { return GetGameObject()->ActiveInHierarchy(); }

// ---- Pulse ----------------------------------------------------------------------------------------

void SizeWave::Start() { StartRoutine(Pulse()); }

// A disabled pulse stops at once: removed in the middle of a frame, it would otherwise run
// once more and leave its icon enlarged.
void SizeWave::OnDisable() { StopAllRoutines(); }

Routine SizeWave::Pulse() {
    // Taken once, when the pulse starts, so the icon's size must be applied before. A scale set
    // from elsewhere during the pulse is overwritten on the next frame.
    const Vector3 base = GetTransform()->LocalScale();
    const float start = Time::time;
    for (;;) {
        // Counts in one-way trips, with a floor of 0.01 s against division by zero. With the
        // default 1.2 s and scale 1.3, 1.8 s gives t = 1.5, k = 0.5 on the way back, and a factor
        // of 1.15.
        const float t = float(Time::time - start) / std::max(time, 0.01f);
        const float phase = std::fmod(t, 2.0f);
        const float k = phase < 1.0f ? phase : 2.0f - phase;  // there and back, linear
        GetTransform()->SetLocalScale(base * (1.0f + (scale - 1.0f) * k));
        co_await NextFrame();
    }
}

}  // namespace game
