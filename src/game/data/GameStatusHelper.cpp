#include "game/data/GameStatusHelper.h"

#include "engine/core/Core.h"
#include "game/data/Saves.h"

namespace game {

namespace {
bool g_created = false;
}

bool GameStatusHelper::Created() { return g_created; }

void GameStatusHelper::Create() {
    if (g_created || engine::Scene::Current() == nullptr) return;
    engine::GameObject* go = engine::GameObject::Create("[Orbel/Saves.Helper]");
    go->AddComponent<GameStatusHelper>();
    // One scene lives from launch to exit, so the object survives every map change as it is.
    g_created = true;
}

void GameStatusHelper::OnApplicationQuit() { Saves::Save(); }
void GameStatusHelper::OnApplicationPause(bool paused) {
    if (paused) Saves::Save();
}
void GameStatusHelper::OnApplicationFocus(bool focused) {
    if (!focused) Saves::Save();
}
void GameStatusHelper::OnDestroy() {
    // A later scene may need its own helper.
    g_created = false;
    if (Saves::Loaded()) Saves::Save();
}

}  // namespace game
