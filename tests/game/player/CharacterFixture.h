/*
 * Sets up a small world that each test drives through public calls and frame steps. Construction
 * clears the input, loads the configuration and weapon tunables, builds the floor and the player,
 * then steps five frames so the test starts with a settled body. The character asks for its side
 * and wings time through callbacks that read this object's fields, so a test may change them
 * between steps. Input is global, so it is also reset on destruction and cannot leak into the next
 * test.
 */
#pragma once
// A player body with the full first-person rig on a flat floor, for the character and mover tests.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "game/data/Configuration.h"
#include "game/player/Character.h"
#include "game/player/rig/CharacterRig.h"
#include "game/player/Movement.h"
#include "game/player/weapons/WeaponTunables.h"

namespace character_test {
using namespace engine;
using namespace game;

// The position is the box's centre and the size its full extent: the floor at y -0.5 with height 1
// has its top at y 0.
inline BoxCollider* Block(const std::string& name, const Vector3& centre, const Vector3& size) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform()->SetPosition(centre);
    auto* b = o->AddComponent<BoxCollider>();
    b->SetSize(size);
    return b;
}

struct CharacterFixture {
    Harness harness;
    Character* character = nullptr;
    Movement* movement = nullptr;
    GameObject* player = nullptr;
    PlayerType side = PlayerType::Human;
    float wings = 0.0f;
    /// Every ShowAddAmmoButtonHighLight call, in order.
    std::vector<bool> pulses;

    explicit CharacterFixture(Vector3 feet = {0, 0.02f, 0}, bool floor = true, bool weapons = true) {
        Input::Reset();
        Configuration::SetPath(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
        WeaponTunables::Load(WeaponTunables::Path());
        if (floor) Block("floor", {0, -0.5f, 0}, {60, 1, 60});
        player = GameObject::Create("Player");
        player->GetTransform()->SetPosition(feet);
        CharacterRigOptions options;
        options.weapons = weapons;
        character = BuildCharacterRig(player, options);
        movement = player->GetComponent<Movement>();
        // These callbacks capture `this`, so a fixture must stay where it was built; a copy or
        // move would leave them pointing at the old object.
        character->owner.playerType = [this] { return side; };
        character->owner.jumpTime = [this] { return wings; };
        character->owner.showAddAmmoButtonHighLight = [this](bool on) { pulses.push_back(on); };
        Physics::SyncTransforms();
        harness.StepFrames(5);
    }
    ~CharacterFixture() { Input::Reset(); }

    // Steps one frame after the switch, so the returned weapon has already been through an update.
    Weapon* Equip(int slot) {
        character->SwitchWeeapon(slot);
        harness.Step();
        return character->GetEquippedWeapon();
    }
    float Y() const { return player->GetTransform()->Position().y; }
};

}  // namespace character_test
