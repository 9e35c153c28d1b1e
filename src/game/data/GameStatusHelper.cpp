#include "game/data/GameStatusHelper.h"

#include "engine/core/Core.h"
#include "game/data/Saves.h"

namespace game {

namespace {
bool g_created = false;
/// The one helper that reacts; any other copy stays silent so that every moment saves once.
GameStatusHelper* g_active = nullptr;
/// The quit has been saved: the helper's destruction right after it writes nothing new.
bool g_quitSaved = false;
}  // namespace

void GameStatusHelper::SaveForQuit() {
    if (g_quitSaved) return;
    g_quitSaved = true;
    Saves::Save();
}

bool GameStatusHelper::Created() { return g_created; }

void GameStatusHelper::Awake() {
    if (g_active && g_active != this) return;
    g_active = this;
    g_created = true;
    g_quitSaved = false;
}

void GameStatusHelper::Create() {
    if (g_created || engine::Scene::Current() == nullptr) return;
    engine::GameObject* go = engine::GameObject::Create("[Orbel/Saves.Helper]");
    go->AddComponent<GameStatusHelper>();
    // One scene lives from launch to exit, so the object survives every map change as it is.
    g_created = true;
}

void GameStatusHelper::OnApplicationQuit() {
    if (g_active == this) SaveForQuit();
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
    if (Saves::Loaded() && !g_quitSaved) Saves::Save();
}

}  // namespace game
