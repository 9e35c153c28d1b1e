#pragma once
/// A developer aid for looking at pickups in a real window. With the environment
/// variable FLATFACE_LOOT_SHOTS=<prefix> the level adds it. Once the match shows
/// and pickups are out, it brings a video-paid pickup and two ordinary ones to
/// the ground a few metres ahead of the player's camera and writes
/// <prefix>-pickups.png, then <prefix>-pickups2.png a moment later (they turn
/// and bob between the two).
#include <string>

#include "engine/core/Core.h"

namespace game {

class LootShowcase : public engine::Component {
public:
    /// Adds the showcase to the level object when the environment asks for it.
    static void AttachIfAsked(engine::GameObject* level);

    std::string prefix;
    void Update() override;

private:
    void Shoot(const char* moment);
    float _clock = 0.0f;
    int _step = 0;
};

}  // namespace game
