#pragma once
/// A burst of confetti over a window: small coloured pieces thrown up from a
/// point, falling and fading out within a second and a half, then gone.
/// Pieces take no touches.
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

class ConfettiBurst : public engine::Component {
public:
    static constexpr float kLifetime = 1.5f;
    static constexpr int kPieces = 48;
    /// Throws a burst from `at` (canvas units from the centre of `parent`).
    static ConfettiBurst* Play(engine::ui::RectTransform* parent, engine::Vector2 at = {0, 0});
    /// Pieces still flying.
    int Pieces() const { return int(_pieces.size()); }
    void Update() override;

private:
    struct Piece {
        engine::Ref<engine::ui::Image> image;
        engine::Vector2 position, velocity;
    };
    std::vector<Piece> _pieces;
    float _age = 0.0f;
};

}  // namespace game
