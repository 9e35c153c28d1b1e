#pragma once
/// A computer-controlled nextbot: a chasing monster on a navigation agent. It
/// patrols random "Loot" points, takes as its target the first living
/// participant whose body enters its detection trigger (sandbox and mission
/// maps: it picks one itself), chases it and kills or hurts it by touch. Three
/// looks share the class: the ordinary flat face that always turns to the
/// camera, the toilet (an animated body that strikes through its attack
/// animation, see AttackTrigger) and the helicopter (fires rockets).
///
/// Index: template data and state; Set / MissionSetup / StartMoving; the
/// routines (patrol, chase, sandbox chase, speed, jump, melee, rockets,
/// buildings); damage and death.
#include <string>

#include "engine/core/Core.h"
#include "game/agents/IPlayer.h"
#include "game/agents/PlayersCore.h"
#include "game/data/Configuration.h"

namespace engine {
class AudioSource;
class Animator;
class NavMeshAgent;
class SpriteRenderer;
class Collider;
}  // namespace engine

namespace game {

class HealthBar;

/// Physics layer of the nextbots' bodies (what kills a human player by touch).
inline constexpr int NextbotBodyLayer = 19;

class Nextbot : public PlayersCore {
public:
    /// Resource path of the rocket a helicopter fires.
    static constexpr const char* RocketTemplate = "Prefabs/Projectiles/HelicopterRocket";
    /// Resource path of the effect left where a nextbot dies.
    static constexpr const char* DeathEffect = "Prefabs/Effects/NextbotDeathEffect";
    /// Radius of the detection sphere around the face on this map, metres (below the 13 m at
    /// which a chase is given up, so a body that is seen can be chased;
    /// Configuration::NextbotDetectionRadius).
    static float DetectionRadius();
    /// Seconds a patrol walk may stall (less than 1 m covered) before a new point is chosen.
    static constexpr float PatrolGiveUpSeconds = 3.0f;
    /// Seconds a chase may stall (less than 1 m covered, the target out of striking
    /// distance) before the target is given up as unreachable.
    static constexpr float ChaseGiveUpSeconds = 4.0f;
    /// The lunge of the face at a target the body cannot get to (pressed into a corner where
    /// the navigation mesh stops short): how far the face reaches out at most, metres, and
    /// how long the lunge takes out and back, seconds. The reach grows with the body.
    static constexpr float LungeReach = 1.5f;
    static constexpr float LungeSeconds = 0.4f;
    /// Avoidance radius of a patrolling nextbot held up for a while (metres; the template's
    /// is larger), so a jam of several on a stair or in a doorway undoes itself.
    static constexpr float JamRadius = 0.25f;
    /// Seconds a nextbot free to move may stand (less than 1 m covered, neither hopping nor
    /// lunging) before it is nudged a metre along its way.
    static constexpr float StuckNudgeSeconds = 6.0f;

    /// What the template sets (scene data), before Awake.
    struct TemplateData {
        bool isToilet = false;
        bool isHelicopter = false;
        /// Carries the face; turns to the camera; the hop animates its local height.
        engine::Ref<engine::Transform> previewRoot;
        engine::Ref<engine::SpriteRenderer> preview;
        engine::Ref<HealthBar> healthBar;
        /// Where attacks start: a toilet's strike sphere, a helicopter's muzzle.
        engine::Ref<engine::Transform> iosAttackRoot;
        /// Metres to the target below which the melee routine strikes.
        float startFightDistance = 1.0f;
    };
    void SetTemplateData(const TemplateData& data);

    Nextbot() : PlayersCore(game::PlayerType::Nextbot) {}

    // ---- Set-up -----------------------------------------------------------------------------
    /// Dresses the nextbot as `infoPreset` (face, animated face, chase sound), remembers `id`
    /// and places it at `spawnPoint`. A toilet keeps its template's sound unless `playMusic`.
    void Set(const NextbotInfoPreset& infoPreset, const engine::Vector3& spawnPoint, int id, bool playMusic = false);
    /// Makes a freshly set nextbot a mission enemy: health, size factor, health bar, speed.
    void MissionSetup(float health, float size, bool showHealthBar, bool rewriteSpeed, float speed);
    /// Starts the movement, fighting and speed routines (first frame, wave release, respawn).
    void StartMoving();
    /// Warps the agent and the object to `point`; nothing without an agent.
    void ForceMoveToPoint(const engine::Vector3& point);

    // ---- State ------------------------------------------------------------------------------
    /// On sandbox maps the nextbot stays passive (and invulnerable) until this is set.
    bool SandboxCanMove = false;
    /// Navigation settings index used instead of the level's (a giant mission toilet); -1: the level's.
    int AgentTypeIndex = -1;
    float MaxHealth() const { return _maxHealth; }
    /// How many times its template's size the body is (a mission's giant); 1 as built.
    float BodyScale() const;
    /// Metres to the target below which the melee routine strikes: the template's reach,
    /// grown with the body.
    float StartFightDistance() const { return _startFightDistance * BodyScale(); }
    void SetMaxHealth(float value) { _maxHealth = value; }
    engine::Transform* IOSAttackRoot() const { return _iosAttackRoot.Get(); }
    engine::Transform* PreviewRoot() const { return _previewRoot.Get(); }
    bool IsToilet() const { return _isToilet; }
    bool IsHelicopter() const { return _isHelicopter; }
    bool IsMission() const { return _isMission; }
    /// The kind it was dressed as, and the id given at set-up.
    const NextbotInfoPreset& Info() const { return _info; }
    int Id() const { return _id; }
    /// The current target, or nullptr (also once its object is gone).
    IPlayer* Target() const;
    void SetTarget(IPlayer* target);
    /// Walking (patrol) and chasing speeds, metres per second.
    float DefaultSpeed() const;
    float FollowSpeed() const;
    /// The nextbot may move now: alive, its routines running past their start wait, the
    /// match on and the start-of-round countdown over (the report's still time counts then).
    bool ExpectedToMove() const;
    /// The chase figures of the match report.
    struct ChaseFigures {
        /// Seconds spent chasing a target while free to move, and metres covered meanwhile.
        float seconds = 0.0f;
        float distance = 0.0f;
        /// Fastest ground speed over half a second spent wholly chasing, m/s.
        float topSpeed = 0.0f;
        /// Longest stretch with a target without getting 1 m from where it began, seconds.
        float longestStill = 0.0f;
    };
    const ChaseFigures& Chase() const { return _chase; }
    /// The hop runs.
    bool Jumping() const { return _jumping; }
    /// The lunge runs.
    bool Lunging() const { return _lunging; }
    /// Rockets fired so far (the match report and tests read it).
    int RocketsFired = 0;

    // ---- Actions (the routines call them; tests too) ---------------------------------------
    /// The touch strike at the face: kills (100) the target when its body is inside the
    /// sphere; a toilet starts its attack animation instead.
    void TryToTouchPlayer();
    /// One rocket at the target (no checks: HelicopterFighting decides when).
    void FireRocket();
    /// The hop of the face with one strike at its top.
    void Jump();
    /// The face reaches out towards the target (at most LungeReach, never through a wall)
    /// and back, with one strike at its farthest; ordinary nextbots only. Whether it started.
    bool Lunge();

    // ---- IPlayer --------------------------------------------------------------------------
    void Death() override;
    void GetDamage(float size, IPlayer* from) override;
    void PickUpLoot(LootType) override {}

    /// A body entering the detection sphere: a living "Player" or "Human" becomes the
    /// target (never on a sandbox game type).
    void OnBodyEntered(engine::GameObject* body);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override;

protected:
    bool StillTimeCounts() const override { return ExpectedToMove(); }
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEveryFrame() override;

private:
    engine::LogOnce _noRocket;
    engine::Routine MoveBetweenPoints();
    engine::Routine FollowPlayer();
    engine::Routine SandboxFollowPlayer();
    engine::Routine MoveSpeedRandomize();
    engine::Routine CheckNeedJump();
    engine::Routine Fighting();
    engine::Routine HelicopterFighting();
    engine::Routine AttackConstruct();
    engine::Routine ReloadDamage();
    engine::Routine SandboxDeath();
    void LookAtTarget(const engine::Vector3& to);
    void LookAtCamera();
    void SendAgent(const engine::Vector3& to);
    void HoldAgent();
    bool CanMove() const;
    bool HasTarget() const { return Target() != nullptr; }
    bool TargetValid() const;
    void SetAnimatorTrigger(const char* name);
    void DetectBodies();
    void TrackChase();
    void WatchStuck();

    // Template data
    bool _isToilet = false;
    bool _isHelicopter = false;
    engine::Ref<engine::Transform> _previewRoot;
    engine::Ref<engine::SpriteRenderer> _preview;
    engine::Ref<HealthBar> _healthBar;
    engine::Ref<engine::Transform> _iosAttackRoot;
    float _startFightDistance = 1.0f;

    // Run-time state
    float _maxHealth = 100.0f;
    NextbotInfoPreset _info;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::NavMeshAgent> _myAI;
    engine::Ref<engine::Component> _targetObject;  // the target's component (empty once destroyed)
    IPlayer* _targetPlayer = nullptr;
    std::vector<engine::ObjectId> _inside;  // bodies inside the detection sphere last frame
    int _id = -1;
    engine::Ref<engine::Animator> _myAnimator;
    bool _listenerKnown = false;
    float _animatorTargetMoveSpeed = 0.0f;
    float _animatorCurrentMoveSpeed = 0.0f;
    bool _canGetDamage = true;
    bool _isMission = false;
    bool _isSpeedRewrite = false;
    float _rewriteSpeed = 0.0f;
    bool _moving = false;   // StartMoving ran (cleared when the object is deactivated)
    bool _released = false; // the movement routine is past its start-of-match wait
    bool _chasing = false;  // a chase routine is running after the target
    bool _jumping = false;
    bool _lunging = false;
    bool _chaseStalled = false;  // the last chase was given up for standing
    engine::Vector3 _stuckAnchor{0};
    float _stuckFor = 0.0f;
    float _avoidanceRadius = 0.0f;  // the agent's avoidance radius from the template
    bool _awake = false;
    bool _deathCounted = false;
    ChaseFigures _chase;
    engine::Vector3 _chaseLast{0};
    engine::Vector3 _chaseWindowStart{0};
    engine::Vector3 _chaseStillAnchor{0};
    float _chaseWindow = 0.0f;
    float _chaseStill = 0.0f;
    bool _chaseTracking = false;
};

}  // namespace game
