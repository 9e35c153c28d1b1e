/*
 * Turns weapon events into screen feedback: a short hit marker, and the switch of the game
 * window's controls while a rocket is steered. Create builds the marker hidden, Awake subscribes
 * to both events, and Update hides the marker when its time is up. The tokens kept by Awake must
 * reach OnDestroy so the subscriptions end with the component.
 */
#include "game/ui/match/WeaponFeedback.h"

#include "game/player/Player.h"
#include "game/player/weapons/WeaponEvents.h"
#include "game/ui/match/GameWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

WeaponFeedback* WeaponFeedback::Create(RectTransform* root, GameWindow* window) {
    RectTransform* marker = UIFactory::Element("HitMarker", root);
    marker->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90});
    // Four short strokes on the diagonals, leaving the crosshair's centre free.
    const Vector2 corners[] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (const Vector2& c : corners) {
        Image* stroke = UIFactory::Panel(marker, Color(1, 1, 1, 0.95f));
        stroke->raycastTarget = false;
        RectTransform* rt = stroke->GetComponent<RectTransform>();
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, c * 24.0f, {30, 7});
        // Lays each stroke along its own diagonal: corner (1, 1) has product 1 and turns 45
        // degrees, corner (-1, 1) has -1 and turns -45.
        rt->GetTransform()->SetLocalRotation(Quat::Euler(0, 0, c.x * c.y > 0 ? 45.0f : -45.0f));
    }
    marker->GetGameObject()->SetActive(false);
    auto* feedback = root->GetGameObject()->AddComponent<WeaponFeedback>();
    feedback->_marker.Reset(marker);
    feedback->_window.Reset(window);
    return feedback;
}

void WeaponFeedback::Awake() {
    Ref<WeaponFeedback> self(this);
    _hitToken = WeaponEvents::OnLocalPlayerHit.Subscribe([self](IPlayer*, float) {
        if (WeaponFeedback* f = self.Get()) f->ShowHit();
    });
    _viewToken = WeaponEvents::OnSteeredRocketView.Subscribe([self](bool taken) {
        if (WeaponFeedback* f = self.Get())
            if (GameWindow* w = f->_window.Get()) {
                w->ShowSteeringView(taken);
                // A player who died meanwhile keeps the controls hidden until the respawn.
                if (Player* p = Player::Instance(); !taken && p && p->IsDead()) w->ShowPlayerHUD(false);
            }
    });
}

void WeaponFeedback::OnDestroy() {
    WeaponEvents::OnLocalPlayerHit.Unsubscribe(_hitToken);
    WeaponEvents::OnSteeredRocketView.Unsubscribe(_viewToken);
}

bool WeaponFeedback::MarkerShown() const {
    const RectTransform* m = _marker.Get();
    return m && m->GetGameObject()->ActiveSelf();
}

void WeaponFeedback::ShowHit() {
    ++_hits;
    // A further hit restarts the countdown and does not add to it.
    _left = markerSeconds;
    if (RectTransform* m = _marker.Get()) m->GetGameObject()->SetActive(true);
}

void WeaponFeedback::Update() {
    if (_left <= 0.0f) return;
    // Unscaled time, so the marker lasts equally long when the game is slowed or paused.
    _left -= Time::unscaledDeltaTime;
    if (_left <= 0.0f)
        if (RectTransform* m = _marker.Get()) m->GetGameObject()->SetActive(false);
}

}  // namespace game
