#pragma once
/// What a participant's moves add up to over a match: the distance it
/// travelled and the longest stretch it spent without getting 1 m away from
/// where the stretch began. Sampled once a frame; a frame that does not count
/// (dead, fleeing, in a car) ends the current stretch. Jumps of more than a few
/// metres in one frame (teleports, respawns) add no distance.
#include "engine/core/Core.h"

namespace game {

class TravelRecord {
public:
    /// Metres a participant must move for a still stretch to end.
    static constexpr float StillRadius = 1.0f;
    /// A step longer than this in one sample is a teleport.
    static constexpr float TeleportStep = 5.0f;

    /// Adds one frame of `dt` seconds that ended at `position`; `counting` false ends the stretch.
    void Sample(const engine::Vector3& position, float dt, bool counting);

    float DistanceMetres() const { return _distance; }
    /// The longest still stretch so far, the running one included.
    float LongestStillSeconds() const { return _longest; }

private:
    bool _started = false;
    engine::Vector3 _last{0}, _anchor{0};
    float _distance = 0.0f, _still = 0.0f, _longest = 0.0f;
};

}  // namespace game
