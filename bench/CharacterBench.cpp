// The local human's first-person rig: building it (18 weapon models, part of the
// map's start) and one frame of a walking, firing player — character, mover,
// motions, pose and animator (part of the 1 ms simulation budget).
#include <benchmark/benchmark.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/resources/Resources.h"
#include "game/data/Configuration.h"
#include "game/player/Character.h"
#include "game/player/rig/CharacterRig.h"
#include "game/player/weapons/WeaponTunables.h"

using namespace engine;

namespace {

void Prepare() {
    Resources::SetRoot(std::string(FLATFACE_BINARY_DIR) + "/assets");
    game::Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
    game::WeaponTunables::Load(game::WeaponTunables::Path());
}

void Floor() {
    GameObject* o = GameObject::Create("floor");
    o->GetTransform()->SetPosition({0, -0.5f, 0});
    o->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
}

}  // namespace

static void BM_BuildCharacterRig(benchmark::State& state) {
    Prepare();
    Harness h;
    for (auto _ : state) {
        GameObject* player = GameObject::Create("Player");
        game::BuildCharacterRig(player);
        state.PauseTiming();
        h.GetScene().DestroyImmediate(player);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildCharacterRig)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_CharacterFrame(benchmark::State& state) {
    Prepare();
    Harness h;
    Floor();
    GameObject* player = GameObject::Create("Player");
    player->GetTransform()->SetPosition({0, 0.02f, 0});
    game::Character* c = game::BuildCharacterRig(player);
    h.StepFrames(5);
    c->SwitchWeeapon(4);
    Input::SetAxis("Vertical", 0.6f);
    Input::SetAxis("Look X", 3.0f);
    c->TryToFire(game::InputPhase::Started);
    int frame = 0;
    for (auto _ : state) {
        // Bursts with pauses keep the magazine from running dry.
        if (++frame % 60 == 30) c->TryToFire(game::InputPhase::Canceled);
        if (frame % 60 == 0) {
            c->TryToFire(game::InputPhase::Started);
            if (auto* w = c->GetEquippedWeapon()) w->FillAmmunition(0);
        }
        h.Step();
    }
    Input::Reset();
}
BENCHMARK(BM_CharacterFrame)->Unit(benchmark::kMicrosecond);
