/*
 * Plays the local player through a small state machine that Update advances once a frame: Waiting,
 * Walk, Aim, Reload, then Roam, which nothing leaves. Each change of phase resets _phaseTime, so
 * the phase lengths are measured from zero. In Walk and Roam, Steer follows the corners in _path
 * and calls PickTarget for a new route when they run out or the player is stuck. SetFire and
 * SetAim take the wanted state and work out which call the player needs to reach it. Release lets
 * go of the axes and the trigger whenever there is no living, active player to drive.
 */
#include "game/player/AutoplayBot.h"

#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "game/player/Character.h"
#include "game/player/Movement.h"
#include "game/player/Player.h"

namespace game {

using engine::Input;
using engine::Vector3;

namespace {
Player* LocalPlayer() { return Player::Instance(); }
}  // namespace

void AutoplayBot::OnDisable() { Release(); }

void AutoplayBot::Release() {
    Input::SetAxis("Horizontal", 0);
    Input::SetAxis("Vertical", 0);
    Input::SetAxis("Look X", 0);
    Input::SetAxis("Look Y", 0);
    SetFire(false);
}

// Turns a wanted trigger state into press, hold and release calls by comparing it with the last
// one. Calls with true, true, false, false give Start, Doing, Ended and then nothing, so repeating
// false does no harm. Without a player the memory is cleared, and the next press begins with Start
// again.
void AutoplayBot::SetFire(bool down) {
    Player* p = LocalPlayer();
    if (!p) {
        _fireDown = false;
        return;
    }
    if (down && !_fireDown) p->Attack(Player::AttackStatus::Start);
    else if (down) p->Attack(Player::AttackStatus::Doing);
    else if (_fireDown) p->Attack(Player::AttackStatus::Ended);
    _fireDown = down;
}

void AutoplayBot::SetAim(bool on) {
    Player* p = LocalPlayer();
    Character* c = p ? p->CharacterCore() : nullptr;
    // DoAim flips the state, so it is called only when the character's own flag differs from the
    // wanted one. The Aim phase asks for true every frame; without this test the aim would flicker
    // on and off.
    if (c && c->HoldingButtonAim != on) p->DoAim();  // the HUD aim button toggles
    _aimOn = on;
}

// Leaves _path with at least two points and _corner at 1, whatever happens. Steer indexes
// _path[_corner] straight after the call and depends on this.
void AutoplayBot::PickTarget(const Vector3& from) {
    _path.clear();
    _corner = 0;
    for (int attempt = 0; attempt < 8 && _path.empty(); ++attempt) {
        const engine::Vector2 r = engine::Random::InsideUnitCircle() * 25.0f;
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(from + Vector3(r.x, 0, r.y), hit, 4.0f, engine::NavMesh::AllAreas)) continue;
        engine::NavMeshPath path;
        if (!engine::NavMesh::CalculatePath(from, hit.position, engine::NavMesh::AllAreas, path)) continue;
        // A partial path would lead the bot to a dead end, so only complete ones count. Corner 0
        // is the starting point, hence the need for a second corner to walk to.
        if (path.status != engine::NavMeshPathStatus::PathComplete || path.corners.size() < 2) continue;
        _path = path.corners;
        _corner = 1;
    }
    if (_path.empty()) {
        // No navigation here: wander straight ahead in a random direction.
        const float a = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
        _path = {from, from + Vector3(std::sin(a), 0, std::cos(a)) * 10.0f};
        _corner = 1;
    }
}

void AutoplayBot::Steer(float dt) {
    Player* p = LocalPlayer();
    engine::Transform* body = p->GetTransform();
    const Vector3 pos = body->Position();
    // Also covers the empty path, where 0 >= 0 holds.
    if (_corner >= _path.size()) PickTarget(pos);
    Vector3 to = _path[_corner] - pos;
    to.y = 0;
    // Distance is measured on the ground plane, so a corner above or below the body still counts
    // as reached.
    if (glm::length(to) < 0.7f) {
        if (++_corner >= _path.size()) PickTarget(pos);
        to = _path[_corner] - pos;
        to.y = 0;
    }
    // Turn toward the next corner through the look axis (degrees per frame = axis × 20 × dt × sensitivities).
    const Vector3 fwd = body->Forward();
    const float angle = engine::Vec3::SignedAngle(Vector3(fwd.x, 0, fwd.z), to, engine::Vec3::Up);
    _lookWander += dt;
    const float wander = std::sin(_lookWander * 0.9f) * 6.0f;
    // The turn is proportional to the error: 40 degrees off gives an axis of about 20, and the
    // clamp takes over beyond roughly 120 degrees. The wander term keeps the view swaying even on
    // a straight line.
    Input::SetAxis("Look X", engine::Mathf::Clamp((angle + wander) * 0.5f, -60.0f, 60.0f));
    Input::SetAxis("Look Y", std::sin(_lookWander * 0.6f) * 2.0f);
    const bool facing = std::fabs(angle) < 35.0f;
    const bool run = _phase == Phase::Roam && facing && engine::Random::Range(0, 4) != 0;
    Input::SetAxis("Horizontal", 0.0f);
    // Character runs from a stick length of 0.9, so 1.0 runs and 0.6 walks. While turned away the
    // bot only creeps, which keeps it from circling wide around the corner.
    Input::SetAxis("Vertical", facing ? (run ? 1.0f : 0.6f) : 0.2f);

    // Stuck against something: jump over it, and give up on the point after a while.
    const float moved = glm::length(Vector3(pos.x - _lastPosition.x, 0, pos.z - _lastPosition.z));
    _lastPosition = pos;
    auto* controller = p->GetComponent<engine::CharacterController>();
    const bool blocked = controller && (controller->LastCollisionFlags() & engine::CollisionSides) != 0;
    // Slower than half a unit per second counts as stuck, for example under 0.01 in a frame of
    // 0.02 s. Time spent turning or moving drains the counter instead of clearing it at once.
    if (moved < 0.5f * dt && facing) _stuckTime += dt;
    else _stuckTime = std::max(0.0f, _stuckTime - dt);
    if ((blocked || _stuckTime > 0.4f) && _jumpFrames == 0 && controller && controller->IsGrounded()) {
        p->Jump(true);
        // Update counts this down at the start of the following frames, so the jump button is let
        // go two frames later.
        _jumpFrames = 2;
    }
    if (_stuckTime > 3.0f) {
        _stuckTime = 0.0f;
        PickTarget(pos);
    }
}

void AutoplayBot::Update() {
    const float dt = engine::Time::deltaTime;
    Player* p = LocalPlayer();
    Character* c = p ? p->CharacterCore() : nullptr;
    if (!p || !c || p->IsDead() || !p->GetGameObject()->ActiveInHierarchy()) {
        Release();
        return;
    }
    if (_jumpFrames > 0 && --_jumpFrames == 0) p->Jump(false);  // the jump button is released
    if (_phase == Phase::Waiting) {
        // The start weapon arrives half a second after the HUD opens.
        _phaseTime += dt;
        if (_phaseTime < 1.0f) return;
        _phase = Phase::Walk;
        _phaseTime = 0.0f;
        _lastPosition = p->GetTransform()->Position();
        PickTarget(_lastPosition);
        engine::Log::Info("Autoplay: walking");
    }
    _phaseTime += dt;
    Weapon* w = c->GetEquippedWeapon();

    switch (_phase) {
        case Phase::Walk:
            Steer(dt);
            if (_phaseTime > walkSeconds) {
                _phase = Phase::Aim;
                _phaseTime = 0.0f;
                engine::Log::Info("Autoplay: aiming and firing");
            }
            break;
        case Phase::Aim:
            Input::SetAxis("Horizontal", 0);
            Input::SetAxis("Vertical", 0);
            Input::SetAxis("Look X", std::sin(_phaseTime * 2.0f) * 3.0f);
            Input::SetAxis("Look Y", 0);
            SetAim(true);
            // The first shots wait for the aim to settle. With the default 2.5 s the trigger is
            // held from 0.9 to 1.4 and from 1.8 to 2.3, since 0.6 to 0.9 falls in the pause of the
            // cycle.
            SetFire(_phaseTime > 0.6f && std::fmod(_phaseTime, 0.9f) < 0.5f);
            if (_phaseTime > aimSeconds) {
                // The next phase calls neither SetFire nor SetAim, so both must be released before
                // leaving.
                SetFire(false);
                SetAim(false);
                _phase = Phase::Reload;
                _phaseTime = 0.0f;
                _reloadAsked = false;
                engine::Log::Info("Autoplay: reloading");
            }
            break;
        case Phase::Reload:
            Input::SetAxis("Vertical", 0.3f);
            Input::SetAxis("Look X", 0);
            if (!_reloadAsked) {
                c->OnTryPlayReload(InputPhase::Performed);  // what the reload key does
                _reloadAsked = true;
            }
            if (_phaseTime > reloadSeconds) {
                _phase = Phase::Roam;
                _phaseTime = 0.0f;
                engine::Log::Info("Autoplay: roaming");
            }
            break;
        case Phase::Roam:
        default: {
            Steer(dt);
            _nextBurst -= dt;
            // Both timers must have run out: _nextBurst keeps falling during a burst and is set
            // again only when the burst ends. A burst of 0.3 to 1.2 s is thus followed by a pause
            // of 1.5 to 4 s.
            if (_nextBurst <= 0.0f && _burstLeft <= 0.0f) {
                _burstLeft = engine::Random::Range(0.3f, 1.2f);
                if (engine::Random::Range(0, 3) == 0) SetAim(true);
            }
            if (_burstLeft > 0.0f) {
                _burstLeft -= dt;
                SetFire(true);
                if (_burstLeft <= 0.0f) {
                    SetFire(false);
                    SetAim(false);
                    _nextBurst = engine::Random::Range(1.5f, 4.0f);
                }
            }
            // Out of rounds for good: take the add-ammo reward like the HUD button.
            if (w && !w->HasAmmunition() && w->GetBulletCountExceptCurrent() == 0 && !c->IsReloading() &&
                c->CurrentWeaponId() > 0)
                p->AddMagazine();
            break;
        }
    }
}

}  // namespace game
