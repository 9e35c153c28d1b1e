/*
 * Carries a tagged player to the destination behind a fading loading screen. OnTriggerEnter picks
 * the transform to move and starts Cross, which waits for one Fade to full, moves the traveller,
 * then waits for a second Fade back to zero. _crossing blocks further entries until then.
 */
#include "game/props/PortalTeleport.h"

#include <algorithm>

#include "engine/physics/Physics.h"

namespace game {

using namespace engine;
using namespace engine::ui;

void PortalTeleport::Start() {
    if (CanvasGroup* g = canvasGroup.Get()) g->alpha = 0.0f;
}

void PortalTeleport::OnTriggerEnter(Collider& other) {
    if (_crossing || !other.GetGameObject()->CompareTag("Player") || !destination) return;
    // The traveller is the tagged object's body: the root that carries the controller, if any.
    Transform* traveller = other.GetTransform();
    if (CharacterController* cc = other.GetGameObject()->GetComponentInParent<CharacterController>())
        traveller = cc->GetTransform();
    _crossing = true;
    StartRoutine(Cross(Ref<Transform>(traveller)));
}

Routine PortalTeleport::Fade(float to) {
    CanvasGroup* g = canvasGroup.Get();
    // Without a fader the fade ends at once, and Cross goes on to its next step without waiting.
    if (!g) co_return;
    const float from = g->alpha;
    float t = 0.0f;
    while (t < fadeDuration) {
        co_await NextFrame();
        t += Time::deltaTime;
        if (CanvasGroup* live = canvasGroup.Get())
            live->alpha = fadeDuration > 0.0f ? from + (to - from) * std::clamp(t / fadeDuration, 0.0f, 1.0f) : to;
    }
    // Sets the exact end value, which also covers a zero fadeDuration, where the loop never runs.
    if (CanvasGroup* live = canvasGroup.Get()) live->alpha = to;
}

Routine PortalTeleport::Cross(Ref<Transform> traveller) {
    if (GameObject* screen = loadingScreen.Get()) screen->SetActive(true);
    if (Text* text = sceneText.Get()) text->SetText(displayName);
    co_await Fade(1.0f);
    if (Transform* t = traveller.Get(); t && destination) {
        // Only the place changes: the body's heading and the view's pitch stay as they were.
        CharacterController* cc = t->GetGameObject()->GetComponent<CharacterController>();
        // The controller is off while the position is written, and comes back on only if it was on
        // before.
        const bool enabled = cc && cc->Enabled();
        if (enabled) cc->SetEnabled(false);
        t->SetPosition(destination->Position());
        if (enabled) cc->SetEnabled(true);
    }
    co_await Fade(0.0f);
    if (GameObject* screen = loadingScreen.Get()) screen->SetActive(false);
    // Reset before the object is deactivated, so a portal that is activated again can be entered
    // again.
    _crossing = false;
    GetGameObject()->SetActive(false);
}

}  // namespace game
