// The sandbox maps' spawner: what the player picks in the spawner window appears in
// front of them and is listed on the level.
#include "game/match/SandboxSpawner.h"

#include "engine/core/Core.h"
#include "engine/nav/Navigation.h"
#include "engine/resources/Resources.h"
#include "game/agents/IPlayer.h"
#include "game/agents/Nextbot.h"
#include "game/data/ResourcesManager.h"
#include "game/match/Level.h"
#include "game/player/Player.h"

namespace game {

using namespace engine;

namespace {

/// The local player's position and flat forward direction (the level's when there is no player).
void PlayerFrame(const Transform* fallback, Vector3& position, Vector3& forward) {
    const Player* player = Player::Instance();
    const Transform* t = player ? player->GetTransform() : fallback;
    position = t->Position();
    forward = t->Forward();
    forward.y = 0.0f;
    // Looking straight up or down leaves almost no length once y is dropped, so world +Z stands in
    // and nothing near zero is normalized. A forward of (0.6, -0.8, 0) becomes (1, 0, 0), while
    // (0, -1, 0) becomes (0, 0, 1).
    forward = Vec3::Magnitude(forward) > 1e-4f ? Vec3::Normalized(forward) : Vector3(0, 0, 1);
}

/// An item of a content bundle made under `parent` at `position`; nullptr (logged) when missing.
GameObject* InstantiateItem(ResourcesManager::Category category, const std::string& name, Transform* parent,
                            const Vector3& position) {
    std::shared_ptr<const BundleItem> item = ResourcesManager::GetItemTemplate(category, name);
    // An item of another kind has no template to instantiate, so it counts as missing too.
    if (!item || item->kind != BundleItemKind::Template) return Log::Fail(nullptr, "Sandbox item not found: {0}", name);
    return Resources::Instantiate(item->templateRef, parent, position, Quaternion(1, 0, 0, 0));
}

}  // namespace

Vector3 SandboxSpawner::SandboxWalkablePoint() const {
    Vector3 p, f;
    PlayerFrame(_level.GetTransform(), p, f);
    const Vector3 ahead = p + f * 6.0f;
    const int walkable = NavMesh::GetAreaFromName("Walkable");
    Vector3 probe = ahead;
    // The probe is not reset between tries, so the offsets add up: by the third try it can be 6 m
    // off on each axis. Without a "Walkable" area the loop is skipped, which also keeps the shift
    // below from getting a negative count.
    for (int attempt = 0; attempt < 20 && walkable >= 0; ++attempt) {
        probe.x += Random::Range(-2.0f, 2.0f);
        probe.z += Random::Range(-2.0f, 2.0f);
        NavMeshHit hit;
        // Each probe keeps the height of the point ahead. The mask has one bit per area, so area 3
        // gives 8.
        if (NavMesh::SamplePosition({probe.x, ahead.y, probe.z}, hit, 50.0f, 1 << walkable)) return hit.position;
    }
    return ahead;
}

Nextbot* SandboxSpawner::SandboxSpawnNextbot(const NextbotInfoPreset& preset) {
    Nextbot* bot = _level.SpawnNextbot(preset, SandboxWalkablePoint(), 0);
    if (!bot) return nullptr;
    // Each bot gets an info object of its own, so no two share one.
    bot->SetPlayerInfo(std::make_shared<GamePlayerInfo>());
    bot->SetPlayerType(PlayerType::Nextbot);
    _level.Nextbots.emplace_back(bot);
    return bot;
}

Nextbot* SandboxSpawner::SandboxSpawnToilet(const NextbotInfoPreset& preset) {
    // Kept in a variable because both the instantiation and Set need it; a second call would pick
    // another random point.
    const Vector3 point = SandboxWalkablePoint();
    GameObject* object = InstantiateItem(ResourcesManager::Category::Toilets,
                                         Format("ToiletNextbot_{0}", preset.StoreId), _level.GetTransform(), point);
    Nextbot* bot = object ? object->GetComponent<Nextbot>() : nullptr;
    if (!bot) return nullptr;
    bot->Set(preset, point, preset.StoreId, false);
    bot->SetPlayerInfo(std::make_shared<GamePlayerInfo>());
    bot->SetPlayerType(PlayerType::Nextbot);
    _level.Nextbots.emplace_back(bot);
    return bot;
}

GameObject* SandboxSpawner::SandboxSpawnAllies(int id) {
    GameObject* object = InstantiateItem(ResourcesManager::Category::Allies, Format("Allies_{0}", id),
                                         _level.GetTransform(), SandboxWalkablePoint());
    if (!object) return nullptr;
    // An object that is no participant gets no player info but is still listed as an ally.
    if (IPlayer* ally = FindParticipant(object)) {
        ally->SetPlayerInfo(std::make_shared<GamePlayerInfo>());
        ally->SetPlayerType(PlayerType::Human);
    }
    _level.Allies.emplace_back(object);
    return object;
}

GameObject* SandboxSpawner::SandboxSpawnConstructObject(const ConstructObjectPreset& preset) {
    Vector3 p, f;
    PlayerFrame(_level.GetTransform(), p, f);
    GameObject* object = InstantiateItem(ResourcesManager::Category::Constructs, EnumName(preset.Type),
                                         _level.GetTransform(), p + f * 8.0f);
    // Building pieces share this list with the cars, so code that walks Cars must not expect a car
    // in each entry.
    if (object) _level.Cars.emplace_back(object);
    return object;
}

GameObject* SandboxSpawner::SandboxSpawnCar(const CarInfoPreset& preset) {
    Vector3 p, f;
    PlayerFrame(_level.GetTransform(), p, f);
    // No navigation probe here: the car keeps the player's height. Facing +Z from the origin, it
    // lands at x from -2 to 2 and z from 4 to 8.
    const Vector3 at = p + f * 6.0f + Vector3(Random::Range(-2.0f, 2.0f), 0.0f, Random::Range(-2.0f, 2.0f));
    GameObject* object =
        InstantiateItem(ResourcesManager::Category::Cars, "Car_" + preset.Name, _level.GetTransform(), at);
    if (object) _level.Cars.emplace_back(object);
    return object;
}

}  // namespace game
