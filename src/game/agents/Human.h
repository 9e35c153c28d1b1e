#pragma once
/// A computer-controlled human. It walks from one random point of the map to the
/// next along a navigation path, flees from nextbots that come within sight (8 m), picks
/// up weapons and jetpack fuel, and, once armed, slows down to aim at the nearest
/// nextbot and shoots at it. At zero health it falls as a ragdoll pushed away
/// from its killer, then respawns (or, in deathmatch, is hidden for the round).
///
/// Five routines run side by side while it lives: SearchEnemies (the target),
/// MoveSpeedRandomize (the stroll speed), MoveBetweenPoints (paths and flight),
/// Jumping (the jetpack) and Shooting. Death stops them all; StartMoving starts
/// them afresh.
#include <utility>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/agents/IPlayer.h"
#include "game/agents/PlayersCore.h"

namespace game {

class SimpleWeapon;

class Human : public PlayersCore {
public:
    Human() : PlayersCore(game::PlayerType::Human) {}

    /// Radius of the nextbot search and of the flight trigger on this map, metres
    /// (Configuration::HumanSearchRadius).
    static float SearchRadius();
    /// A fleeing human calms down when choosing a new point with its target farther than this.
    static constexpr float CalmRadius = 13.0f;
    /// Physics layer of nextbot bodies the search looks at.
    static constexpr int SearchLayerMask = 1 << 19;
    /// Seconds between searches.
    static constexpr float SearchPeriod = 0.5f;
    /// How far a fleeing human runs away (metres) and how far around that point it may end.
    static constexpr float FleeDistance = 20.0f;
    static constexpr float FleeSpread = 10.0f;
    /// Jetpack climb speed, metres per second.
    static constexpr float JetpackLift = 10.0f;
    /// A walker that gets less than BlockedDistance metres in BlockedSeconds (something stands
    /// in its way) gives up its destination.
    static constexpr float BlockedDistance = 0.5f;
    static constexpr float BlockedSeconds = 2.0f;
    /// How long a blocked walker steps aside (and a little back) before it chooses again.
    static constexpr float SidestepSeconds = 0.6f;
    /// Frames a human on a map with floors looks for a path that starts on its own floor before
    /// it takes any path it found.
    static constexpr int MaxFloorAttempts = 30;
    /// Failed path choices in a row after which a human takes itself to be stranded off the
    /// walkable ground (a roof or a prop top a jetpack flight left it on) and walks off it.
    static constexpr int StrandedAttempts = 30;
    /// How far around it a stranded human looks for walkable ground to walk or drop to, metres.
    static constexpr float StrandedSearch = 24.0f;
    /// Highest ledge (metres above the feet) a walker lifts itself over when its path climbs one.
    static constexpr float MaxLedge = 0.6f;
    /// Push given to each ragdoll part on a kill (horizontal, away from the killer).
    static constexpr float DeathPush = 20.0f;

    /// Template data (set by the builder before the object wakes).
    struct TemplateData {
        engine::Ref<engine::GameObject> jetpackObject;
        engine::Ref<engine::ui::WorldText> nicknameLabel;
    };
    void SetTemplateData(const TemplateData& data);

    /// Moves the human to `point` at once (controller off, move, controller on).
    void ForceMoveToPoint(const engine::Vector3& point);
    /// Shows `name` above the human in `color`.
    void SetNikname(const std::string& name, const engine::Color& color);
    /// The text currently shown above the human.
    std::string Nikname() const;
    /// (Re)starts the behaviour: no fuel, controller on, ragdoll off, weapon layer off,
    /// the five routines. Called on the first frame and after a respawn.
    void StartMoving();
    /// Shows the outline through walls when `playerType` is not Human and the HUD's
    /// wall vision is on; hides it otherwise.
    void TryToShowOutline(game::PlayerType playerType);

    // IPlayer (the state lives in PlayersCore)
    void Death() override;
    void GetDamage(float size, IPlayer* from) override;
    void PickUpLoot(LootType type) override;

    /// Puts weapon `weaponId` (0..3) in hand with `bulletsCount` rounds (any other one away).
    void ShowWeapon(int weaponId, int bulletsCount);
    /// Puts every weapon away with no rounds.
    void HideWeapon();
    /// Weapon layer on for a weapon type ("WeaponType" = type - 1), its weight to 1 in 0.3 s.
    void EnableWeaponAnimations(LootType type);
    /// Weapon layer off ("WeaponType" = -1), its weight to 0 in 0.3 s.
    void DisableWeaponAnimations();
    /// Ragdoll on (animator off, bodies dynamic, colliders on) or off.
    void ActiveBodyPhysics(bool active);
    /// Computes a path on the walkable areas from under the human (at the destination's
    /// height) to `point` into the current path; whether one was found.
    bool RecalculatePath(const engine::Vector3& point);
    /// One frame's walk towards `target` at the current speed; whether the human is then
    /// within 0.3 m of it. Does nothing (not arrived) once the round has ended.
    bool MoveToPoint(const engine::Vector3& target);

    // ---- What the human is doing (reports, tests) ------------------------------------------
    IPlayer* TargetNextbot() const;
    bool Fleeing() const { return _runFromNextbot; }
    bool Shooting() const { return _shooting; }
    float MoveSpeed() const { return _moveSpeed; }
    float JumpTime() const { return _jumpTime; }
    bool JumpActive() const { return _jumpActive; }
    SimpleWeapon* CurrentWeapon() const { return _currentWeapon.Get(); }
    std::vector<SimpleWeapon*> Weapons() const;
    const engine::NavMeshPath& AiPath() const { return _aiPath; }
    const engine::Vector3& Destination() const { return _destination; }
    engine::GameObject* JetpackObject() const { return _jetpackObject.Get(); }
    const std::vector<engine::Ref<engine::ParticleSystem>>& JetpackFlames() const { return _jetpackFlame; }
    /// The ragdoll: each part's body and its collider.
    const std::vector<std::pair<engine::Ref<engine::Rigidbody>, engine::Ref<engine::Collider>>>& BodyParts() const {
        return _bodyParts;
    }
    engine::Animator* BodyAnimator() const { return _myAnimator.Get(); }
    bool OutlineShown() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEveryFrame() override;
    bool StillTimeCounts() const override { return !_runFromNextbot && PlayersCore::StillTimeCounts(); }

private:
    engine::Routine SearchEnemies();
    engine::Routine MoveSpeedRandomize();
    engine::Routine MoveBetweenPoints();
    engine::Routine Jumping();
    engine::Routine ShootingRoutine();
    /// Picks the next destination (fleeing or strolling) and its path; whether the path is usable.
    bool ChooseDestination();
    /// The nearest place around a stranded human (off the navigation mesh) with walkable
    /// ground under it, straight across the ground from it; false when there is none.
    bool WayOffStranding(engine::Vector3& point) const;
    /// Whether the walk has stalled (see BlockedSeconds); restarts the watch when it moves.
    bool Blocked();
    float DistanceTo(IPlayer* other) const;
    void SetTarget(IPlayer* target);
    void Dress(const std::string& modelName);
    engine::Outline* BodyOutline();

    engine::Ref<engine::GameObject> _jetpackObject;
    engine::Ref<engine::ui::WorldText> _nicknameLabel;
    engine::NavMeshPath _aiPath;
    engine::Ref<engine::Component> _targetNextbot;
    engine::Ref<engine::CharacterController> _myController;
    float _moveSpeed = 0.0f;
    engine::Vector3 _lookTarget{0.0f};
    float _jumpTime = 0.0f;
    bool _jumpActive = false;
    /// The controller stood on the ground after this frame's fall step.
    bool _onGround = false;
    bool _fallPending = false;  // grounded at the frame's start: the walk's move carries the fall
    std::vector<engine::Ref<engine::ParticleSystem>> _jetpackFlame;
    engine::Ref<engine::Animator> _myAnimator;
    float _animatorTargetMoveSpeed = 0.0f;
    float _animatorCurrentMoveSpeed = 0.0f;
    std::vector<engine::Ref<SimpleWeapon>> _weapons;
    engine::Ref<SimpleWeapon> _currentWeapon;
    bool _shooting = false;
    std::vector<std::pair<engine::Ref<engine::Rigidbody>, engine::Ref<engine::Collider>>> _bodyParts;
    engine::Ref<engine::Outline> _bodyOutline;
    engine::Ref<engine::AudioSource> _myAudioSource;

    /// The flight flag of MoveBetweenPoints (kept here so the report sees it).
    bool _runFromNextbot = false;
    bool _needChangePoint = false;
    bool _sidestep = false;
    int _failedChoices = 0;  // path choices in a row that found no path
    engine::Vector3 _destination{0.0f};
    engine::Vector3 _progressAnchor{0.0f};
    double _progressSince = 0.0;
    engine::TweenHandle _layerTween;
};

}  // namespace game
