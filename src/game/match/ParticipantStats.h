#pragma once
/// What the match report tells of one participant (the local player, a nextbot,
/// a computer human): kills, deaths, distance covered and the longest time it
/// stood still while it should have been moving. The level puts one on every
/// participant it spawns; it watches its owner every frame and changes nothing.
///   kills: rises of the owner's PlayerInfo.Score (a new round resetting the score is not a kill)
///   deaths: turns from alive to dead
///   distance_m: metres moved while alive (jumps of more than 5 m in a frame are teleports)
///   longest_still_s: longest stretch, while the owner is expected to move (PlayersCore::
///     ExpectedToMove; the player: alive in a running match), without getting 1 m from where it began
///   longest_still_target_s (nextbots): the same, counted only while it has a target
///   top_speed_mps: fastest ground speed over half a second; chase_s, chase_speed_mps (nextbots)
#include "engine/core/Core.h"

namespace game {

class IPlayer;

class ParticipantStats : public engine::Component {
public:
    int kills = 0;
    int deaths = 0;
    float distance = 0.0f;
    float longestStill = 0.0f;
    float longestStillWithTarget = 0.0f;
    /// Seconds spent with a target, and metres covered meanwhile (nextbots).
    float chaseSeconds = 0.0f;
    float chaseDistance = 0.0f;
    /// Fastest ground speed over any half second alive, metres per second.
    float topSpeed = 0.0f;
    /// The same over half seconds spent wholly chasing (nextbots).
    float topChaseSpeed = 0.0f;

    /// The stats on a participant's object, or nullptr.
    static ParticipantStats* Of(const IPlayer* participant);

    void OnEnable() override;
    void Update() override;

private:
    struct StillClock {
        engine::Vector3 anchor{0};
        float seconds = 0.0f;
        bool running = false;
        /// Advances by dt while `counting`; returns the seconds stood still so far.
        float Tick(bool counting, const engine::Vector3& at, float dt);
    };
    bool _known = false;
    bool _wasDead = false;
    int _lastScore = 0;
    const void* _lastInfo = nullptr;
    engine::Vector3 _lastPosition{0};
    engine::Vector3 _windowStart{0};
    float _windowSeconds = 0.0f;
    bool _windowChasing = true;
    StillClock _still, _stillWithTarget;
};

}  // namespace game
