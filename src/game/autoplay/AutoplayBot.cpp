#include "game/autoplay/AutoplayBot.h"

#include <cmath>
#include <cstdlib>

#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "game/agents/Nextbot.h"
#include "game/data/Saves.h"
#include "game/maps/MapNavigation.h"
#include "game/match/Level.h"
#include "game/match/Loot.h"
#include "game/match/LootManager.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/player/rig/CharacterAnimationEvents.h"
#include "game/services/AdManager.h"
#include "game/services/LocalAdProvider.h"
#include "game/match/LevelHost.h"
#include "game/ui/Interface.h"
#include "game/tools/NavMeshTools.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/CompleteWindow.h"
#include "game/ui/match/FailWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/match/SpectatingWindow.h"
#include "game/ui/match/PauseWindow.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

using namespace engine;

namespace {

// The bot plays through the real windows, as a thumb would: it reaches them
// through the interface registry, above the play.
GameWindow* BotHud() {
    Interface* ui = Interface::Instance();
    return ui ? ui->Windows().Game.Get() : nullptr;
}

MenuWindow* BotMenu() {
    Interface* ui = Interface::Instance();
    return ui ? ui->Windows().Menu.Get() : nullptr;
}

void Feed(int id, PointerPhase phase, Vector2 position, Vector2 delta) {
    PointerEvent e;
    e.id = id;
    e.phase = phase;
    e.position = position;
    e.delta = delta;
    Input::FeedPointer(e);
}

/// Look-drag pixels that turn the view by `degrees` this frame (the character turns
/// delta × 20 × frame time × camera sensitivity × the look component's sensitivity).
float PixelsForDegrees(float degrees, float dt, const Character* c) {
    float k = 20.0f * std::max(dt, 1e-4f) * std::max(Saves::State().CameraSensitivity, 1e-3f);
    if (const auto* look = c ? c->GetComponent<CameraLook>() : nullptr) k *= std::max(look->sensitivity.x, 1e-3f);
    return degrees / k;
}

}  // namespace

// ---- Fingers ------------------------------------------------------------------------------------------

void AutoplayBot::FeedFingers() {
    GameWindow* hud = BotHud();
    // Fingers land once the HUD is up and no loading screen covers it.
    if (!hud || !hud->Opened() || LoadingWindowOpen() || !hud->JoystickZone() || !hud->LookArea()) return;
    const ui::Rect zone = hud->JoystickZone()->ScreenRect();
    const Vector2 thumb = zone.Min() + zone.Size() * Vector2(0.45f, 0.4f);
    float radius = zone.height * 0.25f;
    if (auto* stick = hud->JoystickZone()->GetGameObject()->GetComponentInChildren<OnScreenStick>(true)) {
        const ui::Canvas* canvas = hud->JoystickZone()->GetCanvas();
        radius = stick->radius * (canvas ? canvas->ScaleFactor() : 1.0f);
    }
    if (_stick != Vector2(0)) {
        // A thumb the joystick did not take (it landed before the controls came back, after
        // a death or a new round) lifts and lands again, as a player's would.
        const PlayerJoystick* joystick = PlayerJoystick::Instance();
        _moveUntaken = _moveDown && joystick && !joystick->IsActive() ? _moveUntaken + 1 : 0;
        if (_moveUntaken > 10) {
            Feed(moveFinger, PointerPhase::Up, _movePosition, Vector2(0));
            _moveDown = false;
            _moveUntaken = 0;
            return;
        }
        if (!_moveDown) {
            _moveDown = true;
            _moveStart = _movePosition = thumb;
            Feed(moveFinger, PointerPhase::Down, thumb, Vector2(0));
        }
        const Vector2 next = _moveStart + _stick * radius;
        Feed(moveFinger, PointerPhase::Move, next, next - _movePosition);
        _movePosition = next;
    } else if (_moveDown) {
        _moveDown = false;
        Feed(moveFinger, PointerPhase::Up, _movePosition, Vector2(0));
    }

    const ui::Rect look = hud->LookArea()->ScreenRect();
    const Vector2 lo = look.Min() + look.Size() * 0.08f, hi = look.Min() + look.Size() * 0.92f;
    auto outOfRoom = [&](Vector2 v) { return v.x < lo.x || v.y < lo.y || v.x > hi.x || v.y > hi.y; };
    // A thumb drags only so far in one frame: a fast turn on a small screen is spread over frames
    // (a drag longer than the area would lift the finger every frame and turn nothing).
    const float maxStep = 0.2f * std::min(hi.x - lo.x, hi.y - lo.y);
    if (const float len = glm::length(_look); len > maxStep) _look *= maxStep / len;

    // Firing is a thumb on FIRE, and that thumb looks too: the look finger makes way for it.
    Player* p = Player::Instance();
    ui::Button* fire = hud->FireButton();
    const bool canFire = _wantFire && p && !p->IsDead() && fire && fire->GetGameObject()->ActiveInHierarchy() &&
                         fire->IsInteractable();
    if (canFire && !_fireFingerDown) {
        if (_lookDown) {
            Feed(lookFinger, PointerPhase::Up, _lookPosition, Vector2(0));
            _lookDown = false;
        }
        const ui::Rect r = fire->GetComponent<ui::RectTransform>()->ScreenRect();
        _firePosition = r.Min() + r.Size() * 0.5f;
        Feed(fireFinger, PointerPhase::Down, _firePosition, Vector2(0));
        _fireFingerDown = true;
        return;
    }
    if (_fireFingerDown) {
        const Vector2 next = _firePosition + _look;
        if (!canFire || outOfRoom(next)) {
            Feed(fireFinger, PointerPhase::Up, _firePosition, Vector2(0));
            _fireFingerDown = false;
            return;
        }
        if (_look != Vector2(0)) Feed(fireFinger, PointerPhase::Move, next, _look);
        _firePosition = next;
        return;
    }

    const Vector2 centre = look.Min() + look.Size() * Vector2(0.3f, 0.55f);
    if (!_lookDown) {
        _lookDown = true;
        _lookPosition = centre;
        Feed(lookFinger, PointerPhase::Down, centre, Vector2(0));
        return;
    }
    const Vector2 next = _lookPosition + _look;
    if (outOfRoom(next)) {
        // Out of room: lift the thumb; it comes down again at the centre next frame.
        Feed(lookFinger, PointerPhase::Up, _lookPosition, Vector2(0));
        _lookDown = false;
        return;
    }
    if (_look != Vector2(0)) Feed(lookFinger, PointerPhase::Move, next, _look);
    _lookPosition = next;
}

// ---- Buttons ------------------------------------------------------------------------------------------

void AutoplayBot::SetFire(bool down) { _wantFire = down; }

void AutoplayBot::SetAim(bool on) {
    Player* p = Player::Instance();
    Character* c = p ? p->CharacterCore() : nullptr;
    GameWindow* hud = BotHud();
    // The aim button toggles; a side without one (a nextbot, the titan) never aims.
    if (c && hud && c->HoldingButtonAim != on) Tap(hud->AimButton());
}

// ---- Decisions ----------------------------------------------------------------------------------------

bool AutoplayBot::ChaseHuman(const Vector3& from) {
    // A hunter goes after the nearest living human it can reach.
    Player* p = Player::Instance();
    if (!p || p->PlayerType() == PlayerType::Human) return false;
    IPlayer* nearest = nullptr;
    float best = ChaseRadius;
    for (Collider* c : Physics::OverlapSphere(from, ChaseRadius)) {
        if (!c || !c->GetGameObject()->CompareTag("Human")) continue;
        IPlayer* h = FindParticipant(c->GetGameObject());
        if (!h || h->IsDead() || !h->RootObject()) continue;
        const float d = Vec3::Distance(from, h->RootObject()->Position());
        if (d < best) best = d, nearest = h;
    }
    if (!nearest) return false;
    NavMeshPath path;
    if (!NavMesh::CalculatePath(from, nearest->RootObject()->Position(), NavMesh::AllAreas, path) ||
        path.corners.size() < 2)
        return false;
    _path = path.corners;
    _corner = 1;
    _chaseDistance = best;
    return true;
}

int AutoplayBot::PlayerAgentType() {
    // Paths of the navigation mesh baked for a body like the player's.
    Player* p = Player::Instance();
    int agent = 0;
    if (Level* level = LevelNow(); level && p) {
        const int agents = level->GetComponent<MapNavigation>() ? int(level->GetComponent<MapNavigation>()->Meshes().size()) : 1;
        if (p->PlayerType() == PlayerType::Nextbot) agent = level->NextbotsAgentType();
        if (p->PlayerType() == PlayerType::SuperTitan) agent = agents > 2 ? 2 : level->NextbotsAgentType();
        if (agent >= agents) agent = 0;
    }
    return agent;
}

bool AutoplayBot::SeekLoot(const Vector3& from) {
    Player* p = Player::Instance();
    LootManager* loot = LootManager::Instance();
    Character* c = p ? p->CharacterCore() : nullptr;
    if (!p || !c || !loot || p->PlayerType() == PlayerType::SuperTitan) return false;
    const bool human = p->PlayerType() == PlayerType::Human;
    const int held = p->WeaponId();
    const Weapon* w = c->GetEquippedWeapon();
    // Empty hands (back from a death) want a gun from farther away than anything else.
    const bool noGun = human && held <= 0;
    const bool lastMagazine = human && held > 0 && w && w->GetBulletCountExceptCurrent() == 0;
    // Dry for good: any gun will do.
    const bool dry = lastMagazine && !w->HasAmmunition();
    const bool noFuel = p->JumpTime <= 0.0f;
    auto wanted = [&](LootType kind) {
        const int gun = WeaponIndexOf(kind);
        if (human)
            return ((noGun || dry) && gun > 0) || (lastMagazine && gun == held) || (noFuel && kind == LootType::Jump);
        return (!p->InfinitySpeed && kind == LootType::InfinitySpeed) || (noFuel && kind == LootType::Wings);
    };
    const Loot* nearest = nullptr;
    float best = noGun ? 80.0f : LootReach;
    for (const Loot* l : loot->AliveLoot()) {
        if (!l || !l->GetGameObject()->ActiveInHierarchy() || !wanted(l->LootKind())) continue;
        const float d = Vec3::Distance(from, l->GetTransform()->Position());
        if (d < best) best = d, nearest = l;
    }
    if (!nearest) return false;
    NavMeshPath path;
    if (!NavMesh::CalculatePath(from, nearest->GetTransform()->Position(), NavMesh::AllAreas, path, PlayerAgentType()) ||
        path.status != NavMeshPathStatus::PathComplete || path.corners.size() < 2)
        return false;
    _path = path.corners;
    _corner = 1;
    return true;
}

void AutoplayBot::PickTarget(const Vector3& from) {
    _path.clear();
    _corner = 0;
    _bestDistance = -1.0f;
    _noProgress = 0.0f;
    _chaseTime = 0.0f;
    _chaseDistance = -1.0f;
    if (ChaseHuman(from) || SeekLoot(from)) return;
    const int agent = PlayerAgentType();
    for (int attempt = 0; attempt < 12 && _path.empty(); ++attempt) {
        const Vector2 r = Random::InsideUnitCircle() * 30.0f;
        NavMeshHit hit;
        if (!NavMesh::SamplePosition(from + Vector3(r.x, 0, r.y), hit, 4.0f, NavMesh::AllAreas, agent)) continue;
        if (glm::distance(hit.position, from) < 6.0f) continue;  // somewhere worth the walk
        NavMeshPath path;
        if (!NavMesh::CalculatePath(from, hit.position, NavMesh::AllAreas, path, agent)) continue;
        if (path.status != NavMeshPathStatus::PathComplete || path.corners.size() < 2) continue;
        _path = path.corners;
        _corner = 1;
    }
    if (_path.empty()) {
        // No navigation here: wander straight ahead in a random direction.
        const float a = Random::Range(0.0f, 360.0f) * Mathf::Deg2Rad;
        _path = {from, from + Vector3(std::sin(a), 0, std::cos(a)) * 10.0f};
        _corner = 1;
    }
}

void AutoplayBot::Steer(float dt) {
    Player* p = Player::Instance();
    Transform* body = p->GetTransform();
    const Vector3 pos = body->Position();
    // The hunted keep running: a hunter looks for its prey again every second.
    _chaseTime += dt;
    if (_corner >= _path.size() || (_chaseTime > 1.0f && p->PlayerType() != PlayerType::Human)) PickTarget(pos);
    Vector3 to = _path[_corner] - pos;
    to.y = 0;
    if (glm::length(to) < 0.7f) {
        if (++_corner >= _path.size()) PickTarget(pos);
        _bestDistance = -1.0f;
        _noProgress = 0.0f;
        to = _path[_corner] - pos;
        to.y = 0;
    }
    // Turn toward the next corner, a third of the way per frame, with a little wander.
    const Vector3 fwd = body->Forward();
    const float angle = Vec3::SignedAngle(Vector3(fwd.x, 0, fwd.z), to, Vec3::Up);
    _lookWander += dt;
    const float turn = Mathf::Clamp(angle * 0.33f + std::sin(_lookWander * 0.9f) * 0.4f, -12.0f, 12.0f);
    // Pitch wanders a few degrees about level (the look area's up drag pitches up).
    const float pitchWanted = std::sin(_lookWander * 0.5f) * 6.0f;
    const float pitchStep = Mathf::Clamp((pitchWanted - _pitch) * 0.1f, -2.0f, 2.0f);
    _pitch += pitchStep;
    _look = {PixelsForDegrees(turn, dt, p->CharacterCore()), PixelsForDegrees(pitchStep, dt, p->CharacterCore())};
    const bool facing = std::fabs(angle) < 35.0f;
    const bool run = _phase == Phase::Roam && facing && std::fmod(_lookWander, 7.0f) > 2.0f;
    _stick = {0.0f, facing ? (run ? 1.0f : 0.6f) : 0.25f};

    // Progress is the next corner coming closer. Blocked: jump (the button) over what is in
    // the way; no progress for two seconds: this path is no good, pick another.
    const float distance = glm::length(to);
    if (_bestDistance < 0.0f || distance < _bestDistance - 0.25f) {
        _bestDistance = distance;
        _noProgress = 0.0f;
    } else {
        _noProgress += dt;
    }
    const float moved = glm::length(Vector3(pos.x - _lastPosition.x, 0, pos.z - _lastPosition.z));
    _lastPosition = pos;
    auto* controller = p->GetComponent<CharacterController>();
    const bool blocked = controller && (controller->LastCollisionFlags() & CollisionSides) != 0;
    if (moved < 0.5f * dt && facing) _stuckTime += dt;
    else _stuckTime = std::max(0.0f, _stuckTime - dt);
    _sinceJump += dt;
    if ((blocked || _stuckTime > 0.4f) && _sinceJump > 1.0f && controller && controller->IsGrounded())
        if (GameWindow* hud = BotHud(); hud && hud->JumpButton() && hud->JumpButton()->GetGameObject()->ActiveInHierarchy()) {
            Tap(hud->JumpButton());
            _sinceJump = 0.0f;
            ++_jumps;
        }
    if (_noProgress > 2.0f) {
        _stuckTime = 0.0f;
        ++_replans;
        PickTarget(pos);
    }
}

void AutoplayBot::Think(float dt) {
    _stick = Vector2(0);
    _look = Vector2(0);
    Player* p = Player::Instance();
    Character* c = p ? p->CharacterCore() : nullptr;
    if (p && p->IsDead()) {
        // Mid-fall, a picture of the death (the view tips over and reddens).
        const float before = _deadTime;
        _deadTime += dt;
        if (before < 0.6f && _deadTime >= 0.6f) Snapshot("death-fall");
    } else {
        _deadTime = 0.0f;
    }
    if (!p || !c || p->IsDead() || !p->GetGameObject()->ActiveInHierarchy()) {
        SetFire(false);
        return;
    }
    _phaseTime += dt;
    if (_phase == Phase::Waiting) {
        // The start weapon arrives half a second after the HUD opens.
        if (_phaseTime < 1.0f) return;
        _phase = Phase::Walk;
        _phaseTime = 0.0f;
        _lastPosition = p->GetTransform()->Position();
        PickTarget(_lastPosition);
        Log::Info("Autoplay: walking");
    }
    Weapon* w = c->GetEquippedWeapon();
    switch (_phase) {
        case Phase::Walk:
            Steer(dt);
            if (_phaseTime >= walkSeconds * 0.66f && _phaseTime - dt < walkSeconds * 0.66f) Snapshot("walking");
            if (_phaseTime > walkSeconds) {
                // A side without a fire button (a nextbot) has nothing to aim, fire or reload.
                GameWindow* hud = BotHud();
                const bool armed = hud && hud->FireButton() && hud->FireButton()->GetGameObject()->ActiveInHierarchy();
                _phase = armed ? Phase::Aim : Phase::Roam;
                _phaseTime = 0.0f;
                Log::Info(armed ? "Autoplay: aiming and firing" : "Autoplay: roaming");
            }
            break;
        case Phase::Aim:
            _look = {PixelsForDegrees(std::sin(_phaseTime * 2.0f) * 0.3f, dt, c), PixelsForDegrees(-_pitch * 0.1f, dt, c)};
            _pitch -= _pitch * 0.1f;
            SetAim(true);
            SetFire(_phaseTime > 0.6f && std::fmod(_phaseTime, 0.9f) < 0.5f);
            if (_phaseTime >= aimSeconds * 0.7f && _phaseTime - dt < aimSeconds * 0.7f) Snapshot("aiming");
            if (_phaseTime > aimSeconds) {
                SetFire(false);
                SetAim(false);
                _phase = Phase::Reload;
                _phaseTime = 0.0f;
                _reloadAsked = false;
                Log::Info("Autoplay: reloading");
            }
            break;
        case Phase::Reload:
            _stick = {0.0f, 0.3f};
            if (_phaseTime >= 0.8f && _phaseTime - dt < 0.8f) Snapshot("reloading");
            if (!_reloadAsked) {
                c->OnTryPlayReload(InputPhase::Performed);  // what the reload key does
                _reloadAsked = true;
                Log::Infof("Autoplay: reload {0} on frame {1}", c->IsReloading() ? "started" : "refused", Time::frameCount);
            }
            if (_phaseTime > reloadSeconds) {
                _phase = Phase::Roam;
                _phaseTime = 0.0f;
                Log::Info("Autoplay: roaming");
            }
            break;
        case Phase::Roam:
        default:
            if (FightWaves(dt)) break;
            Steer(dt);
            _nextBurst -= dt;
            if (_nextBurst <= 0.0f && _burstLeft <= 0.0f) {
                _burstLeft = Random::Range(0.3f, 1.2f);
                if (Random::Range(0, 3) == 0) SetAim(true);
            }
            if (_burstLeft > 0.0f) {
                _burstLeft -= dt;
                SetFire(true);
                if (_burstLeft <= 0.0f) {
                    SetFire(false);
                    SetAim(false);
                    _nextBurst = Random::Range(1.5f, 4.0f);
                }
            }
            // Out of rounds for good: tap the HUD's AMMO button.
            if (w && !w->HasAmmunition() && w->GetBulletCountExceptCurrent() == 0 && !c->IsReloading() &&
                c->CurrentWeaponId() > 0)
                if (GameWindow* hud = BotHud(); hud && hud->AddAmmoButtonShown()) Tap(hud->AddAmmoButton());
            // Wings on: a long jump closes on a human still far off.
            if (p->PlayerType() == PlayerType::Nextbot && p->JumpTime > 0.0f && _chaseDistance > 12.0f)
                HoldJump(1.2f);
            // A hunter buys wall vision once, with a sponsor break, after a few seconds of roaming.
            if (!_wallVisionAsked && _phaseTime > 3.0f && p->PlayerType() != PlayerType::Human)
                if (GameWindow* hud = BotHud(); hud && hud->WallVisionButton() &&
                                                hud->WallVisionButton()->GetGameObject()->ActiveInHierarchy()) {
                    Log::Info("Autoplay: buying wall vision");
                    Tap(hud->WallVisionButton());
                    _wallVisionAsked = true;
                }
            break;
    }
}

void AutoplayBot::Snapshot(const char* moment) {
    if (_shotsPrefix.empty()) return;
    if (Platform* platform = Platform::Instance(); platform && platform->IsOpen())
        platform->RequestScreenshot(_shotsPrefix + "-" + moment + ".png");
}

void AutoplayBot::WatchWeaponMoments() {
    // Effects and the steered rocket's camera live at the scene's root.
    auto countDown = [this](int& left, const char* moment, bool seen, int delay) {
        if (left < 0 && seen) left = delay;
        if (left > 0 && --left == 0) Snapshot(moment);
    };
    // Only moments in front of the camera that looks (the player's, or the rocket's).
    Transform* eye = nullptr;
    if (Player* p = Player::Instance(); p && p->MainCamera()) eye = p->MainCamera()->GetTransform();
    bool impact = false, explosion = false, steered = false;
    if (Scene* scene = Scene::Current())
        for (GameObject* o : scene->Roots())
            if (o->Name() == "RocketCamera") {
                steered = true;
                eye = o->GetTransform();
            }
    auto inView = [eye](GameObject* o) {
        if (!eye) return false;
        const Vector3 to = o->GetTransform()->Position() - eye->Position();
        const float d = Vec3::Magnitude(to);
        return d > 1.0f && d < 60.0f && Vec3::Dot(to / d, eye->Forward()) > 0.85f;
    };
    if (Scene* scene = Scene::Current())
        for (GameObject* o : scene->Roots()) {
            impact = impact || (o->Name() == "Impact_Concrete" && inView(o));
            explosion = explosion || (o->Name() == "ExplosionEffect" && inView(o));
        }
    countDown(_impactIn, "impact", impact, 2);
    countDown(_explosionIn, "explosion", explosion, 6);
    countDown(_steeredIn, "steered", steered, 12);
}

void AutoplayBot::HoldJump(float seconds) {
    if (_jumpHeldFor > 0.0f || _jumpDown) return;
    GameWindow* hud = BotHud();
    ui::Button* jump = hud ? hud->JumpButton() : nullptr;
    if (!jump || !jump->GetGameObject()->ActiveInHierarchy()) return;
    const ui::Rect r = jump->GetComponent<ui::RectTransform>()->ScreenRect();
    _jumpAt = r.Min() + r.Size() * 0.5f;
    _jumpHeldFor = seconds;
}

void AutoplayBot::FeedJump(float dt) {
    Player* p = Player::Instance();
    const bool alive = p && !p->IsDead();
    if (_jumpHeldFor > 0.0f && alive && !_jumpDown) {
        Feed(jumpFinger, PointerPhase::Down, _jumpAt, Vector2(0));
        _jumpDown = true;
        ++_jumps;
        return;
    }
    if (!_jumpDown) return;
    _jumpHeldFor -= dt;
    // Lifted when the time is up, the fuel is spent or the player died.
    if (_jumpHeldFor <= 0.0f || !alive || p->JumpTime <= 0.0f) {
        Feed(jumpFinger, PointerPhase::Up, _jumpAt, Vector2(0));
        _jumpDown = false;
        _jumpHeldFor = 0.0f;
    }
}

void AutoplayBot::Tap(ui::Button* button) {
    if (!button || _tapStage != 0 || !button->GetGameObject()->ActiveInHierarchy()) return;
    const ui::Rect r = button->GetComponent<ui::RectTransform>()->ScreenRect();
    _tapAt = r.Min() + r.Size() * 0.5f;
    _tapStage = 1;
}

void AutoplayBot::FeedTap() {
    if (_tapStage == 1) {
        Feed(tapFinger, PointerPhase::Down, _tapAt, Vector2(0));
        _tapStage = 2;
    } else if (_tapStage == 2) {
        Feed(tapFinger, PointerPhase::Up, _tapAt, Vector2(0));
        _tapStage = 0;
    }
}

bool AutoplayBot::SitThroughSponsorBreak() {
    AdManager* ads = AdManager::Instance();
    auto* local = ads ? dynamic_cast<LocalAdProvider*>(ads->Provider()) : nullptr;
    SponsorBreak* card = local ? local->Break() : nullptr;
    if (!card || !card->Showing()) {
        _breakSeen = -1.0f;
        return false;
    }
    if (_breakSeen < 0.0f) {
        _breakSeen = 0.0f;
        Log::Info("Autoplay: watching a sponsor break");
    }
    const float before = _breakSeen;
    _breakSeen += Time::unscaledDeltaTime;
    if (before < 2.0f && _breakSeen >= 2.0f) Snapshot("sponsor-break");
    if (card->CloseButton() && card->CloseButton()->GetGameObject()->ActiveInHierarchy()) Tap(card->CloseButton());
    return true;
}

bool AutoplayBot::WaitToRespawn() {
    Interface* ui = Interface::Instance();
    RespawnWindow* window = ui ? ui->Windows().Respawn.Get() : nullptr;
    if (window && window->RoundEndShown()) {
        _deadFor = -1.0f;
        PlayRoundEnd(*window);
        return true;
    }
    _roundEndFor = -1.0f;
    if (!window || !window->Opened()) {
        _deadFor = -1.0f;
        return false;
    }
    const bool mission = IsMissionMap(CurrentSelection().map);
    if (_deadFor < 0.0f) {
        _deadFor = 0.0f;
        _videoRespawnTries = 0;
        ++_deathsSeen;
        SetFire(false);
        if (mission) Log::Infof("Autoplay: died on frame {0} ({1})", Time::frameCount, window->SurvivedWavesText());
        else Log::Infof("Autoplay: died on frame {0}", Time::frameCount);
    }
    const float deadBefore = _deadFor;
    _deadFor += Time::unscaledDeltaTime;
    if (_deathsSeen == 1 && deadBefore < 1.2f && _deadFor >= 1.2f)
        Snapshot(mission ? "mission-death" : "respawn-window");
    // A moment to read the window, then a button, as a thumb would: every other death
    // the side's video respawn (a gun for a human, a face for a nextbot), else Respawn.
    // A video that does not come falls back to Respawn after two tries.
    if (_deadFor <= 1.5f || _tapStage != 0) return true;
    ui::Button* video = nullptr;
    for (ui::Button* b :
         {window->RespawnWithWeaponButton(), window->RespawnWithSkinButton(), window->ContinueTimerWaveButton()})
        if (b && b->GetGameObject()->ActiveInHierarchy()) video = b;
    if (video && _deathsSeen % 2 == 0 && _videoRespawnTries < 2) {
        if (_videoRespawnTries == 0)
            Log::Infof("Autoplay: respawning by video ({0}, \"{1}\")", video->GetGameObject()->Name(),
                       window->RespawnWithWeaponCaption());
        ++_videoRespawnTries;
        Tap(video);
        _deadFor = 0.5f;
    } else {
        if (mission) Log::Infof("Autoplay: \"{0}\" on frame {1}", window->RespawnCaption(), Time::frameCount);
        Tap(window->RespawnButton());
        // The window closes a frame after the finger lifts: no second tap on what comes next.
        _deadFor = 1.0f;
    }
    return true;
}

void AutoplayBot::PlayRoundEnd(RespawnWindow& window) {
    if (_roundEndFor < 0.0f) {
        _roundEndFor = 0.0f;
        _roundEndTaps = 0;
        ++_roundEndsSeen;
        // A finger pressed on the death window's button just as the round ended lifts off
        // away from it: the same button now stands in the round-end window.
        if (_tapStage == 2) _tapAt = Vector2(2.0f, 2.0f);
        SetFire(false);
        Log::Infof("Autoplay: round over ({0}), {1} gold offered", window.OutcomeText(), window.RewardGold());
    }
    const float before = _roundEndFor;
    _roundEndFor += Time::unscaledDeltaTime;
    if (before < 1.5f && _roundEndFor >= 1.5f && window.RewardPanelShown())
        Snapshot(window.PlayerTeamWins() ? "round-end-win" : "round-end-lose");
    if (_roundEndFor < 2.0f || _tapStage != 0) return;  // a moment to read the window
    if (window.RewardPanelShown()) {
        // Rounds go: double by video, take it plain, triple by video. A video that
        // does not come (or a third try) falls back to NO THANKS.
        const int pick = (_roundEndsSeen - 1) % 3;
        if (_roundEndTaps >= 2 || pick == 1) Tap(window.NoThanksButton());
        else Tap(window.RewardVideoButton(pick == 0 ? 0 : 1));
        ++_roundEndTaps;
        _roundEndFor = 1.0f;
        return;
    }
    // Every other round end the bot plays the next round on the other side.
    const bool human = window.SelectedType() == PlayerType::Human;
    if (_roundEndsSeen % 2 == 0 && _sideSwitchedAt != _roundEndsSeen && window.SidePanelShown()) {
        _sideSwitchedAt = _roundEndsSeen;
        Tap(window.SideButton(human ? 1 : 0));
        _roundEndFor = 1.0f;
        return;
    }
    Tap(window.RespawnButton());
}

void AutoplayBot::ChooseStartWeapon(MenuWindow& menu) {
    // Like a player in the menu: a human takes a rifle into the match when none is chosen.
    // FLATFACE_AUTOPLAY_WEAPON=<pickup kind> (e.g. Weapon_ControlledRocket) picks another one.
    if (menu.SelectedPlayer != PlayerType::Human || menu.SelectedWeapon != LootType::None) return;
    menu.SelectedWeapon = LootType::Weapon_4;
    if (const char* name = std::getenv("FLATFACE_AUTOPLAY_WEAPON"))
        for (int i = 0; i <= int(LootType::Weapon_ControlledRocket); ++i)
            if (EnumName(LootType(i)) == name && WeaponIndexOf(LootType(i)) > 0) menu.SelectedWeapon = LootType(i);
}

void AutoplayBot::PollEvents() {
    if (!_prefixRead) {
        _prefixRead = true;
        if (const char* prefix = std::getenv("FLATFACE_AUTOPLAY_SHOTS")) _shotsPrefix = prefix;
    }
    if (!_weaponChosen) {
        // The menu reads the saved choice when it opens: until the player stands on the map.
        _weaponChosen = Player::Instance() != nullptr;
        if (MenuWindow* menu = BotMenu()) ChooseStartWeapon(*menu);
    }
    if (Time::frameCount < startFrame) return;
    FeedTap();
    if (SitThroughSponsorBreak()) return;
    if (PlayMissionEnd() || PlaySpectating()) return;
    if (WaitToRespawn()) return;
    // Paused (Escape, a lost focus): back to the match, as a player taps Resume.
    if (const Interface* ui = Interface::Instance())
        if (PauseWindow* pause = ui->Windows().Pause.Get(); pause && pause->Opened()) {
            Tap(pause->ResumeButton());
            return;
        }
    GameWindow* hud = BotHud();
    if (!hud || !hud->Opened() || LoadingWindowOpen()) return;
    Think(Time::deltaTime);
    FeedFingers();
    FeedJump(Time::deltaTime);
    if (!_shotsPrefix.empty()) WatchWeaponMoments();
}

// ---- Missions and spectating ----------------------------------------------------------------------------

bool AutoplayBot::FightWaves(float dt) {
    Player* p = Player::Instance();
    Level* level = LevelNow();
    // The titan fights its mission as a human does, with its launcher from its camera high
    // behind its head: distances that matter are its body's, and its own body hides nothing.
    const bool titan = p && p->PlayerType() == PlayerType::SuperTitan;
    const MapType map = CurrentSelection().map;
    const bool mission = IsMissionMap(map);
    if (!p || !level || (p->PlayerType() != PlayerType::Human && !titan) || (titan && !mission) ||
        (!mission && level->CurrentGameType() == GameType::Sandbox))
        return false;
    Character* c = p->CharacterCore();
    Camera* eye = p->MainCamera();
    if (!c || !eye) return false;
    // Empty hands on an ordinary map (back from a death): nothing to fight with. Run from
    // what comes close; otherwise the roam goes for the nearest gun lying about.
    if (!mission && !titan && p->WeaponId() <= 0) {
        if (Flee(*p, *level, HumanMargin, 0, HumanFleeLook)) {
            SetFire(false);
            SetAim(false);
            OnTheRun(*p);
            return true;
        }
        return false;
    }
    // A picture of the wave going on, a moment after its first kill.
    if (_waveShotIn < 0 && level->Waves().WaveKilledEnemies() >= 1) _waveShotIn = 20;
    if (_waveShotIn > 0 && --_waveShotIn == 0) Snapshot("wave");

    const Vector3 from = eye->GetTransform()->Position();
    const Vector3 body = titan ? p->GetTransform()->Position() : from;
    const int sight = titan ? Physics::DefaultRaycastLayers & ~(1 << p->GetGameObject()->Layer())
                            : Physics::DefaultRaycastLayers;
    Nextbot* nearest = nullptr;
    float best = FightRadius;
    for (const Ref<Nextbot>& n : level->Nextbots) {
        Nextbot* bot = n.Get();
        if (!bot || bot->IsDead() || !bot->GetGameObject()->ActiveInHierarchy()) continue;
        const float d = Vec3::Distance(body, bot->GetTransform()->Position());
        if (d >= best) continue;
        // Only one in sight: a wall between them takes the rounds.
        const Vector3 centre = bot->GetTransform()->Position() + Vector3(0, 0.9f * bot->GetTransform()->LocalScale().y, 0);
        RaycastHit hit;
        if (Physics::Linecast(from, centre, hit, sight, QueryTriggerInteraction::Ignore) &&
            hit.collider && FindParticipant(hit.collider->GetGameObject()) != bot &&
            Vec3::Distance(hit.point, centre) > 1.0f * bot->GetTransform()->LocalScale().x)
            continue;
        best = d, nearest = bot;
    }
    if (!nearest && !mission) {
        // None in sight on an ordinary map: roam, but run from one that comes close behind a corner.
        if (Flee(*p, *level, HumanMargin, 0, HumanFleeLook)) {
            SetFire(false);
            SetAim(false);
            OnTheRun(*p);
            return true;
        }
        return false;
    }
    if (!nearest) {
        // None near: walk to the nearest one of the wave (every two seconds a fresh path).
        _huntReplan -= dt;
        if (_huntReplan > 0.0f) return false;
        _huntReplan = 2.0f;
        float far = -1.0f;
        Nextbot* prey = nullptr;
        for (const Ref<Nextbot>& n : level->Nextbots)
            if (Nextbot* bot = n.Get(); bot && !bot->IsDead()) {
                const float d = Vec3::Distance(from, bot->GetTransform()->Position());
                if (far < 0.0f || d < far) far = d, prey = bot;
            }
        NavMeshPath path;
        if (prey && NavMesh::CalculatePath(p->GetTransform()->Position(), prey->GetTransform()->Position(),
                                           NavMesh::AllAreas, path) &&
            path.corners.size() >= 2) {
            _path = path.corners;
            _corner = 1;
            _bestDistance = -1.0f;
            _noProgress = 0.0f;
        }
        return false;
    }
    _huntReplan = 0.0f;
    // Aim at the middle of the body (a toilet grows with its size).
    const Vector3 target = nearest->GetTransform()->Position() + Vector3(0, 0.9f * nearest->GetTransform()->LocalScale().y, 0);
    const Vector3 to = target - from;
    const Vector3 fwd = eye->GetTransform()->Forward();
    const float yaw = Vec3::SignedAngle(Vector3(fwd.x, 0, fwd.z), Vector3(to.x, 0, to.z), Vec3::Up);
    const float pitchNow = std::asin(Mathf::Clamp(fwd.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    const float pitchWanted = std::atan2(to.y, std::max(flat, 0.1f)) * Mathf::Rad2Deg;
    const float turn = Mathf::Clamp(yaw * 0.5f, -25.0f, 25.0f);
    const float pitchStep = Mathf::Clamp((pitchWanted - pitchNow) * 0.3f, -4.0f, 4.0f);
    _pitch += pitchStep;
    _look = {PixelsForDegrees(turn, dt, c), PixelsForDegrees(pitchStep, dt, c)};
    // Keep a distance: back away from one that comes close, close in on a far one.
    _stick = {0.0f, best < 12.0f ? -0.8f : best > 20.0f ? 0.5f : 0.2f};
    // The titan outruns a toilet but not its blow: within a toilet's reach and a few strides
    // it runs, backwards or aside, still facing the nearest one.
    // A human runs from toilets that come this close as it does on an ordinary map, on a mission
    // too: a toilet strikes again and again, and several at once overwhelm a gun that stands.
    const bool fleeing = titan ? Flee(*p, *level, TitanMargin, NavMeshTools::AgentTypeNamed("Giant"), TitanFleeLook)
                               : Flee(*p, *level, HumanMargin, 0, HumanFleeLook);
    if (titan && !fleeing) _stick = {0.0f, best > 25.0f ? 0.5f : 0.0f};
    if (fleeing && !titan && !mission) OnTheRun(*p);
    // Fire while the view is on the body (a near or big one is wide).
    const float halfWidth = std::max(4.0f, std::atan2(0.6f * nearest->GetTransform()->LocalScale().x, best) * Mathf::Rad2Deg);
    const bool onTarget = std::fabs(yaw) < halfWidth && std::fabs(pitchWanted - pitchNow) < halfWidth + 4.0f;
    Weapon* w = c->GetEquippedWeapon();
    // A trigger that fires once per press is pressed again and again.
    _lookWander += dt;
    const bool pressed = (w && w->IsAutomatic()) || std::fmod(_lookWander, 0.2f) < 0.1f;
    // A timed wave ends by its clock: only the ones at hand are worth the rounds (the titan's
    // never run out). A loaded launcher held stops a run: on the run it is pressed only to fire.
    const bool worth = mission ? titan || !level->Waves().CurrentWaveTimed() || best < 8.0f : !fleeing && best < HumanFireRange;
    if (!mission) SetAim(false);
    bool ready = true;
    if (titan && w) {
        // The launcher's rhythm: a press is a rocket once a rocket is in and its fire time
        // since the last one is over, and only then (a held press would stop the run).
        if (w->ShotsCreated() != _titanShots) {
            _titanShots = w->ShotsCreated();
            _titanShotAt = Time::time;
        }
        ready = w->HasAmmunition() && c->CanPlayAnimationFire() &&
                Time::time - _titanShotAt > 60.0f / std::max(w->GetRateOfFire(), 1.0f) + 0.05f;
    }
    SetFire(onTarget && (titan ? ready : pressed) && worth && !c->IsReloading());
    // The titan's launcher fills itself.
    if (w && !titan && !w->HasAmmunition() && !c->IsReloading()) {
        if (w->GetBulletCountExceptCurrent() > 0) c->OnTryPlayReload(InputPhase::Performed);
        else if (GameWindow* hud = BotHud(); hud && hud->AddAmmoButtonShown()) Tap(hud->AddAmmoButton());
    }
    return true;
}

void AutoplayBot::OnTheRun(Player& p) {
    // With fuel the jetpack carries it farther; the first close call of the match buys ARMOR.
    if (p.JumpTime > 0.0f) HoldJump(1.5f);
    if (_armorAsked) return;
    if (GameWindow* hud = BotHud(); hud && hud->ArmorButton() && hud->ArmorButton()->GetGameObject()->ActiveInHierarchy()) {
        Log::Info("Autoplay: buying armour");
        Tap(hud->ArmorButton());
        _armorAsked = true;
    }
}

bool AutoplayBot::Flee(Player& p, Level& level, float margin, int agentType, float look) {
    const Vector3 body = p.GetTransform()->Position();
    // Away from every toilet near enough to strike soon, the nearer the stronger.
    Vector3 away(0);
    for (const Ref<Nextbot>& n : level.Nextbots) {
        const Nextbot* bot = n.Get();
        if (!bot || bot->IsDead() || !bot->GetGameObject()->ActiveInHierarchy()) continue;
        Vector3 off = body - bot->GetTransform()->Position();
        off.y = 0;
        const float d = Vec3::Magnitude(off);
        const float danger = bot->StartFightDistance() + margin;
        if (d < danger && d > 1e-3f) away += off / d * ((danger - d) / danger);
    }
    if (Vec3::SqrMagnitude(away) < 1e-6f) return false;
    away = Vec3::Normalized(away);
    // A way the agent type's mesh leaves open: straight away, else turned a little more each try.
    Vector3 way = away;
    for (float turn : {0.0f, 40.0f, -40.0f, 80.0f, -80.0f, 120.0f, -120.0f}) {
        const Vector3 dir = Quat::Euler(0.0f, turn, 0.0f) * away;
        NavMeshHit hit;
        if (!NavMesh::Raycast(body, body + dir * look, hit, NavMesh::AllAreas, agentType)) {
            way = dir;
            break;
        }
    }
    Vector3 right = p.GetTransform()->Right(), forward = p.GetTransform()->Forward();
    right.y = forward.y = 0.0f;
    const Vector2 stick{Vec3::Dot(way, Vec3::Normalized(right)), Vec3::Dot(way, Vec3::Normalized(forward))};
    _stick = glm::length(stick) > 1e-3f ? glm::normalize(stick) : Vector2(0.0f, -1.0f);
    return true;
}

bool AutoplayBot::PlayMissionEnd() {
    Interface* ui = Interface::Instance();
    CompleteWindow* complete = ui ? ui->Windows().Complete.Get() : nullptr;
    if (complete && complete->Opened()) {
        SetFire(false);
        if (!_completeShot && complete->GetGameObject()->ActiveSelf()) {
            _completeShot = true;
            Log::Infof("Autoplay: mission complete on frame {0}", Time::frameCount);
            Snapshot("mission-complete");
        }
        return true;
    }
    FailWindow* fail = ui ? ui->Windows().Fail.Get() : nullptr;
    if (!fail || !fail->Opened()) {
        _missionEndFor = -1.0f;
        return false;
    }
    if (_missionEndFor < 0.0f) {
        _missionEndFor = 0.0f;
        SetFire(false);
        Log::Infof("Autoplay: mission failed on frame {0} ({1})", Time::frameCount, fail->SurvivedWavesText());
    }
    const float before = _missionEndFor;
    _missionEndFor += Time::unscaledDeltaTime;
    if (before < 1.0f && _missionEndFor >= 1.0f) Snapshot("mission-fail");
    // A moment to read the window, then RESTART, as a thumb would.
    if (_missionEndFor > 2.0f) Tap(fail->RestartButton());
    return true;
}

bool AutoplayBot::PlaySpectating() {
    Interface* ui = Interface::Instance();
    SpectatingWindow* window = ui ? ui->Windows().Spectating.Get() : nullptr;
    if (!window || !window->Opened()) {
        _spectatingFor = -1.0f;
        return false;
    }
    if (_spectatingFor < 0.0f) {
        _spectatingFor = 0.0f;
        SetFire(false);
        Log::Infof("Autoplay: spectating on frame {0}", Time::frameCount);
    }
    const float before = _spectatingFor;
    _spectatingFor += Time::unscaledDeltaTime;
    if (before < 1.0f && _spectatingFor >= 1.0f) Snapshot("spectating");
    if (_spectatingFor < 1.5f) return true;
    // Back into the same round by the video while it is offered; NEW ROUND only once the offer
    // is gone (a new round drops the one under way, which then counts for neither side).
    if (SpectatingWindow::Shown(window->RespawnAdButton())) Tap(window->RespawnAdButton());
    else if (SpectatingWindow::Shown(window->StartNewRoundButton())) Tap(window->StartNewRoundButton());
    return true;
}

}  // namespace game
