/*
 * Plays a one-shot burst: Play builds a full-size element under the parent, attaches the component
 * and launches the pieces with random sizes and velocities. Update then moves and fades them, and
 * destroys the element once the lifetime is over, so the caller has nothing to clean up.
 */
#include <algorithm>

#include "game/ui/menu/ConfettiBurst.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {
constexpr float kGravity = -1400.0f;  // canvas units per second squared
}

ConfettiBurst* ConfettiBurst::Play(RectTransform* parent, Vector2 at) {
    RectTransform* root = UIFactory::Element("Confetti", parent);
    root->StretchToParent();
    ConfettiBurst* burst = root->GetGameObject()->AddComponent<ConfettiBurst>();
    const Color colors[] = {Color::Bytes(255, 214, 60), Color::Bytes(230, 90, 200), Color::Bytes(90, 200, 255),
                            Color::Bytes(120, 230, 120), Color::Bytes(255, 120, 80)};
    for (int i = 0; i < kPieces; ++i) {
        Image* piece = UIFactory::Panel(root, colors[i % 5]);
        piece->raycastTarget = false;
        const float size = Random::Range(14.0f, 26.0f);
        piece->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {size, size * 0.6f});
        const Vector2 velocity(Random::Range(-700.0f, 700.0f), Random::Range(500.0f, 1100.0f));
        burst->_pieces.push_back({Ref<Image>(piece), at, velocity});
    }
    return burst;
}

void ConfettiBurst::Update() {
    // Real time: the burst plays the same whatever the game's time scale.
    const float dt = Time::unscaledDeltaTime;
    _age += dt;
    // Falls linearly from 1 to 0 over the lifetime: at 0.75 s of 1.5 s the pieces are half
    // transparent.
    const float alpha = std::max(0.0f, 1.0f - _age / kLifetime);
    for (Piece& p : _pieces) {
        // Gravity turns the throw around: a piece launched at 700 units per second peaks after 0.5
        // s.
        p.velocity.y += kGravity * dt;
        p.position += p.velocity * dt;
        if (Image* img = p.image.Get()) {
            img->GetComponent<RectTransform>()->anchoredPosition = p.position;
            img->color.a = alpha;
        }
    }
    if (_age >= kLifetime) {
        // Pieces() reads 0 from here on, even while the object still exists.
        _pieces.clear();
        Destroy(GetGameObject());
    }
}

}  // namespace game
