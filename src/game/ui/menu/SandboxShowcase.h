#pragma once
/// A developer aid for looking at the sandbox spawner in a real window. With the
/// environment variable FLATFACE_SANDBOX_SHOTS=<prefix> the game adds it at
/// start. Once a sandbox match shows it opens the spawner and writes one
/// screenshot of each tab (<prefix>-tab0.png .. -tab4.png), closes it, spawns
/// allies and nextbots through the window's items and begins the fight
/// (<prefix>-allies.png when an ally strikes in view), then puts a building
/// piece between the player and two more nextbots (<prefix>-construct.png as they
/// walk round it).
#include <string>

#include "engine/core/Core.h"

namespace game {

class SandboxShowcase : public engine::Component {
public:
    /// Adds the showcase to a new object when the environment asks for it.
    static void AttachIfAsked();

    std::string prefix;
    void Update() override;

private:
    void Shoot(const std::string& moment);
    float _clock = 0.0f;
    int _step = 0;
    bool _alliesShot = false;
    float _constructClock = -1.0f;
};

}  // namespace game
