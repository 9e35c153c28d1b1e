#pragma once
/// A portal of the world: the player who walks into its trigger sees the
/// loading screen fade in with the destination's name, is carried to the
/// destination point, keeping the way it faces and looks, and the screen fades
/// out again; then the portal goes quiet (its object is deactivated).
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

class PortalTeleport : public engine::Component {
public:
    /// Template data: the loading screen (may be empty), its caption (may be empty), the
    /// name shown, the fader (may be empty) and where the player arrives.
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::ui::Text> sceneText;
    std::string displayName;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::Transform> destination;
    float fadeDuration = 1.0f;

    /// The crossing runs (from the player's entry until the fade-out ends).
    bool Crossing() const { return _crossing; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Cross(engine::Ref<engine::Transform> traveller);
    engine::Routine Fade(float to);
    bool _crossing = false;
};

}  // namespace game
