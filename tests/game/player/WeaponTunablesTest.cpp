// The weapon tunables and the first-person controllers they name.
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/anim/Animation.h"
#include "engine/resources/Resources.h"
#include "game/agents/SimpleWeapon.h"
#include "game/match/MatchFixture.h"
#include "game/player/weapons/Projectile.h"
#include "game/player/weapons/ProjectileScript.h"
#include "game/player/weapons/ProjectileTemplates.h"
#include "game/player/weapons/WeaponTunables.h"

namespace {
using namespace game;

const std::string kFile = std::string(FLATFACE_BINARY_DIR) + "/assets/weapons/weapons.json";

TEST(WeaponTunables, EighteenDistinctWeaponsWithCompleteControllers) {
    ASSERT_TRUE(WeaponTunables::Load(kFile));
    const auto& all = WeaponTunables::All();
    ASSERT_EQ(all.size(), 19u);  // empty hands + 18
    std::set<std::string> names, shapes;
    bool cycled = false, bolt = false, pellets = false;
    for (size_t i = 1; i < all.size(); ++i) {
        const WeaponTunable& t = all[i];
        names.insert(t.weaponName);
        shapes.insert(std::to_string(t.roundsPerMinutes) + "/" + std::to_string(t.magazineRounds) + "/" +
                      std::to_string(t.shotCount));
        cycled |= t.cycledReload;
        bolt |= t.boltAction;
        pellets |= t.shotCount > 1 && t.spread > 1.0f;
        const std::string path = std::string(FLATFACE_BINARY_DIR) + "/assets/" + t.controller;
        auto c = engine::AnimatorController::Load(path);
        ASSERT_FALSE(c->Empty()) << t.controller;
        for (const char* layer : {"Layer Overlay", "Layer Holster", "Layer Actions", "Layer Actions Arm Left",
                                  "Layer Actions Arm Right"}) {
            bool found = false;
            for (const auto& l : c->Layers()) found |= l.name == layer;
            EXPECT_TRUE(found) << t.controller << ": " << layer;
        }
        for (const char* p : {"Aiming", "Movement", "Reloading", "Bolt Action", "Lowered", "Alpha Action Offset"})
            EXPECT_GE(c->FindParameter(engine::Animator::StringToHash(p)), 0) << t.controller << ": " << p;
    }
    EXPECT_EQ(names.size(), 18u);
    EXPECT_EQ(shapes.size(), 18u);
    EXPECT_TRUE(cycled && bolt && pellets);
}

TEST(WeaponTunables, DamagedDocumentsAreRefused) {
    struct Case { const char* text; const char* error; };
    const Case cases[] = {
        {R"({"weapons": 3})", "no \"weapons\" list"},
        {R"({"weapons": [{"name": "A", "roundsPerMinutes": 0}]})", "out of range"},
        {R"({"weapons": [{"name": "A", "automatic": "yes"}]})", "field \"automatic\": expected true or false"},
        {R"({"weapons": [{"name": "A", "spread": 1e39}]})", "field \"spread\": not a finite number"},
        {R"({"weapons": [{"name": "A", "magazineRounds": -1}]})", "out of range"},
    };
    for (const Case& c : cases) {
        std::vector<WeaponTunable> out;
        std::string error;
        EXPECT_FALSE(WeaponTunables::FromJson(nlohmann::json::parse(c.text), out, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The weapon table (assets/content/weapons.json, hand-written) is the one source of the
// weapons' figures: a few of them pinned as the table states them and as the game uses
// them (the tunables the content build writes, the bullets' and the rocket's damage).
TEST(WeaponTable, PinnedFiguresReachTheGame) {
    MatchFixture f;
    std::ifstream in(std::string(FLATFACE_SOURCE_DIR) + "/assets/content/weapons.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    ASSERT_TRUE(WeaponTunables::Load(WeaponTunables::Path()));
    struct Pin {
        const char* name;
        float rpm;
        int magazine;
        float speedFactor;
    };
    for (const Pin& pin : {Pin{"Weapon_1", 320, 12, 1.0f}, Pin{"Weapon_4", 600, 30, 0.92f}, Pin{"Weapon_5", 70, 6, 0.9f},
                           Pin{"Weapon_20", 35, 5, 0.8f}}) {
        SCOPED_TRACE(pin.name);
        const nlohmann::json* row = nullptr;
        for (const auto& w : table["weapons"])
            if (w["name"] == pin.name) row = &w["inventory"];
        ASSERT_TRUE(row);
        EXPECT_FLOAT_EQ((*row)["roundsPerMinutes"].get<float>(), pin.rpm);
        EXPECT_EQ((*row)["magazineRounds"], pin.magazine);
        EXPECT_FLOAT_EQ((*row)["multiplierMovementSpeed"].get<float>(), pin.speedFactor);
        const WeaponTunable* t = nullptr;
        for (const WeaponTunable& w : WeaponTunables::All())
            if (w.name == pin.name) t = &w;
        ASSERT_TRUE(t);
        EXPECT_FLOAT_EQ(t->roundsPerMinutes, pin.rpm);
        EXPECT_EQ(t->magazineRounds, pin.magazine);
        EXPECT_FLOAT_EQ(t->multiplierMovementSpeed, pin.speedFactor);
    }
    // Damage: BulletDamageSize (20) times the table's multiplier: 1 for the player's bullet,
    // 5 for a computer human's and for a rocket's blast on each nextbot.
    const nlohmann::json& projectiles = table["projectiles"];
    EXPECT_FLOAT_EQ(projectiles["bullet"]["damageMult"].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(projectiles["computerHumanBullet"]["damageMult"].get<float>(), 5.0f);
    EXPECT_FLOAT_EQ(projectiles["rocket"]["blastDamageMult"].get<float>(), 5.0f);
    EXPECT_FLOAT_EQ(Configuration::Data().BulletDamageSize(), 20.0f);
    RegisterProjectileTemplates();
    engine::GameObject* bullet = engine::Resources::Instantiate("Prefabs/Projectiles/Bullet");
    engine::GameObject* rocket = engine::Resources::Instantiate("Prefabs/Projectiles/Rocket");
    ASSERT_TRUE(bullet && rocket);
    EXPECT_FLOAT_EQ(bullet->GetComponent<Projectile>()->DamageMult, 1.0f);
    EXPECT_FLOAT_EQ(SimpleWeapon::BulletDamageMult(), 5.0f);
    EXPECT_FLOAT_EQ(rocket->GetComponent<ProjectileScript>()->blastDamageMult, 5.0f);
}

}  // namespace
