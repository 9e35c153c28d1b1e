#pragma once
/// Confetti over an interface element: coloured flakes that fall through the
/// element's rectangle, swaying, and start again at the top while the effect is
/// active. Restarts from the top each time it is enabled (the new-rank and
/// fortune-wheel celebrations switch it on).
#include <random>
#include <vector>

#include "engine/ui/UI.h"

namespace game {

class ConfettiEffect : public engine::Component {
public:
    /// Builds the effect filling `parent` (inactive).
    static ConfettiEffect* Create(engine::ui::RectTransform* parent, int flakes = 70);

    void OnEnable() override;
    void Update() override;
    /// Scatters every flake above the top edge again.
    void Restart();
    int FlakeCount() const { return int(_flakes.size()); }

private:
    struct Flake {
        engine::Ref<engine::ui::RectTransform> rt;
        float x = 0, y = 0, speed = 0, sway = 0, phase = 0;
    };
    void Place(Flake& f, bool fromTop);
    float Range(float min, float max);
    std::minstd_rand _rng{20261225u};
    std::vector<Flake> _flakes;
    float _time = 0;
};

}  // namespace game
