// The local player. Index: Camera fall · Pickup table · Creation · Every frame
// · Routines (start weapon, protection, push back, death) · Damage and death
// · Jumps, pickups, bonuses · Fire, aim, view · Cars.
#include "game/player/Player.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/agents/AgentsHost.h"
#include "game/agents/Allies.h"
#include "game/agents/Nextbot.h"
#include "game/agents/PlayersCore.h"
#include "game/data/Saves.h"
#include "game/player/Car.h"
#include "game/player/ConstructTool.h"
#include "game/player/Character.h"
#include "game/player/Movement.h"
#include "game/player/PlayerUi.h"
#include "game/player/rig/Motions.h"
#include "game/player/ScreenEffects.h"
#include "game/player/input/PlayerJoystick.h"
#include "game/tools/Sounds.h"
#include "game/tools/NavMeshTools.h"
#include "game/tools/SceneObjectsTools.h"
#include "game/tools/SpriteFrames.h"

namespace game {

using namespace engine;

namespace {

// The HUD window can be absent, so each use of this result below tests it for null first.
PlayerHud* Hud() { return HudWindow(); }

bool MissionSelected() { return IsMissionMap(CurrentSelection().map); }

}  // namespace

// ---- Camera fall ---------------------------------------------------------------------------

namespace {

/// The camera's motion applier when one poses this very transform in override mode.
MotionApplier* OverridingApplier(Transform* t) {
    // The first match in component order wins. An applier with no target set counts as posing its
    // own object, which is the one that carries t.
    for (MotionApplier* a : t->GetGameObject()->GetComponents<MotionApplier>())
        if (a->applyMode == ApplyMode::Override && (!a->target.Get() || a->target.Get() == t)) return a;
    return nullptr;
}

}  // namespace

// The rest pose is captured only while _stored is false, and OnDisable is what clears that flag. A
// second Restart in the middle of a fall therefore replays from the original upright pose and does
// not take the half-tipped one as its start.
void CameraFall::Restart() {
    Transform* t = GetTransform();
    if (!_stored) {
        // With an overriding applier the live transform holds the animated pose, so the rest pose
        // is read from the applier's base fields. These are the same fields that Pose writes, so
        // OnDisable puts back exactly what was taken here.
        if (MotionApplier* a = OverridingApplier(t)) {
            _startPosition = a->baseLocation;
            _startRotation = a->baseRotation;
        } else {
            _startPosition = t->LocalPosition();
            _startRotation = t->LocalRotation();
        }
        _stored = true;
    }
    _time = 0.0f;
}

void CameraFall::Pose(const Vector3& position, const Quaternion& rotation) {
    // An applier rewrites the transform after this: the fall then becomes its rest pose.
    if (MotionApplier* a = OverridingApplier(GetTransform())) {
        a->baseLocation = position;
        a->baseRotation = rotation;
    } else {
        GetTransform()->SetLocalPositionAndRotation(position, rotation);
    }
}

// Time stops at duration, so once the fall is over this keeps writing the same end pose until the
// component is disabled.
void CameraFall::Update() {
    // Covers a component that was enabled without a call to Restart: the fall needs a captured
    // start pose before it can offset from it.
    if (!_stored) Restart();
    _time = std::min(duration, _time + Time::deltaTime);
    const float k = Mathf::Clamp01(_time / duration);
    // Quadratic ease-out: fast at first, slowing toward the floor. Halfway through, k = 0.5 gives
    // eased = 1 - 0.25 = 0.75, so the camera has already dropped 0.825 units and rolled 56.25
    // degrees.
    const float eased = 1.0f - (1.0f - k) * (1.0f - k);
    // The head drops toward the floor and rolls to one side.
    Pose(_startPosition + Vector3(0, -1.1f * eased, 0), _startRotation * Quat::Euler(-10.0f * eased, 0, 75.0f * eased));
}

void CameraFall::OnDisable() {
    // With nothing captured there is no pose to put back. This is the case when Awake disables a
    // freshly added fall, and the camera must then stay where it is.
    if (!_stored) return;
    Pose(_startPosition, _startRotation);
    _stored = false;
}

// ---- Pickup table --------------------------------------------------------------------------

int WeaponIndexOf(LootType type) {
    const int v = static_cast<int>(type);
    // Different kinds can share one index: Weapon_17 gives 1, and so does the kind whose own value
    // is 1. Code that compares indexes, such as the held-weapon test in PickUpLoot, treats such
    // kinds as the same weapon.
    switch (type) {
        case LootType::Weapon_17: return 1;
        case LootType::Weapon_18: return 4;
        case LootType::Weapon_19: return 3;
        case LootType::Weapon_20: return 17;
        case LootType::Weapon_ControlledRocket: return 18;
        // Kinds with values 1 to 16 are their own index. Anything else that has no case above
        // gives -1, which PickUpLoot takes as "not a weapon".
        default: return v >= 1 && v <= 16 ? v : -1;
    }
}

// ---- Creation ------------------------------------------------------------------------------

void Player::SetTemplateData(const TemplateData& d) {
    // Awake reads the side, the camera and the two super titan points from these fields. Set after
    // it, they would leave _playerType, the camera fall and the camera ray distance at their
    // earlier values.
    _myType = d.myType;
    _mainCamera = d.mainCamera;
    _cameraBorderMask = d.cameraBorderMask;
    _handsView = d.handsView;
    _bodyView = d.bodyView;
    _superTitanCameraPoint = d.superTitanCameraPoint;
    _cameraFetchPoitn = d.cameraFetchPoitn;
    _thirdPersonViewRoot = d.thirdPersonViewRoot;
    _thirdPersonViewIcon = d.thirdPersonViewIcon;
    _jumpObject = d.jumpObject;
    _jumpMusic = d.jumpMusic;
}

void Player::Awake() {
    _character.Reset(GetComponent<Character>());
    _movement.Reset(GetComponent<Movement>());
    _controller.Reset(GetComponent<CharacterController>());
    if (Camera* cam = _mainCamera.Get()) {
        // A fall already on the camera is reused, so a second player body on the same camera does
        // not stack another one. It stays disabled until DeathRoutine turns it on.
        CameraFall* fall = cam->GetComponent<CameraFall>();
        if (!fall) fall = cam->GetGameObject()->AddComponent<CameraFall>();
        fall->SetEnabled(false);
        _cameraAnimator.Reset(fall);
    }
    _lastLootType = LootType::None;
    _health = 100.0f;
    // _myType is the side the template was built for and is not changed after this, while
    // _playerType is the side reported to other participants and can be changed through
    // SetPlayerType. The checks below use one or the other, so they are not interchangeable.
    _playerType = _myType;
    // Protection is on from creation. Only NonDamageTimer sets this to true.
    _canGetDamage = false;
    _playerInfo = std::make_shared<GamePlayerInfo>();
    _playerInfo->Name = Saves::State().PlayerName;
    _playerInfo->Color = Configuration::Data().LeaderboardPlayerColor();
    if (PlayerHud* hud = Hud()) {
        hud->RedrawJumpTime(0);
        hud->ShowAddAmmoButton(false);
    }
    // Measured once, as the reach of the sphere cast in UpdateSuperTitanCamera. Without both
    // points the default of 5 stays.
    if (_myType == game::PlayerType::SuperTitan && _cameraFetchPoitn && _superTitanCameraPoint)
        _cameraRayDistance = glm::distance(_cameraFetchPoitn->Position(), _superTitanCameraPoint->Position());
}

void Player::OnEnable() {
    // The character registry and the sandbox construct-tool search arrive with their work.
}

void Player::Start() {
    _lifeStart = Time::time;
    ForceUpdateComponents();
    if (PlayerHud* hud = Hud()) hud->UpdateWeapon();
    _runEnergy = 1.0f;
    IsInvulnerable = false;
    if (PlayerHud* hud = Hud()) hud->UpdateRunEnergy(1);
    StartRoutine(StartWeaponRoutine());
    if (PlayerHud* hud = Hud()) hud->UpdateRunBarColor();
    ScreenEffects::Show(ScreenEffects::Effects::Normal, 0);
    if (_playerType == game::PlayerType::Nextbot) {
        // The view flag has to be set before SetCameraView below, which reads it to place the
        // camera and to show or hide the face.
        _thirdPersonView = true;
        DressNextbotFace();
    }
    if (_playerType == game::PlayerType::SuperTitan) _thirdPersonView = true;
    SetCameraView();
    RestartNonDamageTimer();
}

// Picks the face in order of priority: the skin on offer for this match, then the saved choice,
// then the default picture when neither gives an id.
void Player::DressNextbotFace() {
    const MatchSelection selection = CurrentSelection();
    int skinId = -1;
    if (selection.offerSkin != -1) {
        skinId = selection.offerSkin;
    } else if (Saves::State().NextbotSelectedSkin >= 0) {
        const auto& bought = Saves::State().Data.Store.BoughtNextbotSkins.Skins;
        // The saved choice is a position in the list of bought skins, not a skin id. With bought
        // skins {4, 9} and a saved choice of 1, skinId becomes 9. A position past the end of the
        // list leaves -1, and so the default face.
        if (size_t(Saves::State().NextbotSelectedSkin) < bought.size()) skinId = bought[size_t(Saves::State().NextbotSelectedSkin)];
    }
    if (skinId < 0) {
        if (SpriteRenderer* face = _thirdPersonViewIcon.Get())
            face->sprite.texture = engine::Resources::LoadGpuTexture(Configuration::Data().GetDefaultPlayerSkin(game::PlayerType::Nextbot));
    } else {
        ForceSetSkin(skinId);
    }
    if (PlayerUi* ui = PlayerUi::Instance()) ui->ResetOffersReward();
}

void Player::ForceSetSkin(int skinId) {
    const auto& skins = Configuration::Data().GetPlayerSkins(game::PlayerType::Nextbot);
    if (skinId < 0 || size_t(skinId) >= skins.size()) return;
    // The face is checked before _skinId is written, so SkinId() keeps its old value when there is
    // no face to dress.
    SpriteRenderer* face = _thirdPersonViewIcon.Get();
    if (!face) return;
    _skinId = skinId;
    const PlayerSkinPreset& skin = skins[size_t(skinId)];
    face->sprite.texture = engine::Resources::LoadGpuTexture(skin.Preview);
    // An animated skin plays its frames ("<picture>_0", "_1", ... of its in-game animation).
    std::vector<TexturePtr> frames;
    // Frames are loaded from _0 upward until the first missing one, 64 at most. A gap in the
    // numbering ends the animation there, even if later files exist.
    if (skin.IsGIF && !skin.IngameGif.empty())
        for (int i = 0; i < 64; ++i) {
            const std::string name = Format("Textures/Nextbots/{0}_{1}", skin.IngameGif, i);
            std::string file;
            // Past the last frame: the name resolves whether or not a file is there.
            if (!engine::Resources::ResolvePath(name, ".png", file) || !std::filesystem::exists(file)) break;
            TexturePtr frame = engine::Resources::LoadGpuTexture(name);
            if (!frame) break;
            frames.push_back(std::move(frame));
        }
    SpriteFrames* player = face->GetComponent<SpriteFrames>();
    // A component is added only for a skin that has frames. One left by an earlier animated skin
    // is still given the empty list when the new skin is a still picture, so the old frames do not
    // play over it.
    if (!player && !frames.empty()) player = face->GetGameObject()->AddComponent<SpriteFrames>();
    if (player) player->frames = std::move(frames);
}

// The total carries through several changes of body, because each new body starts from this sum.
// If the first body fired 12 shots and the second 5, a third starts with _shotsBefore = 17.
int Player::ShotsInMatch() const { return _shotsBefore + (_character ? _character->shotsInMatch : 0); }

void Player::TakeOverMatchFigures(const Player& before) {
    KillsInMatch = before.KillsInMatch;
    DeathsInMatch = before.DeathsInMatch;
    LivesDiedS = before.LivesDiedS;
    LivesCutS = before.LivesCutS;
    _shotsBefore = before.ShotsInMatch();
    _travel = before._travel;
    // The still stretch ends with the old body; the new one starts its own where it stands.
    _travel.Sample(GetTransform()->Position(), 0.0f, false);
}

// ---- Every frame ---------------------------------------------------------------------------

void Player::Update() {
    // Only time the player is free to move counts (not the loading screen, not while dead or
    // driving, not once play has ended: a round's or a mission's end).
    _travel.Sample(GetTransform()->Position(), Time::deltaTime,
                   !IsDead() && !_currentCar && HudWindowOpen() && !LoadingWindowOpen() &&
                       CurrentGameStatus() == StatusOfGame::Game);
    if (_myType == game::PlayerType::SuperTitan) UpdateSuperTitanCamera();
    PlayerHud* hud = Hud();
    if (_jumpActive) {
        const float full = Configuration::Data().JumpTime();
        // Wings time runs down only while the long jump is active. Time left over after the button
        // is released is kept for the next press.
        JumpTime = std::max(0.0f, JumpTime - Time::deltaTime);
        if (hud) hud->RedrawJumpTime(full > 0 ? JumpTime / full : 0.0f);
        if (JumpTime <= 0.0f) Jump(false);  // out of wings time: the long jump ends
    }
    if (_playerType == game::PlayerType::Nextbot) {
        const Vector2 axes{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
        // Run energy drains only with the stick pushed at least 0.9 of the way and without the
        // speed bonus; otherwise it recovers. A full bar lasts 1 / 0.08 = 12.5 seconds of running
        // and refills from empty in 1 / 0.2 = 5 seconds.
        const float rate = glm::length(axes) >= 0.9f && !InfinitySpeed ? -0.08f : 0.2f;
        _runEnergy = Mathf::Clamp01(_runEnergy + Time::deltaTime * rate);
        if (hud) hud->UpdateRunEnergy(_runEnergy);
        // The wings are visible as long as any wings time is left, not only in flight. Their
        // flapping is switched separately by SetFlying.
        if (GameObject* wings = _jumpObject.Get()) wings->SetActive(JumpTime > 0.0f && !IsDead());
        return;
    }
    // The extra magazine is the human side's reward only.
    if (hud) hud->ShowAddAmmoButton(WeaponId() != 0 && _playerType == game::PlayerType::Human);
}

// Casts a small sphere from the fetch point toward the camera point. If nothing is in the way the
// camera sits on its point; otherwise it stops one unit short of the contact, so a hit 3 units
// along the ray puts it about 2 units out. Only the position is set here; the rotation comes from
// SetCameraView.
void Player::UpdateSuperTitanCamera() {
    Camera* cam = _mainCamera.Get();
    Transform* fetch = _cameraFetchPoitn.Get();
    Transform* point = _superTitanCameraPoint.Get();
    if (!cam || !fetch || !point) return;
    const Vector3 origin = fetch->Position();
    Vector3 dir = point->Position() - origin;
    const float length = glm::length(dir);
    dir = length > 1e-5f ? dir / length : Vector3(0);
    RaycastHit hit;
    // A zero direction cannot be cast: the camera then sits on its point.
    if (dir != Vector3(0) &&
        Physics::SphereCast(origin, 0.1f, dir, hit, _cameraRayDistance, _cameraBorderMask, QueryTriggerInteraction::Ignore))
        cam->GetTransform()->SetPosition(hit.point - dir);
    else
        cam->GetTransform()->SetPosition(point->Position());
}

// Unlike the super titan's camera, this one measures its distance each frame, from the parent of
// the view root (the head) to the root itself. The camera takes the root's rotation even when it
// is pulled in.
void Player::LateUpdate() {
    if (_playerType != game::PlayerType::Nextbot || !_thirdPersonView) return;
    Camera* cam = _mainCamera.Get();
    Transform* point = _thirdPersonViewRoot.Get();
    Transform* head = point ? point->Parent() : nullptr;
    if (!cam || !point || !head) return;
    // The view behind the face pulls in in front of whatever stands between it and the head.
    const Vector3 origin = head->Position();
    Vector3 dir = point->Position() - origin;
    const float length = glm::length(dir);
    if (length < 1e-4f) return;
    dir /= length;
    RaycastHit hit;
    constexpr float radius = 0.2f, clearance = 0.1f;
    float along = length;
    // hit.distance is how far the sphere travelled before touching, and the clearance is taken off
    // that. A touch after 2.5 units puts the camera 2.4 from the head. A touch after 0.05 gives a
    // negative value, which is clamped to 0 so the camera cannot pass to the other side of the
    // head.
    if (Physics::SphereCast(origin, radius, dir, hit, length, _cameraBorderMask, QueryTriggerInteraction::Ignore))
        along = std::max(0.0f, hit.distance - clearance);
    cam->GetTransform()->SetPositionAndRotation(origin + dir * along, point->Rotation());
}

void Player::SetCameraView() {
    Camera* cam = _mainCamera.Get();
    if (cam) {
        Transform* t = cam->GetTransform();
        // Tested before the third-person branch, so a super titan that has its camera point uses
        // it whatever _thirdPersonView says.
        if (_myType == game::PlayerType::SuperTitan && _superTitanCameraPoint) {
            t->SetPositionAndRotation(_superTitanCameraPoint->Position(), _superTitanCameraPoint->Rotation());
            ShowHands(false);
        } else if (_thirdPersonView && _thirdPersonViewRoot) {
            t->SetPositionAndRotation(_thirdPersonViewRoot->Position(), _thirdPersonViewRoot->Rotation());
        } else {
            // First person: a zero local position and the identity rotation place the camera
            // exactly on its parent.
            t->SetLocalPositionAndRotation(Vector3(0.0f), Quaternion(1, 0, 0, 0));
        }
    }
    if (_playerType == game::PlayerType::Nextbot)
        if (SpriteRenderer* face = _thirdPersonViewIcon.Get()) face->GetGameObject()->SetActive(_thirdPersonView);
}

void Player::SwitchCameraView() {
    _thirdPersonView = !_thirdPersonView;
    SetCameraView();
}

// ---- Routines ------------------------------------------------------------------------------

Routine Player::StartWeaponRoutine() {
    // This is a copy, so the offer and weapon used after the waits below are the ones read here,
    // even if the selection changes in the meantime.
    const MatchSelection s = CurrentSelection();
    // A human always starts armed: with no weapon chosen (or owned), the standard weapon.
    if (_playerType == game::PlayerType::Human) {
        // An offered weapon comes before the one chosen by the player, and the standard weapon
        // fills in when both are None.
        LootType weapon = s.offerWeapon != LootType::None ? s.offerWeapon : s.weapon;
        if (weapon == LootType::None) weapon = kStandardStartWeapon;
        co_await Until([] { return HudWindowOpen() && !LoadingWindowOpen(); });
        co_await Seconds(0.5f);
        PickUpLoot(weapon);
        if (weapon == LootType::Weapon_17 || weapon == LootType::Weapon_18 || weapon == LootType::Weapon_19) {
            const StoreWeaponPreset store = Configuration::Data().GetStoreWeapon(weapon);
            // PickUpLoot may just have put on the first store skin, and the second one replaces it
            // here. The skin must therefore be set after the pickup, and the size test guards
            // index 1.
            if (store.Skins.size() > 1 && _character) {
                _character->SetWeaponSkin(store.Skins[1]);
                _character->UpdateMagazinesSkin();
            }
        }
        AfterStartWeapon();
    }
    if (_myType == game::PlayerType::SuperTitan) {
        co_await Seconds(0.5f);
        PickUpLoot(LootType::Weapon_2);
        AfterStartWeapon();
    }
}

void Player::AfterStartWeapon() {
    if (PlayerUi* ui = PlayerUi::Instance()) ui->ResetOffersReward();
    if (PlayerHud* hud = Hud()) hud->UpdateWeapon();
}

void Player::RestartNonDamageTimer() {
    // A death answered at the round's end respawns the player before the next round's
    // respawn does: the first timer would end the protection during the countdown.
    if (_nonDamageTimer) StopRoutine(_nonDamageTimer);
    // Cleared before the activity test, so an inactive player is left with an empty handle and not
    // with that of the stopped timer.
    _nonDamageTimer = {};
    if (GetGameObject()->ActiveInHierarchy()) _nonDamageTimer = StartRoutine(NonDamageTimer());
}

// The protection time starts counting only when the loading window is gone and the start countdown
// is over, so neither of them uses it up.
Routine Player::NonDamageTimer() {
    co_await While([] {
        PlayerHud* hud = HudWindow();
        return LoadingWindowOpen() || (hud && hud->StartTimerActive());
    });
    co_await Seconds(Configuration::Data().PlayerNonDamageTime());
    // The routine is about to finish, so it drops its own handle. Otherwise the next
    // RestartNonDamageTimer would try to stop a routine that has already ended.
    _nonDamageTimer = {};
    _canGetDamage = true;
    ScreenEffects::Show(ScreenEffects::Effects::Normal, 0);
}

// The position is taken by value because the routine is suspended between frames and must not
// depend on the other participant still being there.
Routine Player::PushBack(Vector3 from) {
    Vector3 dir = GetTransform()->Position() - from;
    const float length = glm::length(dir);
    dir = length > 1e-5f ? dir / length : Vector3(0);
    // The height is dropped after normalising and the rest is not scaled up again, so a hit from
    // above or below pushes less. A direction of (0.6, 0.8, 0) becomes (0.6, 0, 0) and moves the
    // player 0.06 a step instead of 0.1.
    dir.y = 0;
    const float start = Time::time;
    while (Time::time - start < 0.3f) {
        // The controller is looked up again each step because it can be gone or switched off by
        // the time the routine resumes.
        if (CharacterController* c = _controller.Get(); c && c->IsActiveAndEnabled()) c->Move(dir * 0.1f);
        co_await NextFrame();
    }
}

Routine Player::DeathRoutine() {
    SpriteRenderer* face = _thirdPersonViewIcon.Get();
    // A nextbot seen in third person bursts into an effect and loses its face; the other cases tip
    // the camera over instead. Respawn undoes both by showing the face again and disabling the
    // fall.
    if (_playerType == game::PlayerType::Nextbot && _thirdPersonView && face) {
        SceneObjectsTools::SpawnEffect("Prefabs/Effects/NextbotDeathEffect", face->GetTransform()->Position(), 3.0f);
        face->GetGameObject()->SetActive(false);
    } else if (CameraFall* fall = _cameraAnimator.Get()) {
        fall->SetEnabled(true);
        fall->Restart();
    }
    _canGetDamage = false;
    // Cancels a trigger still held at the moment of death, before the joystick is made
    // non-interactive below.
    Attack(AttackStatus::Ended);
    if (_character) _character->EndActions();
    if (PlayerJoystick* joystick = PlayerJoystick::Instance()) joystick->SetInteractive(false);
    if (PlayerHud* hud = Hud()) hud->ShowPlayerHUD(false);
    ScreenEffects::Show(ScreenEffects::Effects::Death, 1);
    co_await Seconds(0.25f);
    ShowHands(false);
    // Hidden hands play no animation, so nothing they began may stay under way.
    if (_character) _character->EndActions();
    if (PlayerHud* hud = Hud()) hud->DrawDeathmathScore();
    co_await Seconds(1.75f);
    // Looked up only now, two seconds after the death began (0.25 + 1.75), so the host and its
    // game type are the current ones.
    AgentsHost* host = AgentsHost::Current();
    const bool spectate = host && host->AgentsGameType() == GameType::Deathmatch;
    if (spectate && _character)
        if (GameObject* cam = _character->GetCameraWorld()) cam->SetActive(false);
    // In deathmatch the player's own camera is switched off first and the screen is told so
    // through its argument. Respawn switches that camera on again.
    if (PlayerUi* ui = PlayerUi::Instance()) ui->ShowDeathScreen(spectate);
}

// ---- Damage and death ----------------------------------------------------------------------

void Player::OnTriggerEnter(Collider& other) {
    GameObject* o = other.GetGameObject();
    if (_playerType == game::PlayerType::Human) {
        // Both the tag and the layer must match, so a nextbot's colliders on other layers do not
        // count as a touch.
        if (!o->CompareTag("Nextbot") || o->Layer() != NextbotBodyLayer) return;
        PlayerHud* hud = Hud();
        if (hud && hud->StartTimerActive()) return;
        // 100 is the full health set by Awake and Respawn, so a touch kills a player who has no
        // more than that. The participant may come back null; the damage then still counts but
        // gives no push.
        GetDamage(100, FindParticipant(o));
    } else if (_playerType == game::PlayerType::Nextbot) {
        if (!o->CompareTag("Human")) return;
        IPlayer* victim = FindParticipant(o);
        // On the nextbot side the touch works the other way round: the player is passed as the
        // source of the damage, so the victim can credit it.
        if (victim && !victim->IsDead()) victim->GetDamage(100, this);
    }
}

bool Player::DebugInvulnerable() {
    static const bool on = [] {
        const char* v = std::getenv("FLATFACE_INVULNERABLE");
        // Only the exact value 1 turns the switch on; an unset variable or any other text leaves
        // it off.
        return v && std::string(v) == "1";
    }();
    return on;
}

void Player::GetDamage(float size, IPlayer* from) {
    if (!_canGetDamage || IsDead() || CurrentGameStatus() == StatusOfGame::RoundEnd || IsInvulnerable ||
        DebugInvulnerable())
        return;
    // Nextbots hunt humans: a computer nextbot's touch does not kill the nextbot side's player.
    if (_playerType == game::PlayerType::Nextbot && from && from != this && from->PlayerType() == game::PlayerType::Nextbot)
        return;
    // Must run before the health is lowered, because it counts only what was really there to lose:
    // a hit of 100 on 30 health adds 30.
    HealthLostInMatch += std::min(_health, std::max(0.0f, size));
    _health = std::max(0.0f, _health - size);
    // The request to leave the car comes before the activity checks below and in Death. A player
    // still inside is inactive and would start neither PushBack nor DeathRoutine.
    if (_currentCar && IsDead())
        if (PlayerHud* hud = Hud()) hud->ClickGetOutCar();
    // An inactive player (in a car) runs no routines, so it is not pushed.
    if (from && from->RootObject() && GetGameObject()->ActiveInHierarchy())
        StartRoutine(PushBack(from->RootObject()->Position()));
    if (IsDead()) {
        PlayersCore::CreditKill(from);
        Death();
    }
}

float Player::CurrentLifeS() const { return _lifeStart < 0.0f ? 0.0f : float(std::max(0.0, Time::time - _lifeStart)); }

void Player::Death() {
    DeathsInMatch += 1;
    if (_lifeStart >= 0.0f) LivesDiedS.push_back(CurrentLifeS());
    // A negative start marks that no life is running, so the next Respawn does not record this one
    // again. A life begun at 10 s and ended by death at 35 s adds 25 to LivesDiedS and nothing to
    // LivesCutS.
    _lifeStart = -1.0f;
    if (Saves::State().Sounds)
        if (game::Sounds* sounds = game::Sounds::Instance()) sounds->PlaySound(game::Sounds::SoundType::PlayerDead, 1);
    if (_myType == game::PlayerType::SuperTitan) ShowBodyView(false);
    if (GetGameObject()->ActiveInHierarchy()) StartRoutine(DeathRoutine());
    if (_playerType == game::PlayerType::SuperTitan)
        if (PlayerHud* hud = Hud()) hud->SetMissionTimerPaused(true);
}

// The controller is switched off while the position is written and then returned to its earlier
// state. One that was already disabled stays disabled.
void Player::Teleport(const Vector3& position) {
    CharacterController* c = _controller.Get();
    const bool enabled = c && c->Enabled();
    if (enabled) c->SetEnabled(false);
    GetTransform()->SetPosition(position);
    if (enabled) c->SetEnabled(true);
}

void Player::Respawn() {
    // Must run before _lifeStart is overwritten. A start that is still positive or zero means the
    // player is alive and the respawn is cutting that life short.
    if (_lifeStart >= 0.0f) LivesCutS.push_back(CurrentLifeS());
    _lifeStart = Time::time;
    AgentsHost* host = AgentsHost::Current();
    // Without a host there is no map point to ask for, so the player comes back where it stands.
    Vector3 random = host ? host->AgentsRandomMapPoint(MissionSelected()) : GetTransform()->Position();
    // A giant comes back on the streets baked for its body where the map has them, not
    // against a wall that the mesh of smaller bodies reaches.
    if (_playerType == game::PlayerType::SuperTitan)
        if (const int giant = NavMeshTools::AgentTypeNamed("Giant"); giant != NavMesh::AnyAgentType) {
            NavMeshHit hit;
            // Looks for giant mesh within 20 units of the random point. If none is found, the
            // random point is kept.
            if (NavMesh::SamplePosition(random, hit, 20.0f, NavMesh::AllAreas, giant)) random = hit.position;
        }
    IsInvulnerable = false;
    PlayerHud* hud = Hud();
    if (_playerType == game::PlayerType::SuperTitan) {
        ShowBodyView(true);
        if (hud) hud->SetMissionTimerPaused(false);
    }
    Vector3 position = random;
    // In deathmatch the side's spawn point replaces the random point, including one already moved
    // onto the giant mesh. With no spawn point the random one stands.
    if (host && host->AgentsGameType() == GameType::Deathmatch) {
        Transform* spawn = host->AgentsSpawnPoint(_playerType);
        if (spawn) position = spawn->Position();
    }
    _health = 100.0f;
    JumpTime = 0.0f;
    if (_movement) _movement->Halt(false);
    _runEnergy = 1.0f;
    if (_character)
        if (GameObject* cam = _character->GetCameraWorld()) cam->SetActive(true);
    if (hud) hud->UpdateRunEnergy(1);
    // Disabling the fall puts the camera back to its pose from before the death, so this must come
    // before SetCameraView. In the other order, the restored pose would overwrite the new
    // placement.
    if (CameraFall* fall = _cameraAnimator.Get()) fall->SetEnabled(false);
    SetCameraView();
    Teleport(position);
    if (_character) {
        _character->HoldingButtonAim = false;
        _character->EndActions();
    }
    // The super titan keeps its hands hidden and its weapon equipped. Other sides come back with
    // their hands shown and weapon index 0.
    if (_myType != game::PlayerType::SuperTitan) {
        ShowHands(true);
        if (_character) _character->SwitchWeeapon(0);
    }
    if (_playerType == game::PlayerType::Nextbot)
        if (SpriteRenderer* face = _thirdPersonViewIcon.Get()) face->GetGameObject()->SetActive(_thirdPersonView);
    if (PlayerJoystick* joystick = PlayerJoystick::Instance()) joystick->SetInteractive(true);
    if (hud) {
        hud->ShowPlayerHUD(true);
        hud->RedrawJumpTime(0);
        hud->DrawDeathmathScore();
    }
    ScreenEffects::Show(ScreenEffects::Effects::Normal, 0);
    // A new round can respawn a living player who could already be hurt, so the protection has to
    // be set here and not only by DeathRoutine. The timer started next lifts it.
    _canGetDamage = false;
    RestartNonDamageTimer();
}

// ---- Jumps, pickups, bonuses ---------------------------------------------------------------

void Player::Jump(bool active) {
    // A press without wings time is an ordinary short jump and leaves _jumpActive alone, so Update
    // does not count down for it.
    if (active && JumpTime <= 0.0f) {
        if (_character) _character->ShortJump();
        return;
    }
    if (active) {
        // Flying is switched only when the state changes, so a repeated press during a long jump
        // does not start the music again. The release below follows the same rule.
        if (!_jumpActive) SetFlying(true);
        _jumpActive = true;
        if (_character) _character->Jump();
        return;
    }
    // Reached by a button release, by Update when wings time runs out and by GetOutCar. The
    // character is told to stop in each case, even after a short jump.
    if (_jumpActive) SetFlying(false);
    _jumpActive = false;
    if (_character) _character->StopJump();
}

void Player::SetFlying(bool flying) {
    if (GameObject* wings = _jumpObject.Get())
        if (Animator* a = wings->GetComponent<Animator>(); a && a->HasParameter(Animator::StringToHash("Fly")))
            a->SetBool("Fly", flying);
    if (AudioSource* music = _jumpMusic.Get()) {
        if (flying && Saves::State().Sounds) music->Play();
        else music->Stop();
    }
}

void Player::ShortJump() {
    if (_character) _character->ShortJump();
}

void Player::PickUpLoot(LootType type) {
    PlayerHud* hud = Hud();
    const Configuration& config = Configuration::Data();
    // Returns before _lastLootType is written, so AddMagazine will repeat the pickup before this
    // one. The Wings kind below fills the same timer but is remembered.
    if (type == LootType::Jump) {
        JumpTime = config.JumpTime();
        if (hud) hud->RedrawJumpTime(1);
        return;
    }
    _lastLootType = type;
    if (type == LootType::InfinitySpeed) {
        InfinitySpeed = true;
        if (_movement) _movement->bonusSpeed = true;
        if (hud) hud->UpdateRunBarColor();
        return;
    }
    if (type == LootType::Wings) {
        JumpTime = config.JumpTime();
        if (hud) hud->RedrawJumpTime(1);
        return;
    }
    const int index = WeaponIndexOf(type);
    if (index < 0 || !_character) return;
    // A weapon already in hand only gains magazines. Skins and the first pickup bonus below apply
    // only when the weapon changes.
    if (_character->IsCurrentWeapon(index)) {
        _character->AddMagazine(type == LootType::Weapon_2 ? 10 : 1);
        return;
    }
    _character->SwitchWeeapon(index);
    const LootType selected = CurrentSelection().weapon;
    // The chosen store weapon gets its first store skin when the matching kind is picked up.
    // Weapon_17 matches a pickup of Weapon_1, while the other two match their own kind.
    const bool skinned = (selected == LootType::Weapon_19 && type == LootType::Weapon_19) ||
                         (selected == LootType::Weapon_17 && type == LootType::Weapon_1) ||
                         (selected == LootType::Weapon_18 && type == LootType::Weapon_18);
    if (skinned) {
        const StoreWeaponPreset store = config.GetStoreWeapon(selected);
        if (!store.Skins.empty()) {
            _character->SetWeaponSkin(store.Skins[0]);
            _character->UpdateMagazinesSkin();
        }
    }
    // The first pickup bonus needs a chosen weapon and is given once per body, as Respawn does not
    // reset the flag. Later pickups, or any pickup with no weapon chosen, end here.
    if (selected == LootType::None || _firstPickupBonusGiven) {
        if (type == LootType::Weapon_ControlledRocket || type == LootType::Weapon_2) _character->AddMagazine(9);
        return;
    }
    // Set before the kind is tested, so a first weapon that is neither a rifle nor an SMG uses up
    // the bonus and gains nothing.
    _firstPickupBonusGiven = true;
    const StoreWeaponType kind = config.GetStoreWeapon(type).Type;
    if (kind == StoreWeaponType::Rifle || kind == StoreWeaponType::SMG) _character->AddMagazine(1);
}

// What this does depends on the last pickup: a weapon still in hand gains magazines, one no longer
// held is equipped again, and a bonus is renewed. With no pickup yet, the index is -1 and nothing
// happens.
void Player::AddMagazine() { PickUpLoot(_lastLootType); }

// Ends wall vision and the speed bonus. Wings time is left as it is; Respawn is what clears that.
void Player::CancelAllBonuses() {
    PlayerHud* hud = Hud();
    if (hud) hud->CancelWallVision();
    InfinitySpeed = false;
    if (_movement) _movement->bonusSpeed = false;
    if (hud) hud->UpdateRunBarColor();
}

int Player::WeaponId() const { return _character ? _character->CurrentWeaponId() : 0; }

// ---- Fire, aim, view -----------------------------------------------------------------------

void Player::Attack(AttackStatus status) {
    if (!_character) return;
    switch (status) {
        case AttackStatus::Start:
            _character->TryToFire(Character::FirePhase::Started);
            // On a sandbox map the player's first shot sets the agents moving. Every later shot
            // sets the same flags again, which also reaches agents added since. References to
            // agents that are gone come back null and are passed over.
            if (SandboxMapSelected())
                if (AgentsHost* host = AgentsHost::Current()) {
                    for (const Ref<Nextbot>& n : host->AgentsNextbots())
                        if (Nextbot* bot = n.Get()) bot->SandboxCanMove = true;
                    for (const Ref<GameObject>& a : host->AgentsAllies())
                        if (GameObject* o = a.Get())
                            if (Allies* ally = o->GetComponent<Allies>()) ally->SandboxCanMove = true;
                }
            break;
        case AttackStatus::Doing: _character->TryToFire(Character::FirePhase::Performed); break;
        case AttackStatus::Ended: _character->TryToFire(Character::FirePhase::Canceled); break;
    }
}

void Player::DoAim() {
    if (_character) _character->HoldingButtonAim = !_character->HoldingButtonAim;
}

void Player::DisableAim() {
    if (_character) _character->HoldingButtonAim = false;
}

void Player::ShowHands(bool active) {
    for (const Ref<GameObject>& hand : _handsView)
        if (GameObject* h = hand.Get()) h->SetActive(active);
}

void Player::ShowBodyView(bool active) {
    if (GameObject* body = _bodyView.Get()) body->SetActive(active);
}

void Player::ForceUpdateComponents() {
    // The weapon interface elements re-bind here once they exist.
}

// ---- Cars ----------------------------------------------------------------------------------

void Player::GetInCar(Car* car) {
    if (!car) return;
    // The reference is set and the car is told while the player is still active. Deactivating
    // comes last, and from then on GetDamage and Death start no routines.
    _currentCar.Reset(car);
    car->GetInCar(this);
    GetGameObject()->SetActive(false);
}

void Player::ConstructToolStart() {
    if (ConstructTool* tool = Tool()) tool->ConstructToolStart();
}

void Player::ConstructToolStop() {
    if (ConstructTool* tool = Tool()) tool->ConstructToolStop();
}

ConstructTool* Player::Tool() const { return GetComponent<ConstructTool>(); }

InteractableGravyObject* Player::TargetInteractableGravyObject() const {
    const ConstructTool* tool = Tool();
    return tool ? tool->TargetInteractableGravyObject() : nullptr;
}

void Player::GetOutCar() {
    // The player is activated before the car is looked up, so a call without a car still brings
    // the body back.
    GetGameObject()->SetActive(true);
    Car* car = _currentCar.Get();
    if (!car) return;
    car->GetOutCar();
    // The local pointer is needed for the exit point, so _currentCar is cleared only after the
    // move.
    Teleport(car->ExitPoint());
    _currentCar.Reset();
    // Ends a long jump that was still active when the player got in, which also stops the wings'
    // flapping and music.
    Jump(false);
}

}  // namespace game
