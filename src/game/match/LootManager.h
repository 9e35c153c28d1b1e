#pragma once
/// Keeps the map stocked with pickups while a match runs. One per map (on the
/// map's "LootManager" point, the centre of the loot search). Its generator
/// routines each keep one kind of pickup topped up to a fixed count: on every
/// frame a short list gets a new pickup at a random "Loot" navigation point
/// near the manager, unless a downward ray finds a no-pickup volume (physics
/// layer 21) there. Which generators run depends on the local player's side
/// and the selected map; a super titan gets none.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Core.h"
#include "game/data/Configuration.h"
#include "game/maps/MapKinds.h"

namespace game {

class Loot;

class LootManager : public engine::Singleton<LootManager> {
public:
    using LootList = std::vector<engine::Ref<Loot>>;

    /// One generator: the list it fills, what it spawns, and how many it keeps.
    struct Generator {
        const char* name = "";
        LootList* list = nullptr;
        std::function<LootType()> kind;
        int target = 0;
    };

    /// Creates the pickup of `type` under the manager at `point`.
    Loot* SpawnLoot(LootType type, const engine::Vector3& point);
    /// Unlists a pickup: from the shotguns, else from the Weapon_20 list, else from the
    /// general list. Launchers, wings and the sandbox weapons stay listed once taken.
    void RemoveLoot(Loot* loot);
    /// Stops the generators, destroys every listed pickup but the Weapon_20 ones (they
    /// stay on the map, unlisted, until the restart after), empties the lists and starts
    /// again 0.1 s later.
    void ForceClear();

    /// The generators a match of `side` on `map` with `gameType` runs (empty for a super titan).
    std::vector<Generator> GeneratorsFor(PlayerType side, MapType map, GameType gameType);

    const LootList& Loots() const { return _loots; }
    const LootList& Shotguns() const { return _shotguns; }
    const LootList& Launchers() const { return _launchers; }
    const LootList& Wings() const { return _wings; }
    const LootList& Weapons20() const { return _weapons20; }
    /// Every pickup now under the manager (listed or not).
    std::vector<Loot*> AliveLoot() const;

    /// Pickups taken in this run, by kind and by who took them (the match report shows them).
    static std::map<LootType, int>& TakenByKind();
    struct TakenBy {
        int player = 0;
        int humans = 0;
        int nextbots = 0;
        /// The same, by kind.
        std::map<LootType, int> playerKinds, humanKinds, nextbotKinds;
    };
    static TakenBy& TakenByWho();

    void Awake() override;
    void Start() override;

private:
    engine::Routine StartWhenPlayerExists();
    engine::Routine RestartLater();
    engine::Routine GeneratorRoutine(Generator generator);
    void StartGenerators();
    /// A point for a new pickup, or nothing when a no-pickup volume is there.
    bool PickPoint(engine::Vector3& point) const;

    LootList _loots, _shotguns, _launchers, _wings, _weapons20;
    LootList _weapons8, _weapons10;
    LootList _previousWeapons20;  ///< the Weapon_20 pickups kept from the round before
};

}  // namespace game
