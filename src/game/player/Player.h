#pragma once
/// The local player's body in the match, in its three sides: a first-person
/// Human with weapons, a Nextbot (third-person face, run energy, wings) or the
/// giant SuperTitan (elevated camera that never ends up behind a wall). It owns
/// health and death, the protection windows, touch damage, jumps and wings
/// time, run energy, bonuses, pickups, camera placement, respawn and cars.
/// Movement and weapons live in its companions Character and Movement.
/// A scene singleton: one per match, created by Level::SpawnPlayer.
#include <vector>

#include "engine/core/Core.h"
#include "game/agents/IPlayer.h"
#include "game/data/Configuration.h"
#include "game/tools/TravelRecord.h"

namespace engine {
class AudioSource;
class Camera;
class SpriteRenderer;
class CharacterController;
}  // namespace engine

namespace game {

class Car;
class Character;
class ConstructTool;
class InteractableGravyObject;
class Movement;

/// Plays the camera's fall when the player dies (the death animation of the view):
/// enabled, it tips the camera over; disabled, it puts the camera back.
class CameraFall : public engine::Component {
public:
    /// Seconds the fall takes.
    float duration = 0.7f;
    /// Restarts the fall from time 0.
    void Restart();
    float Progress() const { return _time / duration; }
    void Update() override;
    void OnDisable() override;

private:
    /// Puts the camera in this local pose (through its motion applier when it has one).
    void Pose(const engine::Vector3& position, const engine::Quaternion& rotation);
    float _time = 0.0f;
    bool _stored = false;
    engine::Vector3 _startPosition{0};
    engine::Quaternion _startRotation{1, 0, 0, 0};
};

class Player : public engine::Singleton<Player>, public IPlayer {
public:
    enum class AttackStatus : int { Start = 0, Doing = 1, Ended = 2 };

    /// Everything the template sets on the player (scene data of the resource).
    struct TemplateData {
        game::PlayerType myType = game::PlayerType::Human;
        engine::Ref<engine::Camera> mainCamera;
        int cameraBorderMask = 1;
        std::vector<engine::Ref<engine::GameObject>> handsView;
        engine::Ref<engine::GameObject> bodyView;
        engine::Ref<engine::Transform> superTitanCameraPoint;
        engine::Ref<engine::Transform> cameraFetchPoitn;
        engine::Ref<engine::Transform> thirdPersonViewRoot;
        engine::Ref<engine::SpriteRenderer> thirdPersonViewIcon;
        engine::Ref<engine::GameObject> jumpObject;  ///< the wings (may be empty); their animator's "Fly" flaps them
        engine::Ref<engine::AudioSource> jumpMusic;  ///< loop played while the long (wings) jump lasts (may be empty)
    };
    /// Builders call it inside their build scope, before Awake.
    void SetTemplateData(const TemplateData& data);

    // ---- IPlayer ----------------------------------------------------------------------------
    engine::Transform* RootObject() const override { return GetTransform(); }
    float Health() const override { return _health; }
    void SetHealth(float value) override { _health = value; }
    game::PlayerType PlayerType() const override { return _playerType; }
    void SetPlayerType(game::PlayerType type) override { _playerType = type; }
    const GamePlayerInfoRef& PlayerInfo() const override { return _playerInfo; }
    void SetPlayerInfo(GamePlayerInfoRef info) override { _playerInfo = std::move(info); }
    void Death() override;
    /// The no-damage time after a spawn runs (the player is alive and cannot be hurt yet).
    bool Untouchable() const override { return !_canGetDamage && !IsDead(); }
    /// Ignored while protected (creation, after death until the respawn timer ends), dead,
    /// at round end or invulnerable. `from` may be null (no push, no point).
    void GetDamage(float size, IPlayer* from) override;
    void PickUpLoot(LootType type) override;

    // ---- Events -----------------------------------------------------------------------------
    /// The equipped weapon ran dry with no spare magazine (true) or got one again (false):
    /// the HUD pulses its add-ammo button meanwhile.
    engine::Event<bool> AddAmmoHighlight;

    // ---- State ------------------------------------------------------------------------------
    engine::Camera* MainCamera() const { return _mainCamera.Get(); }
    bool IsInvulnerable = false;
    /// Developer switch (FLATFACE_INVULNERABLE=1, read once): the local player takes no
    /// damage at all, whatever the match does to IsInvulnerable.
    static bool DebugInvulnerable();
    /// Participants the player killed and times it died, this match (the match report).
    int KillsInMatch = 0;
    int DeathsInMatch = 0;
    /// Health taken off the player by damage in this match (over every life).
    float HealthLostInMatch = 0.0f;
    /// Lengths of this match's lives, seconds of game time: those ended by a death, and those
    /// cut short by a new round's respawn (the report adds the life still running).
    std::vector<float> LivesDiedS;
    std::vector<float> LivesCutS;
    /// Seconds the current life has lasted (0 while dead).
    float CurrentLifeS() const;
    bool InfinitySpeed = false;
    /// Remaining wings time, seconds.
    float JumpTime = 0.0f;
    Character* CharacterCore() const { return _character.Get(); }
    Movement* CharacterMovement() const { return _movement.Get(); }
    Car* CurrentCar() const { return _currentCar.Get(); }
    bool IsConstructToolUsing = false;
    /// Equipped weapon index of the character (0: empty hands).
    int WeaponId() const;
    /// Damage is taken (the protection window is over).
    bool CanGetDamage() const { return _canGetDamage; }
    /// A nextbot's run energy, 0..1.
    float RunEnergy() const { return _runEnergy; }
    bool ThirdPersonView() const { return _thirdPersonView; }
    bool JumpActive() const { return _jumpActive; }
    LootType LastLootType() const { return _lastLootType; }
    /// Distance walked and the longest still stretch while alive and playing (the match report).
    const TravelRecord& Travel() const { return _travel; }
    /// Shots fired this match, by this body and the ones it took over from.
    int ShotsInMatch() const;
    /// A change of side: this new body takes over the match's figures of the one it
    /// replaces (kills, deaths, shots, distance, the longest still stretch).
    void TakeOverMatchFigures(const Player& before);
    /// Distance the super titan's camera is pulled from its body point, metres.
    float CameraRayDistance() const { return _cameraRayDistance; }

    // ---- Operations -------------------------------------------------------------------------
    /// Brings the player back at a random point (or the side's spawn point in deathmatch).
    void Respawn();
    void Attack(AttackStatus status);
    void DoAim();
    void DisableAim();
    /// The jump button pressed (true) or released (false).
    void Jump(bool active);
    void ShortJump();
    /// The add-ammo reward: repeats the last pickup.
    void AddMagazine();
    void CancelAllBonuses();
    /// Sets the third-person face to the picture of nextbot skin `skinId` (an id out of
    /// the skin table changes nothing).
    void ForceSetSkin(int skinId);
    /// The nextbot skin last set by ForceSetSkin, or -1 (the default face).
    int SkinId() const { return _skinId; }
    void SwitchCameraView();
    void ShowHands(bool active);
    void ShowBodyView(bool active);
    void ForceUpdateComponents();
    void GetInCar(Car* car);
    void GetOutCar();
    /// The construct tool (sandbox maps): the move button pressed / released.
    void ConstructToolStart();
    void ConstructToolStop();
    /// The tool's companion, and the piece it holds (nullptr when none).
    ConstructTool* Tool() const;
    InteractableGravyObject* TargetInteractableGravyObject() const;
    /// Places the camera for the side and view (super titan point, third person, first person).
    void SetCameraView();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    /// A nextbot's third-person view keeps in front of obstacles behind the face.
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine StartWeaponRoutine();
    engine::Routine NonDamageTimer();
    /// Starts the protection timer, stopping the one before.
    void RestartNonDamageTimer();
    engine::Routine DeathRoutine();
    engine::Routine PushBack(engine::Vector3 from);
    void UpdateSuperTitanCamera();
    void DressNextbotFace();
    void Teleport(const engine::Vector3& position);
    void AfterStartWeapon();
    /// The wings flap (their "Fly") and their loop plays while the long jump lasts.
    void SetFlying(bool flying);

    // Template data
    game::PlayerType _myType = game::PlayerType::Human;
    engine::Ref<engine::Camera> _mainCamera;
    int _cameraBorderMask = 1;
    float _cameraRayDistance = 5.0f;
    std::vector<engine::Ref<engine::GameObject>> _handsView;
    engine::Ref<engine::GameObject> _bodyView;
    engine::Ref<engine::Transform> _superTitanCameraPoint;
    engine::Ref<engine::Transform> _cameraFetchPoitn;
    engine::Ref<engine::Transform> _thirdPersonViewRoot;
    engine::Ref<engine::SpriteRenderer> _thirdPersonViewIcon;
    int _skinId = -1;
    engine::Ref<engine::GameObject> _jumpObject;
    engine::Ref<engine::AudioSource> _jumpMusic;

    // State
    float _health = 100.0f;
    game::PlayerType _playerType = game::PlayerType::Human;
    GamePlayerInfoRef _playerInfo;
    engine::Ref<Character> _character;
    engine::Ref<Movement> _movement;
    engine::Ref<engine::CharacterController> _controller;
    engine::Ref<CameraFall> _cameraAnimator;
    engine::Ref<Car> _currentCar;
    bool _canGetDamage = false;
    /// The one protection timer running (a respawn replaces it, so an older one cannot end
    /// the protection early).
    engine::RoutineHandle _nonDamageTimer;
    bool _thirdPersonView = false;
    bool _jumpActive = false;
    bool _firstPickupBonusGiven = false;
    float _runEnergy = 1.0f;
    LootType _lastLootType = LootType::None;
    TravelRecord _travel;
    /// Shots of the bodies this one took over from.
    int _shotsBefore = 0;
    /// Game time the current life began, negative while dead.
    double _lifeStart = 0.0;
};

/// The weapon index of a pickup kind (-1 for None and the bonus kinds).
int WeaponIndexOf(LootType type);

}  // namespace game
