#include "game/data/GameStatusHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/data/Saves.h"

namespace game {

namespace {
bool g_created = false;
/// The one helper that reacts; any other copy stays silent so that every moment saves once.
GameStatusHelper* g_active = nullptr;
}  // namespace

bool GameStatusHelper::Created() { return g_created; }

void GameStatusHelper::Awake() {
    if (g_active && g_active != this) return;
    g_active = this;
    g_created = true;
}

void GameStatusHelper::Create() {
    if (g_created || engine::Scene::Current() == nullptr) return;
    engine::GameObject* go = engine::GameObject::Create("[Orbel/Saves.Helper]");
    go->AddComponent<GameStatusHelper>();
    // One scene lives from launch to exit, so the object survives every map change as it is.
    g_created = true;
}

void GameStatusHelper::OnApplicationQuit() {
    if (g_active == this) Saves::Save();
}
void GameStatusHelper::OnApplicationPause(bool paused) {
    if (paused && g_active == this) Saves::Save();
}
void GameStatusHelper::OnApplicationFocus(bool focused) {
    if (!focused && g_active == this) Saves::Save();
}
void GameStatusHelper::OnDestroy() {
    if (g_active != this) return;
    // A later scene may need its own helper.
    g_active = nullptr;
    g_created = false;
    if (Saves::Loaded()) Saves::Save();
}

}  // namespace game
