#include "game/agents/Human.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/resources/Resources.h"
#include "game/agents/AgentsHost.h"
#include "game/agents/HumanPose.h"
#include "game/agents/SimpleWeapon.h"
#include "game/data/Configuration.h"
#include "game/data/Saves.h"
#include "game/player/PlayerUi.h"
#include "game/tools/NavMeshTools.h"
#include "game/data/Counters.h"

namespace game {

using namespace engine;

namespace {

/// Walkable surfaces of the maps: plain floor and the floor where pickups may lie.
int WalkableMask() { return (1 << NavMesh::WalkableArea) | (1 << NavMesh::LootArea); }

constexpr const char* DeathEffect = "Prefabs/Effects/NextbotDeathEffect";

/// Navigation agent type of humans on every map (the first baked type).
constexpr int HumanAgentType = 0;

Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v;
}

}  // namespace

// ---- Set-up ------------------------------------------------------------------------------------

void Human::SetTemplateData(const TemplateData& data) {
    _jetpackObject = data.jetpackObject;
    _nicknameLabel = data.nicknameLabel;
}

void Human::OnCreate() {
    _aiPath.ClearCorners();
    _myController = GetComponent<CharacterController>();
    _myAnimator = GetComponentInChildren<Animator>(true);
    _weapons.clear();
    for (SimpleWeapon* w : GetComponentsInChildren<SimpleWeapon>(true)) _weapons.emplace_back(w);
    _myAudioSource = GetComponent<AudioSource>();
    if (!_nicknameLabel) _nicknameLabel = GetComponentInChildren<ui::WorldText>(true);

    _bodyParts.clear();
    // Parts are searched under the animator only, so a Rigidbody elsewhere on the human stays out
    // of the ragdoll. Each is kept with its collider, which may be null.
    if (Animator* animator = _myAnimator.Get())
        for (Rigidbody* body : animator->GetComponentsInChildren<Rigidbody>(true))
            _bodyParts.emplace_back(body, body->GetComponent<Collider>());

    _jetpackFlame.clear();
    if (GameObject* jetpack = _jetpackObject.Get())
        for (ParticleSystem* p : jetpack->GetComponentsInChildren<ParticleSystem>(true)) _jetpackFlame.emplace_back(p);
    _health = 100.0f;
    _playerType = game::PlayerType::Human;
}

void Human::OnFirstFrame() {
    // The skin names a body colouring; the body model of the same number carries it.
    const Configuration& config = Configuration::Data();
    const ResourcePath skin = config.HumanSkins().empty() ? ResourcePath() : config.GetRandomHumanSkin();
    // Takes the digits at the end of the skin name: "Skin_12" leaves "12" and selects
    // "Models/Humans/Human_12". A name without trailing digits, or made of digits alone, changes
    // nothing.
    const size_t digits = skin.find_last_not_of("0123456789");
    if (!skin.empty() && digits != std::string::npos && digits + 1 < skin.size())
        Dress("Models/Humans/Human_" + skin.substr(digits + 1));
    StartMoving();
    if (ui::WorldText* label = _nicknameLabel.Get()) label->GetGameObject()->SetActive(true);
}

void Human::Dress(const std::string& modelName) {
    HumanPose* pose = GetComponentInChildren<HumanPose>(true);
    if (!pose) return;
    for (int i = 0; i < HumanPose::PartCount; ++i) {
        Transform* part = pose->Part(HumanPose::PartId(i));
        MeshRenderer* renderer = part ? part->GetGameObject()->GetComponent<MeshRenderer>() : nullptr;
        if (!renderer) continue;
        if (MeshPtr mesh = HumanPartMesh(modelName, HumanPose::PartId(i))) renderer->mesh = mesh;
    }
}

// The controller is off while the position jumps and comes back on only if it was on before, so
// moving a dead human does not revive its controller.
void Human::ForceMoveToPoint(const Vector3& point) {
    CharacterController* controller = _myController.Get();
    const bool wasEnabled = controller && controller->Enabled();
    if (wasEnabled) controller->SetEnabled(false);
    GetTransform()->SetPosition(point);
    if (wasEnabled) controller->SetEnabled(true);
}

void Human::SetNikname(const std::string& name, const Color& color) {
    ui::WorldText* label = _nicknameLabel.Get();
    if (!label) label = GetComponentInChildren<ui::WorldText>(true);
    if (!label) return;
    label->SetText(name);
    if (ui::Text* text = label->Label()) text->color = color;
}

std::string Human::Nikname() const {
    ui::WorldText* label = _nicknameLabel.Get();
    if (!label || !label->Label()) return {};
    return label->Label()->GetText();
}

void Human::StartMoving() {
    _jumpTime = 0.0f;
    _jumpActive = false;
    if (CharacterController* c = _myController.Get()) c->SetEnabled(true);
    _shooting = false;
    _runFromNextbot = false;
    _needChangePoint = false;
    _sidestep = false;
    _failedChoices = 0;
    _targetNextbot.Reset();
    if (ui::WorldText* label = _nicknameLabel.Get()) label->GetGameObject()->SetActive(true);
    if (GameObject* jetpack = _jetpackObject.Get()) jetpack->SetActive(false);
    TryToShowOutline(agents_host::LocalPlayerSide());
    ActiveBodyPhysics(false);
    DisableWeaponAnimations();
    StartRoutine(SearchEnemies());
    StartRoutine(ShootingRoutine());
    StartRoutine(MoveBetweenPoints());
    StartRoutine(MoveSpeedRandomize());
    StartRoutine(Jumping());
}

// ---- Every frame -------------------------------------------------------------------------------

void Human::OnEveryFrame() {
    const float dt = Time::deltaTime;
    Transform* t = GetTransform();
    if (!_shooting) {
        const Vector3 towards = Flat(_lookTarget - t->Position());
        if (Vec3::SqrMagnitude(towards) > 1e-6f)
            t->SetRotation(Quat::Slerp(t->Rotation(), Quat::LookRotation(towards), std::min(1.0f, 20.0f * dt)));
    }
    CharacterController* controller = _myController.Get();
    // Grounded, the fall is left to this frame's walk, which makes it in the same move (one
    // pass of sweeps instead of two); a frame without a walk needs none.
    _fallPending = controller && controller->IsActiveAndEnabled() && controller->IsGrounded();
    if (controller && controller->IsActiveAndEnabled() && !controller->IsGrounded())
        controller->Move(Physics::Gravity() * 0.5f * dt);
    // The walk's level moves that follow in this frame clear the controller's own flag.
    _onGround = controller && controller->IsActiveAndEnabled() && controller->IsGrounded();

    _animatorTargetMoveSpeed =
        _jumpActive ? 0.0f : Mathf::Clamp01(_moveSpeed / std::max(0.01f, Configuration::Data().HumanRunSpeed(CurrentSelection().map)));
    if (agents_host::GameStatus() == StatusOfGame::RoundEnd) _animatorTargetMoveSpeed = 0.0f;
    const float step = dt;
    if (_animatorCurrentMoveSpeed < _animatorTargetMoveSpeed)
        _animatorCurrentMoveSpeed = std::min(_animatorTargetMoveSpeed, _animatorCurrentMoveSpeed + step);
    else
        _animatorCurrentMoveSpeed = std::max(_animatorTargetMoveSpeed, _animatorCurrentMoveSpeed - step);
    if (Animator* animator = _myAnimator.Get()) animator->SetFloat("MoveSpeed", _animatorCurrentMoveSpeed);
    // The nickname label turns to the camera by itself (WorldText).
}

// ---- Targets -----------------------------------------------------------------------------------

IPlayer* Human::TargetNextbot() const {
    IPlayer* target = dynamic_cast<IPlayer*>(_targetNextbot.Get());
    return target;
}

// Held as a Component so that the reference empties when the object goes; TargetNextbot casts it
// back. Passing null clears the target.
void Human::SetTarget(IPlayer* target) { _targetNextbot = dynamic_cast<Component*>(target); }

float Human::DistanceTo(IPlayer* other) const {
    // Infinity makes a missing participant lose the nearest test and count as beyond any radius.
    if (!other || !other->RootObject()) return INFINITY;
    return Vec3::Distance(GetTransform()->Position(), other->RootObject()->Position());
}

float Human::SearchRadius() { return Configuration::Data().HumanSearchRadius(CurrentSelection().map); }

Routine Human::SearchEnemies() {
    while (true) {
        IPlayer* nearest = nullptr;
        float nearestDistance = INFINITY;
        const Vector3 here = GetTransform()->Position();
        for (Collider* c : Physics::OverlapSphere(here, SearchRadius(), SearchLayerMask)) {
            if (!c || c->GetGameObject()->Tag() != "Nextbot") continue;
            IPlayer* found = FindParticipant(c->GetGameObject());
            if (!found || found->IsDead()) continue;
            const float d = DistanceTo(found);
            if (d < nearestDistance) {
                nearest = found;
                nearestDistance = d;
            }
        }
        SetTarget(nearest);
        co_await Seconds(SearchPeriod);
    }
}

Routine Human::MoveSpeedRandomize() {
    while (true) {
        if (_targetNextbot) co_await Until([this] { return !_targetNextbot; });
        const Configuration& config = Configuration::Data();
        _moveSpeed = Random::Range(config.HumanDefaultSpeed(), config.HumanRunSpeed(CurrentSelection().map));
        co_await Seconds(Random::Range(3.0f, 6.0f));
    }
}

// ---- Walking -----------------------------------------------------------------------------------

bool Human::RecalculatePath(const Vector3& point) {
    const Vector3 here = GetTransform()->Position();
    _aiPath.ClearCorners();
    NavMeshHit start;
    // The start is sampled at the destination's height, not the human's. On a map with floors the
    // path can therefore begin on another floor, which ChooseDestination detects from the first
    // corner. A failed sample leaves the corners empty.
    if (!NavMesh::SamplePosition({here.x, point.y, here.z}, start, 100.0f, WalkableMask(), HumanAgentType))
        return false;
    return NavMesh::CalculatePath(start.position, point, WalkableMask(), _aiPath, HumanAgentType);
}

bool Human::MoveToPoint(const Vector3& target) {
    if (agents_host::GameStatus() == StatusOfGame::RoundEnd) return false;
    _lookTarget = target;
    const Vector3 direction = Vec3::Normalized(Flat(target - GetTransform()->Position()));
    if (CharacterController* c = _myController.Get(); c && c->IsActiveAndEnabled()) {
        const Vector3 step = direction * _moveSpeed * Time::deltaTime;
        const Vector3 before = GetTransform()->Position();
        const bool fall = _fallPending && !_jumpActive;
        _fallPending = false;
        c->Move(fall ? step + Physics::Gravity() * 0.5f * Time::deltaTime : step);
        // Held at the lip of a low ledge the path climbs (a slab edge the capsule's round foot
        // cannot mount in small steps): lift over it; the fall puts the body down on top.
        // Only from the ground: in the air (a jetpack's fall over a stairwell or a floor's
        // hole) the lift would hold the body up at the corner's height for good.
        // The ledge may also lie between two corners at one height (a porch deck the path
        // crosses): the top of what stands just ahead tells its height.
        const bool held = Vec3::Magnitude(Flat(GetTransform()->Position() - before)) < 0.5f * Vec3::Magnitude(step);
        float rise = target.y - before.y;
        if (_onGround && held && !(rise > 0.05f && rise < MaxLedge)) {
            RaycastHit top;
            const Vector3 probe = before + direction * 0.6f + Vector3(0, MaxLedge + 0.05f, 0);
            if (Physics::Raycast(probe, Vec3::Down, top, MaxLedge + 0.05f, 1 << 0)) rise = top.point.y - before.y;
        }
        if (_onGround && held && rise > 0.05f && rise < MaxLedge) {
            c->Move(Vector3(0, rise + 0.1f, 0));
            c->Move(step);
        }
    }
    // Arrival is judged across the ground: a corner of the navigation mesh floats up to a few
    // tenths of a metre over the floor the body stands on, and might never come within 0.3 m.
    const Vector3 offset = target - GetTransform()->Position();
    return Vec3::Magnitude(Flat(offset)) < 0.3f && std::fabs(offset.y) < 1.0f;
}

bool Human::ChooseDestination() {
    const Configuration& config = Configuration::Data();
    AgentsHost* host = AgentsHost::Current();
    _destination = host ? host->AgentsRandomMapPoint(false) : GetTransform()->Position();
    IPlayer* target = TargetNextbot();
    if (_runFromNextbot && (!target || DistanceTo(target) > CalmRadius)) {
        _runFromNextbot = false;
        _targetNextbot.Reset();
        target = nullptr;
    }
    if (target) {
        const Vector3 here = GetTransform()->Position();
        const Vector3 away = Vec3::Normalized(here - target->RootObject()->Position());
        _destination = NavMeshTools::RandomPoint(here + away * FleeDistance, FleeSpread, "Loot");
        _moveSpeed = config.HumanRunSpeed(CurrentSelection().map);
    } else {
        _moveSpeed = config.HumanDefaultSpeed();
    }
    const float feet = GetTransform()->Position().y;
    auto usable = [&] { return !_aiPath.corners.empty() && std::fabs(_aiPath.corners[0].y - feet) <= 1.0f; };
    if (RecalculatePath(_destination) && usable()) return true;
    // The path begins under or over the human (its ground lies at the destination's height
    // on another floor): from where it stands instead. Without this a human on a landing
    // or a floor no destination shares never finds a path it can walk.
    if (!agents_host::ExperimentalHumanMoves()) return false;
    const Vector3 here = GetTransform()->Position();
    NavMeshHit start;
    _aiPath.ClearCorners();
    return NavMesh::SamplePosition(here, start, 2.0f, WalkableMask(), HumanAgentType) &&
           NavMesh::CalculatePath(start.position, _destination, WalkableMask(), _aiPath, HumanAgentType) && usable();
}

bool Human::WayOffStranding(Vector3& point) const {
    const Vector3 here = GetTransform()->Position();
    NavMeshHit onMesh;
    if (NavMesh::SamplePosition(here, onMesh, 1.0f, WalkableMask(), HumanAgentType)) return false;
    // Rings outwards: the first place whose ground (looked for from just over the feet, so a
    // floor overhead does not count) carries walkable mesh.
    constexpr int Directions = 16;
    const float offset = Random::Range(0.0f, 1.0f);
    for (float d = 2.0f; d <= StrandedSearch; d += 2.0f)
        for (int k = 0; k < Directions; ++k) {
            const float a = (float(k) + offset) * 2.0f * Mathf::PI / float(Directions);
            const Vector3 probe = here + Vector3(std::sin(a) * d, 0.5f, std::cos(a) * d);
            RaycastHit ground;
            if (!Physics::Raycast(probe, Vec3::Down, ground, 60.0f, 1 << 0)) continue;
            NavMeshHit walkable;
            if (NavMesh::SamplePosition(ground.point, walkable, 0.6f, WalkableMask(), HumanAgentType)) {
                point = Vector3(probe.x, here.y, probe.z);
                return true;
            }
        }
    return false;
}

// Measures from an anchor, not from frame to frame, so trembling on the spot still counts as
// blocked. Moving BlockedDistance from the anchor, jumping, shooting or a game that is not running
// sets a new anchor and restarts the clock.
bool Human::Blocked() {
    const Vector3 here = GetTransform()->Position();
    if (_jumpActive || _shooting || agents_host::GameStatus() != StatusOfGame::Game ||
        Vec3::Distance(here, _progressAnchor) >= BlockedDistance) {
        _progressAnchor = here;
        _progressSince = Time::time;
        return false;
    }
    return Time::time - _progressSince >= BlockedSeconds;
}

Routine Human::MoveBetweenPoints() {
    _runFromNextbot = false;
    if (agents_host::GameStatus() != StatusOfGame::Game)
        co_await Until([] { return agents_host::GameStatus() == StatusOfGame::Game; });
    while (true) {
        if (IsDead()) co_await While([this] { return IsDead(); });
        // Held up by something the navigation mesh does not know (a body in the way): step aside
        // for a moment, across the way it was going, before choosing again.
        if (_sidestep) {
            _sidestep = false;
            const Vector3 ahead = Vec3::Normalized(Flat(_lookTarget - GetTransform()->Position()));
            Vector3 aside = Vec3::Cross(Vec3::Up, Vec3::SqrMagnitude(ahead) > 0.5f ? ahead : Vec3::Forward);
            if (Random::Range(0, 2) == 0) aside = -aside;
            // Not into a wall alongside (a walker held up along a house front stepped into it
            // time after time): the other way when this one is shut.
            const Vector3 chest = GetTransform()->Position() + Vector3(0, 1.0f, 0);
            if (Physics::Raycast(chest, aside, 1.2f, 1 << 0) && !Physics::Raycast(chest, -aside, 1.2f, 1 << 0))
                aside = -aside;
            for (float t = 0.0f; t < SidestepSeconds && !IsDead() && !_jumpActive; t += Time::deltaTime) {
                if (CharacterController* c = _myController.Get(); c && c->IsActiveAndEnabled())
                    c->Move((aside - ahead * 0.5f) * _moveSpeed * Time::deltaTime);
                _lookTarget = GetTransform()->Position() + aside;
                co_await NextFrame();
            }
        }
        // One attempt, or on maps with floors one a frame until a path starts on our floor. A
        // human that finds none for a while (it stands where no path of its floor begins) takes
        // whatever path it found rather than stand there for good.
        int attempts = 1;
        for (; !ChooseDestination() && agents_host::ExperimentalHumanMoves(); ++attempts) {
            if (attempts >= MaxFloorAttempts && !_aiPath.corners.empty()) break;
            if (attempts >= StrandedAttempts) break;
            co_await NextFrame();
        }
        // No path at all, time after time: the human stands off the walkable ground (a jetpack
        // flight left it on a roof). It walks straight off towards the nearest walkable ground
        // around it and drops down there.
        if (_aiPath.corners.empty() && (_failedChoices += attempts) >= StrandedAttempts) {
            _failedChoices = 0;
            Vector3 way;
            if (_onGround && WayOffStranding(way)) {
                for (float t = 0.0f; t < StrandedSearch / std::max(1.0f, _moveSpeed) + 1.0f && !IsDead() && !_jumpActive;
                     t += Time::deltaTime) {
                    if (MoveToPoint(way)) break;
                    co_await NextFrame();
                    if (_onGround && GetTransform()->Position().y < way.y - 1.0f) break;  // down
                }
            }
        } else if (!_aiPath.corners.empty()) {
            _failedChoices = 0;
        }
        _needChangePoint = false;
        _progressAnchor = GetTransform()->Position();
        _progressSince = Time::time;

        // A destination without a path is dropped; the next one is chosen on the next frame.
        if (_aiPath.corners.empty()) {
            co_await NextFrame();
            continue;
        }
        while (true) {
            const Vector3 here = GetTransform()->Position();
            if (Vec3::Distance(here, _destination) <= 1.0f || _needChangePoint || _aiPath.corners.empty()) break;
            const std::vector<Vector3> corners = _aiPath.corners;
            // A path of one corner has nothing to walk: choose again.
            if (corners.size() < 2) _needChangePoint = true;
            for (size_t i = 1; i < corners.size() && !_needChangePoint; ++i) {
                while (true) {
                    IPlayer* target = TargetNextbot();
                    if (target && !_runFromNextbot) {
                        _runFromNextbot = true;
                        _needChangePoint = true;
                    } else if (target && _runFromNextbot && DistanceTo(target) > SearchRadius()) {
                        _runFromNextbot = false;
                        _targetNextbot.Reset();
                        _needChangePoint = true;
                    }
                    if (_jumpActive) {
                        // The jetpack carries the human straight over whatever lies on the way; the
                        // path is worked out again from where it lands.
                        MoveToPoint(corners.back());
                        if (!_needChangePoint) {
                            co_await NextFrame();
                            if (!_jumpActive) _needChangePoint = true;
                            continue;
                        }
                    } else if (MoveToPoint(corners[i])) {
                        break;
                    }
                    if (_needChangePoint) break;
                    co_await NextFrame();
                    if (Blocked()) {
                        _needChangePoint = true;
                        _sidestep = true;
                    }
                }
            }
            // The path is walked out but ends short of the destination (a partial path):
            // walking it again would not get any nearer.
            if (!_needChangePoint && !corners.empty() &&
                Vec3::Distance(GetTransform()->Position(), corners.back()) < 1.0f)
                _needChangePoint = true;
            co_await NextFrame();
        }
        // One destination a frame at most: one reached at once (a fallback point under the
        // human's feet) must not spin this loop within the frame.
        co_await NextFrame();
    }
}

// ---- Jetpack -----------------------------------------------------------------------------------

Routine Human::Jumping() {
    while (true) {
        // True while there is no flight to make: the human is dead, no jetpack time is left, or
        // the round is over.
        auto grounded = [this] {
            return IsDead() || _jumpTime <= 0.0f || agents_host::GameStatus() == StatusOfGame::RoundEnd;
        };
        if (grounded()) co_await While(grounded);
        co_await Seconds(Random::Range(5.0f, 10.0f));
        const float burnTime = Random::Range(4.0f, 8.0f);
        float burnt = 0.0f;
        for (const auto& flame : _jetpackFlame)
            if (ParticleSystem* p = flame.Get()) p->Play();
        // Jetpack time is a store shared between hops: 10 s of it and a burn of 6 s leave 4 s for
        // the next hop, which ends early if its burn is longer.
        while (burnt < burnTime && _jumpTime > 0.0f && !IsDead() &&
               agents_host::GameStatus() != StatusOfGame::RoundEnd) {
            _jumpActive = true;
            if (Animator* animator = _myAnimator.Get()) animator->SetTrigger("JumpStart");
            const float dt = Time::deltaTime;
            _jumpTime -= dt;
            burnt += dt;
            if (CharacterController* c = _myController.Get(); c && c->IsActiveAndEnabled())
                c->Move(Vector3(0, JetpackLift * dt, 0));
            co_await NextFrame();
        }
        for (const auto& flame : _jetpackFlame)
            if (ParticleSystem* p = flame.Get()) p->Stop();
        if (_jumpTime <= 0.0f)
            if (GameObject* jetpack = _jetpackObject.Get()) jetpack->SetActive(false);
        // Waits for _onGround, which OnEveryFrame samples after its fall step; a controller that
        // is gone or off ends the wait too.
        co_await Until([this] {
            CharacterController* c = _myController.Get();
            return !c || !c->IsActiveAndEnabled() || _onGround;
        });
        if (Animator* animator = _myAnimator.Get()) {
            // JumpStart was set on each frame of the flight, so one may still be pending and would
            // restart the jump animation after landing.
            animator->ResetTrigger("JumpStart");
            animator->SetTrigger("JumpEnd");
        }
        co_await Seconds(0.3f);
        // Cleared last: this is what makes MoveBetweenPoints plan afresh from the landing spot.
        _jumpActive = false;
    }
}

// ---- Shooting ----------------------------------------------------------------------------------

Routine Human::ShootingRoutine() {
    const Configuration& config = Configuration::Data();
    while (true) {
        if (!_currentWeapon) co_await Until([this] { return bool(_currentWeapon); });
        SimpleWeapon* weapon = _currentWeapon.Get();
        if (!weapon || weapon->BulletsCount() <= 0) {
            HideWeapon();
            continue;
        }
        auto ready = [this] { return _targetNextbot && agents_host::GameStatus() != StatusOfGame::RoundEnd; };
        if (!ready()) co_await Until(ready);

        _shooting = true;
        _moveSpeed = config.HumanDefaultSpeed();
        if (Animator* animator = _myAnimator.Get()) animator->SetTrigger("Aim");
        bool clear = false;
        while (true) {
            IPlayer* target = TargetNextbot();
            weapon = _currentWeapon.Get();
            if (!target || !weapon) break;
            const Vector3 towards = Flat(target->RootObject()->Position() - GetTransform()->Position());
            if (Vec3::SqrMagnitude(towards) > 1e-6f) GetTransform()->SetRotation(Quat::LookRotation(towards));
            if (weapon->CanShoot(target->RootObject(), 1.0f)) {
                clear = true;
                break;
            }
            co_await NextFrame();
        }
        // A target lost while aiming: the human goes back to looking where it walks.
        if (!clear) {
            _shooting = false;
            continue;
        }
        co_await Seconds(0.8f);
        if (!_targetNextbot) {
            _shooting = false;
            continue;
        }
        if (Animator* animator = _myAnimator.Get()) {
            animator->ResetTrigger("Aim");
            animator->SetTrigger("Fire");
        }
        co_await Seconds(0.3f);
        IPlayer* target = TargetNextbot();
        weapon = _currentWeapon.Get();
        if (!target || !weapon) {
            _shooting = false;
            continue;
        }
        weapon->Fire(target->RootObject()->Position(), 1.0f);
        _shooting = false;
        _moveSpeed = config.HumanRunSpeed(CurrentSelection().map);
        co_await Seconds(Random::Range(weapon->ShootDelay().From, weapon->ShootDelay().To));
    }
}

// ---- Weapons and pickups -----------------------------------------------------------------------

std::vector<SimpleWeapon*> Human::Weapons() const {
    std::vector<SimpleWeapon*> out;
    for (const auto& w : _weapons) out.push_back(w.Get());
    return out;
}

void Human::PickUpLoot(LootType type) {
    const Configuration& config = Configuration::Data();
    if (SimpleWeapon* held = _currentWeapon.Get(); held && held->WeaponType() == type) {
        held->AddBullets(config.WeaponBulletsCount());
        return;
    }
    switch (type) {
        case LootType::Jump:
            // Set, not added: a second jetpack refills the time and does not stack.
            _jumpTime = config.JumpTime();
            if (GameObject* jetpack = _jetpackObject.Get()) jetpack->SetActive(true);
            break;
        case LootType::Weapon_1:
        case LootType::Weapon_2:
        case LootType::Weapon_3:
        case LootType::Weapon_4:
            EnableWeaponAnimations(type);
            // The type's value less one is the index into _weapons, so value 3 shows slot 2. The
            // slots follow the order in which OnCreate found the weapons, and the template must
            // match it.
            ShowWeapon(int(type) - 1, config.WeaponBulletsCount());
            break;
        default: break;
    }
}

// The old weapon is put away first, so a bad id or an empty slot leaves the human unarmed.
void Human::ShowWeapon(int weaponId, int bulletsCount) {
    HideWeapon();
    if (weaponId < 0 || size_t(weaponId) >= _weapons.size()) return;
    SimpleWeapon* weapon = _weapons[size_t(weaponId)].Get();
    if (!weapon) return;
    _currentWeapon = weapon;
    weapon->GetGameObject()->SetActive(true);
    weapon->SetBulletsCount(bulletsCount);
}

void Human::HideWeapon() {
    for (const auto& w : _weapons)
        if (SimpleWeapon* weapon = w.Get()) {
            weapon->GetGameObject()->SetActive(false);
            weapon->Clear();
        }
    _currentWeapon.Reset();
}

void Human::EnableWeaponAnimations(LootType type) {
    const int value = int(type);
    Animator* animator = _myAnimator.Get();
    if (!animator) return;
    animator->SetInteger("WeaponType", value >= 1 && value <= 4 ? value - 1 : -1);
    // Two fades on the same layer would fight, so the running one ends first. The new one starts
    // from the weight it left: cut at 0.4, the layer still takes the full 0.3 s to reach 1.
    _layerTween.Kill();
    if (animator->LayerCount() < 2) return;
    Ref<Animator> ref(animator);
    _layerTween = Tween::To<float>([ref] { return ref ? ref->GetLayerWeight(1) : 0.0f; },
                                   [ref](const float& w) { if (Animator* a = ref.Get()) a->SetLayerWeight(1, w); }, 1.0f,
                                   0.3f)
                      .SetLink(GetGameObject());
}

void Human::DisableWeaponAnimations() {
    Animator* animator = _myAnimator.Get();
    if (!animator) return;
    animator->SetInteger("WeaponType", -1);
    _layerTween.Kill();
    if (animator->LayerCount() < 2) return;
    Ref<Animator> ref(animator);
    _layerTween = Tween::To<float>([ref] { return ref ? ref->GetLayerWeight(1) : 0.0f; },
                                   [ref](const float& w) { if (Animator* a = ref.Get()) a->SetLayerWeight(1, w); }, 0.0f,
                                   0.3f)
                      .SetLink(GetGameObject());
}

// ---- Ragdoll, damage, death --------------------------------------------------------------------

void Human::ActiveBodyPhysics(bool active) {
    // The animator must be off for the fall, as it could write its own pose over the ragdoll's.
    if (Animator* animator = _myAnimator.Get()) animator->SetEnabled(!active);
    if (!active)
        if (HumanPose* pose = GetComponentInChildren<HumanPose>(true)) pose->ResetPose();
    for (const auto& [bodyRef, colliderRef] : _bodyParts) {
        if (Rigidbody* body = bodyRef.Get()) {
            body->SetIsKinematic(!active);
            // Speeds left from the last fall are cleared so that they do not return when the
            // ragdoll is next switched on.
            if (!active) {
                body->SetVelocity(Vector3(0.0f));
                body->SetAngularVelocity(Vector3(0.0f));
            }
        }
        if (Collider* collider = colliderRef.Get()) collider->SetEnabled(active);
    }
}

void Human::GetDamage(float size, IPlayer* from) {
    if (IsDead() || agents_host::GameStatus() == StatusOfGame::RoundEnd) return;
    // Nobody dies before the round starts (the loading screen, the countdown): a nextbot held
    // there still touches whoever stands at it. The kill volume (no attacker) still takes
    // a human that fell out of the map.
    if (from) {
        const PlayerHud* hud = HudWindow();
        if (LoadingWindowOpen() || (hud && hud->StartTimerActive())) return;
    }
    _health = std::max(0.0f, _health - size);  // never below zero, whatever the hit
    if (_health > 0.0f) return;
    AgentsHost* host = AgentsHost::Current();
    if (from) {
        if (from == agents_host::LocalPlayer()) {
            AddTo(Saves::State().PlayerScore, 1);
            const int experience = Configuration::Formulas::GetKillExperience();
            if (from->PlayerType() == game::PlayerType::Human) {
                AddTo(Saves::State().PlayerHumanKills, experience);
            } else {
                if (host) host->AgentsQuestEvent(QuestType::Kill, game::PlayerType::Human);
                AddTo(Saves::State().PlayerNextbotKills, experience);
            }
        }
        CreditKill(from);
        if (host) host->AgentsScoreChanged(*from);
    }
    const Vector3 away =
        from && from->RootObject() ? Vec3::Normalized(GetTransform()->Position() - from->RootObject()->Position())
                                   : Vector3(0.0f);
    Death();
    if (from)
        for (const auto& [bodyRef, colliderRef] : _bodyParts)
            if (Rigidbody* body = bodyRef.Get())
                body->AddForce(Vector3(DeathPush * away.x, 0.0f, DeathPush * away.z), ForceMode::Impulse);
}

void Human::Death() {
    // Death can be called on a human already dead. The enabled flag tells the cases apart, so that
    // the death is counted once.
    const bool wasAlive = Enabled();
    _health = std::min(_health, 0.0f);
    _targetNextbot.Reset();
    _runFromNextbot = false;
    _shooting = false;
    _jumpActive = false;
    // Off before the ragdoll goes on, so the controller's shape does not hold up or push the
    // falling parts.
    if (CharacterController* c = _myController.Get()) c->SetEnabled(false);
    HideWeapon();
    if (ui::WorldText* label = _nicknameLabel.Get()) label->GetGameObject()->SetActive(false);
    for (const auto& flame : _jetpackFlame)
        if (ParticleSystem* p = flame.Get()) p->Stop();
    if (GameObject* jetpack = _jetpackObject.Get()) jetpack->SetActive(false);
    _jumpTime = 0.0f;
    if (wasAlive) _stats.deaths += 1;

    const Vector3 here = GetTransform()->Position();
    if (Resources::HasTemplate(DeathEffect))
        if (GameObject* effect = Resources::Instantiate(DeathEffect, GetTransform()->Parent(), here + Vector3(0, 1, 0)))
            GetScene().Destroy(effect, 3.0f);
    AgentsHost* host = AgentsHost::Current();
    if (host) host->AgentsHumanDeathSound(_myAudioSource.Get());
    if (host) {
        if (host->AgentsGameType() == GameType::Deathmatch) host->AgentsHideBody(*GetGameObject());
        else host->AgentsRespawnHuman(*this);
    }
    ActiveBodyPhysics(true);
    // Ends the walking, shooting and jumping wherever they wait; StartMoving has to start them
    // again.
    StopAllRoutines();
    SetEnabled(false);
    if (host) host->AgentsDeathmatchScoreChanged();
}

// ---- Outline -----------------------------------------------------------------------------------

Outline* Human::BodyOutline() {
    if (!_bodyOutline) _bodyOutline = GetComponentInChildren<Outline>(true);
    return _bodyOutline.Get();
}

bool Human::OutlineShown() const {
    Outline* outline = _bodyOutline ? _bodyOutline.Get() : GetComponentInChildren<Outline>(true);
    return outline && outline->Enabled();
}

void Human::TryToShowOutline(game::PlayerType playerType) {
    AgentsHost* host = AgentsHost::Current();
    // Outlines are for players on the other side with wall vision on; without a host they stay
    // off.
    const bool show = playerType != game::PlayerType::Human && host && host->AgentsWallVisionOn();
    if (Outline* outline = BodyOutline()) outline->SetEnabled(show);
}

}  // namespace game
