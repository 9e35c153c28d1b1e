/*
 * Stages pickups in front of the player and photographs them twice. AttachIfAsked adds the
 * component, and Update then drives it by _step: 0 waits and arranges, 1 takes the first picture,
 * 2 the second, and 3 is finished. _clock times each step and restarts once the pickups are
 * placed.
 */
#include "game/match/LootShowcase.h"

#include <cstdlib>

#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "game/match/Loot.h"
#include "game/match/LootManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"

namespace game {

using namespace engine;

void LootShowcase::AttachIfAsked(GameObject* level) {
    const char* prefix = std::getenv("FLATFACE_LOOT_SHOTS");
    // An unset or empty variable leaves the level without the component.
    if (!prefix || !*prefix || !level) return;
    level->AddComponent<LootShowcase>()->prefix = prefix;
}

// The log line is written even when no window is open and no picture is requested.
void LootShowcase::Shoot(const char* moment) {
    if (Platform* platform = Platform::Instance(); platform && platform->IsOpen())
        platform->RequestScreenshot(prefix + "-" + moment + ".png");
    Log::Info(Format("Loot showcase: {0} on frame {1}", moment, Time::frameCount));
}

void LootShowcase::Update() {
    Player* player = Player::Instance();
    LootManager* manager = LootManager::Instance();
    Camera* cam = player ? player->MainCamera() : nullptr;
    if (!player || !manager || !cam) return;
    // Returning before the clock advances means that loading and time outside the game do not
    // count towards the waits.
    if (CurrentGameStatus() != StatusOfGame::Game || LoadingWindowOpen()) return;
    _clock += Time::deltaTime;
    if (_step == 0 && _clock >= 6.0f) {
        Loot* paid = nullptr;
        std::vector<Loot*> plain;
        for (Loot* loot : manager->AliveLoot()) {
            // Takes the first paid pickup and at most two others, matching the two entries in
            // sides below.
            if (loot->IsAdPickup()) {
                if (!paid) paid = loot;
            } else if (plain.size() < 2 && loot->LootKind() != LootType::Jump) {
                plain.push_back(loot);
            }
        }
        if (!paid) {
            // Until 20 seconds the search repeats every frame, since generators may still add a
            // paid pickup; after that it gives up.
            if (_clock > 20.0f) {
                _step = 3;
                Log::Info("Loot showcase: no paid pickup on this map");
            }
            return;
        }
        // On the player's ground, ahead of the camera: the paid one in the middle.
        Vector3 ahead = cam->GetTransform()->Forward();
        // Flattening the view keeps the row level when the camera looks up or down.
        ahead.y = 0;
        ahead = Vec3::Normalized(ahead);
        const Vector3 right = Vec3::Cross(Vector3(0, 1, 0), ahead);
        const Vector3 feet = player->GetTransform()->Position();
        paid->GetTransform()->SetPosition(feet + ahead * 5.0f);
        const float sides[] = {-2.2f, 2.2f};
        for (size_t i = 0; i < plain.size(); ++i)
            plain[i]->GetTransform()->SetPosition(feet + ahead * 4.0f + right * sides[i]);
        Log::Info(Format("Loot showcase: paid {0} with {1} more", EnumName(paid->LootKind()), plain.size()));
        _step = 1;
        _clock = 0.0f;
    }
    if (_step == 1 && _clock >= 0.6f) {
        Shoot("pickups");
        _step = 2;
    }
    // The clock was reset at placement, so this comes about 0.5 s after the first picture, enough
    // for a turn of 45 degrees.
    if (_step == 2 && _clock >= 1.1f) {
        Shoot("pickups2");
        _step = 3;
    }
}

}  // namespace game
