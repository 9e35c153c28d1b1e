#pragma once
/// The HUD's side of the weapons' events: a short hit marker in the middle of
/// the screen when the local player's shot hurts a participant, and the
/// player's controls (all but the look area, which steers) hidden while the steered
/// rocket's view is on. Lives on
/// the GameWindow's object; subscribes while it exists.
#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

class GameWindow;

class WeaponFeedback final : public engine::Component {
public:
    /// Seconds (real time) the marker stays up after a hit.
    float markerSeconds = 0.18f;

    /// Builds the marker under `root` (the HUD's root) and wires it to `window`.
    static WeaponFeedback* Create(engine::ui::RectTransform* root, GameWindow* window);

    /// The marker is shown.
    bool MarkerShown() const;
    /// Hits shown since creation.
    int HitsShown() const { return _hits; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowHit();
    engine::Ref<engine::ui::RectTransform> _marker;
    engine::Ref<GameWindow> _window;
    engine::EventToken _hitToken = 0, _viewToken = 0;
    float _left = 0.0f;
    int _hits = 0;
};

}  // namespace game
