#pragma once
/// The autoplay bot (`--autoplay`): drives the local player through the real
/// input path, as two thumbs would — a finger in the joystick zone (the
/// floating joystick shows under it) and a finger dragged over the look area,
/// fed as pointer events before the UI event system reads the frame — and
/// presses what the HUD buttons press (fire, aim, jump, add ammo) plus the
/// reload action. It goes for the pickups it lacks (a gun, rounds, fuel; a nextbot's
/// speed and wings), holds JUMP for a long jump when it has fuel and a reason (running
/// from a nextbot, closing on a far human), buys ARMOR (a video) once a match at its first
/// close call. Otherwise it walks to random reachable points along navigation paths,
/// looks around (as a nextbot it hunts the nearest computer human within 30 m
/// instead), jumps over what blocks it, fires in bursts, aims, reloads and
/// taps the HUD's AMMO button once the last magazine is out (sitting through
/// the sponsor break when the magazine costs a video, then tapping CLOSE). When the player
/// dies it taps the respawn window's Respawn (every other death the side's video respawn:
/// a gun for a human, a face for a nextbot, the same wave for the titan) and plays on. Its first seconds
/// follow a fixed script (walk, aim and fire, reload) so that screenshots of
/// those moments are reproducible; with the environment variable
/// FLATFACE_AUTOPLAY_SHOTS=<prefix> (windowed runs) it writes <prefix>-walking.png,
/// <prefix>-aiming.png and <prefix>-reloading.png in the middle of those moments, and
/// <prefix>-death-fall.png in the middle of the view's fall when the player dies,
/// <prefix>-respawn-window.png once the first death's window is up, and
/// <prefix>-round-end-win.png or -lose.png at each round end.
/// On mission maps it fights the waves (turns to the nearest nextbot, fires when it
/// faces it, backs away from one that comes close); when it dies there the respawn
/// window's Continue (by its video, the same attempt) every other death, else its Restart
/// (the mission again); the fail window, should one show, gets RESTART; after the last
/// wave it waits on the complete window (<prefix>-wave.png, <prefix>-mission-death.png,
/// <prefix>-mission-fail.png, <prefix>-mission-complete.png). A
/// dead deathmatch player's spectating window gets the video respawn during its
/// offer, NEW ROUND should the offer pass (<prefix>-spectating.png).
/// FLATFACE_AUTOPLAY_WEAPON=<pickup kind> sets the weapon it takes into the match; with
/// the shots prefix it also writes <prefix>-impact.png, <prefix>-explosion.png and
/// <prefix>-steered.png a few frames after the first bullet impact on concrete, the first
/// explosion and the first steered rocket's view appear.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

class Level;
class MenuWindow;
class Player;
class RespawnWindow;

class AutoplayBot final : public engine::SceneSystem {
public:
    /// Between the platform (-100) and the UI event system (-50).
    int Order() const override { return engine::SystemOrder::InputDrivers; }
    void PollEvents() override;
    /// The weapon the bot takes into a match, chosen on the menu (the match start calls it
    /// before the map loads, since the menu reads the saved choice when it opens).
    static void ChooseStartWeapon(MenuWindow& menu);

    /// Frame on which the bot may start (the HUD must be open too).
    int64_t startFrame = 20;
    /// Pointer ids of the two fingers (clear of the platform's touch ids).
    int moveFinger = 40;
    int lookFinger = 41;
    /// Pointer id of the finger that taps buttons.
    int tapFinger = 42;
    /// Pointer id of the thumb that holds FIRE (and looks while it does).
    int fireFinger = 43;
    /// Seconds of the opening script: walking, then aiming and firing, then reloading.
    float walkSeconds = 3.0f, aimSeconds = 2.5f, reloadSeconds = 2.5f;

    /// What the bot is doing.
    enum class Phase { Waiting, Walk, Aim, Reload, Roam };
    Phase CurrentPhase() const { return _phase; }
    /// Jumps pressed and paths given up (no progress for two seconds) so far.
    int Jumps() const { return _jumps; }
    int Replans() const { return _replans; }

private:
    void Think(float dt);
    void PickTarget(const engine::Vector3& from);
    /// On a nextbot side: a path to the nearest living computer human within ChaseRadius.
    bool ChaseHuman(const engine::Vector3& from);
    /// Loot on purpose, a path to the nearest pickup the bot wants within LootReach (false:
    /// none): a human with empty hands wants a gun; one on its last magazine its own gun's
    /// pickup (a magazine more), any gun once that is spent too; one without fuel a jump
    /// pickup. A nextbot
    /// wants the speed boost and the wings it lacks. A video pickup is taken like a plain one
    /// (the bot sits through the sponsor break).
    bool SeekLoot(const engine::Vector3& from);
    /// The navigation mesh baked for a body like the player's.
    static int PlayerAgentType();
    static constexpr float LootReach = 40.0f;
    /// Holds JUMP for `seconds` with its own finger (with fuel a long jump lasts while it is
    /// held: the jetpack, the wings); FeedJump presses and lifts it.
    void HoldJump(float seconds);
    void FeedJump(float dt);
    int jumpFinger = 44;
    float _jumpHeldFor = 0.0f;
    bool _jumpDown = false;
    engine::Vector2 _jumpAt{0};
    bool _armorAsked = false;
    /// Whether the last path was a chase after a human this far away (metres, -1: not a chase).
    float _chaseDistance = -1.0f;
    static constexpr float ChaseRadius = 30.0f;
    float _chaseTime = 0.0f;
    void Steer(float dt);
    void FeedFingers();
    void SetFire(bool down);
    void SetAim(bool on);
    void Snapshot(const char* moment);
    void WatchWeaponMoments();
    /// Presses and, on the next frame, releases a finger at the button's centre.
    void Tap(engine::ui::Button* button);
    void FeedTap();
    /// While a sponsor break covers the screen: waits, then taps CLOSE. True while one shows.
    bool SitThroughSponsorBreak();
    /// While the respawn window offers RESPAWN: waits a moment, then taps it. True while it shows.
    bool WaitToRespawn();
    /// At a round end: takes the reward (by video or plain), sometimes picks the
    /// other side, then starts the next round, all by taps on the window.
    void PlayRoundEnd(RespawnWindow& window);
    /// The human side (mission and ordinary maps) and the titan: the nearest living nextbot in
    /// sight within FightRadius is turned to and shot when faced; one that comes within its
    /// reach and a margin is run from, backwards with the stick at full deflection (a held
    /// trigger stops a run, so it fires again once the gap has grown). On a mission with none in
    /// sight it walks to the nearest one of the wave. True while it engages one.
    bool FightWaves(float dt);
    static constexpr float FightRadius = 40.0f;
    /// Sets the stick to run (full deflection) away from the nextbots within their reach and
    /// margin metres, along a way of the agent type's mesh open for look metres. False (the
    /// stick untouched) when none is that near.
    bool Flee(Player& player, Level& level, float margin, int agentType, float look);
    static constexpr float TitanMargin = 6.0f, TitanFleeLook = 10.0f;
    /// A human running from a nextbot: a long jump when it has fuel, ARMOR at the first close call.
    void OnTheRun(Player& p);
    /// A human runs from a nextbot this much nearer than its reach (on a mission too) and, on an
    /// ordinary map, shoots only at those within HumanFireRange (the rest are left to come closer).
    static constexpr float HumanMargin = 11.0f, HumanFleeLook = 6.0f, HumanFireRange = 30.0f;
    int _titanShots = 0;
    double _titanShotAt = -100.0;
    /// The fail window (a moment, then RESTART) and the complete window (waits). True while
    /// one of them shows.
    bool PlayMissionEnd();
    /// The spectating window: the video respawn while offered, else NEW ROUND. True while open.
    bool PlaySpectating();

    Phase _phase = Phase::Waiting;
    float _phaseTime = 0.0f;
    // This frame's wishes: stick deflection (-1..1) and look drag (pixels).
    engine::Vector2 _stick{0}, _look{0};
    // Fingers.
    bool _moveDown = false, _lookDown = false;
    /// Frames the joystick has not held the move finger that is down.
    int _moveUntaken = 0;
    engine::Vector2 _moveStart{0}, _movePosition{0}, _lookPosition{0};
    // Navigation.
    std::vector<engine::Vector3> _path;
    size_t _corner = 0;
    float _stuckTime = 0.0f;
    float _bestDistance = -1.0f;  // closest the bot came to the next corner
    float _noProgress = 0.0f;     // seconds since it last came closer
    float _sinceJump = 10.0f;
    int _jumps = 0, _replans = 0;
    bool _wallVisionAsked = false;
    bool _wantFire = false, _fireFingerDown = false;
    engine::Vector2 _firePosition{0};
    engine::Vector3 _lastPosition{0};
    float _nextBurst = 2.0f, _burstLeft = 0.0f;
    float _lookWander = 0.0f;
    float _pitch = 0.0f;  // degrees up the bot has turned the view
    // The tapping finger: 0 idle, 1 press this frame, 2 release this frame.
    int _tapStage = 0;
    engine::Vector2 _tapAt{0};
    float _breakSeen = -1.0f;
    float _deadFor = -1.0f;
    int _deathsSeen = 0;
    int _videoRespawnTries = 0;
    float _roundEndFor = -1.0f;
    int _roundEndsSeen = 0;
    int _roundEndTaps = 0;
    int _sideSwitchedAt = 0;
    float _deadTime = 0.0f;
    bool _reloadAsked = false;
    bool _weaponChosen = false;
    bool _prefixRead = false;
    std::string _shotsPrefix;
    /// Frames left before each weapon moment's picture (-1: not seen yet, 0: taken).
    int _impactIn = -1, _explosionIn = -1, _steeredIn = -1;
    float _missionEndFor = -1.0f, _spectatingFor = -1.0f;
    int _waveShotIn = -1;
    float _huntReplan = 0.0f;
    bool _completeShot = false;
};

}  // namespace game
