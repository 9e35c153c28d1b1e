#pragma once
/// A developer aid for looking at the nextbots in a real window. With the
/// environment variable FLATFACE_NEXTBOT_SHOTS=<prefix> the level adds it to a
/// match. Once the match shows (loading closed): on a sandbox map it brings in a toilet and a helicopter in front of the
/// player with the fight begun; on other maps it puts one nextbot 11 m ahead of the
/// player once the patrols are out; on every map it writes one screenshot of each
/// moment as it happens in view of the player's camera:
///   <prefix>-chase.png       a nextbot chasing the player, 3 to 9 m ahead
///   <prefix>-toilet.png      a toilet in the middle of its attack
///   <prefix>-helicopter.png  a helicopter's rocket just fired
///   <prefix>-unseen.png      (ordinary maps) after the chase shot a second nextbot is
///                            set on the player from behind its right shoulder: the
///                            moment (half a second on at least) it chases from out of
///                            view within 9 m: its edge marker and the red vignette
#include <string>

#include "engine/core/Core.h"

namespace game {

class Nextbot;

class NextbotShowcase : public engine::Component {
public:
    /// Adds the showcase to `level` when the environment asks for it.
    static void AttachIfAsked(engine::GameObject* level);

    std::string prefix;
    void Update() override;

private:
    /// Sandbox maps: a toilet and a helicopter in front of the player, fight begun.
    void BringGuests();
    bool _guests = false;
    /// `point` is `nearest` to `farthest` metres from the player's camera, within the cone
    /// whose half-angle has the cosine `cone` around its view.
    bool InView(const engine::Vector3& point, float nearest, float farthest, float cone = 0.8f) const;
    void Shoot(const char* moment);
    bool _chase = false, _toilet = false, _helicopter = false;
    int _rocketsSeen = 0;
    float _rocketClock = -1.0f;
    float _clock = 0.0f;
    bool _staged = false;
    bool _unseenStaged = false, _unseen = false;
    float _unseenClock = 0.0f;  // seconds since the second chaser was set on the player
};

}  // namespace game
