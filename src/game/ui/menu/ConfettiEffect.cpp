/*
 * Runs a looping fall of confetti inside an element's rectangle. Create makes the flake images
 * once and leaves the object inactive; enabling it calls Restart, which gives each flake a fresh
 * place and motion. Update then lowers the flakes in real time and sends those that leave the
 * bottom back above the top, reusing the same images.
 */
#include "game/ui/menu/ConfettiEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {
const Color kColours[] = {Color::Bytes(255, 214, 60), Color::Bytes(240, 80, 90), Color::Bytes(80, 200, 255),
                          Color::Bytes(120, 230, 110), Color::Bytes(230, 120, 240), Color::Bytes(255, 255, 255)};
}

ConfettiEffect* ConfettiEffect::Create(RectTransform* parent, int flakes) {
    RectTransform* rt = UIFactory::Element("Confetti", parent);
    rt->StretchToParent();
    auto* effect = rt->GetGameObject()->AddComponent<ConfettiEffect>();
    for (int i = 0; i < flakes; ++i) {
        Image* img = UIFactory::Panel(rt, kColours[i % 6]);
        img->raycastTarget = false;
        Flake f;
        f.rt.Reset(img->GetComponent<RectTransform>());
        effect->_flakes.push_back(f);
    }
    rt->GetGameObject()->SetActive(false);
    return effect;
}

void ConfettiEffect::OnEnable() { Restart(); }

void ConfettiEffect::Restart() {
    _time = 0;
    for (Flake& f : _flakes) Place(f, false);
}

float ConfettiEffect::Range(float min, float max) {
    // A stream of its own: a celebration must not shift the game's random draws.
    return std::uniform_real_distribution<float>(min, max)(_rng);
}

// Draws a new position, speed, sway and size from the element's current rectangle. With a height
// of 1000, a restart puts y between 450 and 1300, while a flake returning from the bottom gets
// 1010 to 1120.
void ConfettiEffect::Place(Flake& f, bool fromTop) {
    const Rect area = GetComponent<RectTransform>()->GetRect();
    // The floor of 1 keeps the range valid while the rectangle has no width.
    f.x = Range(0.0f, std::max(1.0f, area.width));
    // The first fall starts spread over the upper half so that it reads at once.
    f.y = fromTop ? area.height + Range(10.0f, 120.0f) : Range(area.height * 0.45f, area.height * 1.3f);
    f.speed = Range(160.0f, 340.0f);
    f.sway = Range(12.0f, 40.0f);
    f.phase = Range(0.0f, 6.28f);
    if (RectTransform* rt = f.rt.Get()) {
        const float w = Range(10.0f, 22.0f);
        rt->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {f.x, f.y}, {w, w * Range(0.4f, 0.9f)});
    }
}

void ConfettiEffect::Update() {
    const float dt = Time::unscaledDeltaTime;
    _time += dt;
    for (Flake& f : _flakes) {
        f.y -= f.speed * dt;
        // The margin of 30 exceeds half the largest flake (11), so a flake is out of the rectangle
        // before it jumps.
        if (f.y < -30.0f) Place(f, true);
        // The sway is added only to the drawn position; f.x stays the fixed line the flake swings
        // around.
        if (RectTransform* rt = f.rt.Get())
            rt->anchoredPosition = Vector2(f.x + f.sway * std::sin(_time * 3.0f + f.phase), f.y);
    }
}

}  // namespace game
