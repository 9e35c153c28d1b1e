/*
 * Plays a timed script of finger presses against the sandbox HUD and asks for two screenshots on
 * the way. PollEvents works as a small state machine: `_step` is the step waiting to happen, and
 * `_clock`, which runs while the match is ready, says when it is due. A step that isn't due
 * returns early and is tried again on the next poll, while a finished one breaks out to the
 * increment at the end. Later steps rely on what earlier ones left behind, such as a held finger
 * or a spawned car, so their order matters.
 */
#include "game/ui/match/InteractShowcase.h"

#include <cstdlib>

#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "game/data/Configuration.h"
#include "game/match/Level.h"
#include "game/player/Car.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"
#include "game/ui/Interface.h"
#include "game/match/LevelHost.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/InteractButtons.h"

namespace game {

using namespace engine;

namespace {
// Distinct ids let the spin finger go down while the move finger is still held.
constexpr int kMoveFinger = 41, kSpinFinger = 42, kThumb = 43, kTap = 44;
const Vector2 kThumbSpot{200, 200};

Vector2 CentreOf(ui::Button* b) { return b->GetComponent<ui::RectTransform>()->ScreenRect().Center(); }
}  // namespace

void InteractShowcase::AttachIfAsked() {
    const char* prefix = std::getenv("FLATFACE_INTERACT_SHOTS");
    if (!prefix || !*prefix) return;
    Scene::Current()->System<InteractShowcase>().prefix = prefix;
}

// The log line is written even when no window is open to take a picture of.
void InteractShowcase::Shoot(const std::string& moment) {
    if (Platform* platform = Platform::Instance(); platform && platform->IsOpen())
        platform->RequestScreenshot(prefix + "-" + moment + ".png");
    Log::Info(Format("Interact showcase: {0} on frame {1}", moment, Time::frameCount));
}

void InteractShowcase::Pointer(int id, int phase, const Vector2& at) {
    PointerEvent e;
    e.id = id;
    e.phase = PointerPhase(phase);
    e.position = at;
    Input::FeedPointer(e);
}

void InteractShowcase::PollEvents() {
    Level* level = LevelNow();
    Player* player = Player::Instance();
    const Interface* ui = Interface::Instance();
    GameWindow* hud = ui ? ui->Windows().Game.Get() : nullptr;
    InteractButtons* buttons = hud ? hud->Interact() : nullptr;
    if (!level || !player || !buttons || !SandboxMapSelected()) return;
    // Both checks return before the clock advances, so loading time uses up none of the script.
    if (CurrentGameStatus() != StatusOfGame::Game || LoadingWindowOpen()) return;
    player->IsInvulnerable = true;
    _clock += Time::deltaTime;
    const auto at = [&](float t) { return _clock >= t; };
    switch (_step) {
        case 0:
            if (!at(1.0f)) return;
            for (const ConstructObjectPreset& p : Configuration::Data().ConstructObjects())
                if (p.Type == ConstructType::Wall) level->Sandbox().SandboxSpawnConstructObject(p);
            break;
        case 1:
            if (!at(3.0f) || !buttons->MoveButton()) return;
            // The button follows the finger, so later moves and the release are measured from this
            // stored point.
            _moveAt = CentreOf(buttons->MoveButton());
            Pointer(kMoveFinger, int(PointerPhase::Down), _moveAt);
            break;
        case 2:
            // This step repeats until 4.0 s: the offset is (36, 18) at 3.6 s and stops at (72, 36)
            // from 3.9 s, the spot where the finger is lifted later.
            if (!at(3.3f)) return;
            // The finger drifts right and up a little: the view turns and lifts, the wall follows.
            Pointer(kMoveFinger, int(PointerPhase::Move), _moveAt + Vector2(std::min(_clock - 3.3f, 0.6f) * 120.0f,
                                                                             std::min(_clock - 3.3f, 0.6f) * 60.0f));
            if (!at(4.0f)) return;
            if (ui::Button* spin = buttons->RotateButton(2)) Pointer(kSpinFinger, int(PointerPhase::Down), CentreOf(spin));
            break;
        case 3:
            if (!at(4.6f)) return;
            Shoot("held");
            break;
        case 4:
            if (!at(4.8f)) return;
            if (ui::Button* spin = buttons->RotateButton(2)) Pointer(kSpinFinger, int(PointerPhase::Up), CentreOf(spin));
            Pointer(kMoveFinger, int(PointerPhase::Up), _moveAt + Vector2(72, 36));
            break;
        case 5: {
            if (!at(5.5f)) return;
            GameObject* carObject = level->Sandbox().SandboxSpawnCar(Configuration::Data().Cars().front());
            Car* car = carObject ? carObject->GetComponent<Car>() : nullptr;
            // Without a car the step stays put and the spawn is tried again on the next poll.
            if (!car) return;
            Transform* t = player->GetTransform();
            Vector3 f = t->Forward();
            // Dropping the height keeps the car level however the view is pitched; it lands 6
            // units behind the player, facing away.
            f.y = 0;
            f = Vec3::Normalized(f);
            carObject->GetTransform()->SetPositionAndRotation(t->Position() - f * 6.0f + Vector3(0, 0.3f, 0),
                                                              Quat::LookRotation(-f));
            break;
        }
        case 6: {
            if (!at(7.0f)) return;
            for (const Ref<GameObject>& c : level->Cars)
                if (Car* car = c.Get() ? c->GetComponent<Car>() : nullptr) {
                    auto* cc = player->GetComponent<CharacterController>();
                    if (cc) cc->SetEnabled(false);
                    player->GetTransform()->SetPosition(car->ExitPoint() - Vector3(0, 1.0f, 0));
                    if (cc) cc->SetEnabled(true);
                }
            break;
        }
        case 7:
            // Waits for the game itself to offer the car, however long after 7.4 s that is.
            if (!at(7.4f) || !buttons->GetInCarButton() || !buttons->GetInCarButton()->GetGameObject()->ActiveInHierarchy())
                return;
            Pointer(kTap, int(PointerPhase::Down), CentreOf(buttons->GetInCarButton()));
            break;
        case 8:
            // With no time check, the tap is released on the very next poll.
            Pointer(kTap, int(PointerPhase::Up), CentreOf(buttons->GetInCarButton()));
            break;
        case 9:
            if (!at(8.0f)) return;
            Pointer(kThumb, int(PointerPhase::Down), kThumbSpot);
            break;
        case 10:
            // Sent before the time check, so the joystick stays pushed on each poll until 10 s.
            Pointer(kThumb, int(PointerPhase::Move), kThumbSpot + Vector2(60, 140));
            if (!at(10.0f)) return;
            Shoot("car");
            break;
        case 11:
            if (!at(10.5f)) return;
            Pointer(kThumb, int(PointerPhase::Up), kThumbSpot + Vector2(60, 140));
            break;
        // After the last step `_step` is 12, which returns here, so the script plays once.
        default: return;
    }
    ++_step;
}

}  // namespace game
