#pragma once
/// The spawner of the sandbox maps: nextbots, toilets, allies, building pieces and cars
/// made in front of the local player and listed on its level (Nextbots, Allies, Cars).
#include "engine/core/Core.h"
#include "game/data/Configuration.h"

namespace game {

class Level;
class Nextbot;

class SandboxSpawner {
public:
    explicit SandboxSpawner(Level& level) : _level(level) {}
    SandboxSpawner(const SandboxSpawner&) = delete;
    SandboxSpawner& operator=(const SandboxSpawner&) = delete;

    /// Where a sandbox nextbot, toilet or ally appears in front of the local player: from 6 m
    /// ahead, up to 20 wandering tries (up to 2 m more on x and on z each time) at the nearest
    /// "Walkable" navigation point within 50 m; 6 m ahead when all fail.
    engine::Vector3 SandboxWalkablePoint() const;
    /// A nextbot of the preset, listed with fresh player info.
    Nextbot* SandboxSpawnNextbot(const NextbotInfoPreset& preset);
    /// The toilet "ToiletNextbot_{StoreId}" of the toilets bundle, listed as a nextbot.
    Nextbot* SandboxSpawnToilet(const NextbotInfoPreset& preset);
    /// The ally "Allies_{id}" of the allies bundle, listed in Allies.
    engine::GameObject* SandboxSpawnAllies(int id);
    /// The building piece named after the preset's type, 8 m ahead, listed in Cars.
    engine::GameObject* SandboxSpawnConstructObject(const ConstructObjectPreset& preset);
    /// The car "Car_{Name}", 6 m ahead plus up to 2 m on x and z, listed in Cars.
    engine::GameObject* SandboxSpawnCar(const CarInfoPreset& preset);

private:
    Level& _level;
};

}  // namespace game
