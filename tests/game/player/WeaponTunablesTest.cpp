// The weapon tunables and the first-person controllers they name.
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/anim/Animation.h"
#include "engine/resources/Resources.h"
#include "engine/testing/Harness.h"
#include "game/agents/AgentTemplates.h"
#include "game/agents/SimpleWeapon.h"
#include "game/match/MatchFixture.h"
#include "game/player/weapons/Projectile.h"
#include "game/player/weapons/ProjectileScript.h"
#include "game/player/weapons/ProjectileTemplates.h"
#include "game/player/weapons/WeaponTunables.h"

namespace {
using namespace game;

// Checks that the weapon figures stay the same on their way from the hand-written table to the
// running game. The early tests load the built weapons file into the static WeaponTunables list,
// open the controllers it names and give the parser damaged documents. The later tests read the
// table from the source tree and compare it with that list, with the projectile prefabs and with
// the guns of a built computer human. The last one reads a damaged gun file while listening to the
// log, so both the warnings and the figures used in their place are checked.
const std::string kFile = std::string(FLATFACE_BINARY_DIR) + "/assets/weapons/weapons.json";

TEST(WeaponTunables, EighteenDistinctWeaponsWithCompleteControllers) {
    ASSERT_TRUE(WeaponTunables::Load(kFile));
    const auto& all = WeaponTunables::All();
    ASSERT_EQ(all.size(), 19u);  // empty hands + 18
    std::set<std::string> names, shapes;
    bool cycled = false, bolt = false, pellets = false;
    // Entry 0 is the empty hands, which are left out of the distinct counts and need no controller
    // here.
    for (size_t i = 1; i < all.size(); ++i) {
        const WeaponTunable& t = all[i];
        names.insert(t.weaponName);
        // Two weapons may share one or two of these figures but not all three. If two rows both
        // had 600 rounds per minute, 30 rounds and one shot, their strings would be equal and the
        // set would end with 17 entries.
        shapes.insert(std::to_string(t.roundsPerMinutes) + "/" + std::to_string(t.magazineRounds) + "/" +
                      std::to_string(t.shotCount));
        // The three flags gather over the whole list, so one weapon of each kind is enough. A
        // pellet weapon must have both several shots and a spread above 1 in the same row.
        cycled |= t.cycledReload;
        bolt |= t.boltAction;
        pellets |= t.shotCount > 1 && t.spread > 1.0f;
        const std::string path = std::string(FLATFACE_BINARY_DIR) + "/assets/" + t.controller;
        auto c = engine::AnimatorController::Load(path);
        // An empty controller would fail each lookup below, so the test stops here with the one
        // message that matters.
        ASSERT_FALSE(c->Empty()) << t.controller;
        for (const char* layer : {"Layer Overlay", "Layer Holster", "Layer Actions", "Layer Actions Arm Left",
                                  "Layer Actions Arm Right"}) {
            bool found = false;
            for (const auto& l : c->Layers()) found |= l.name == layer;
            EXPECT_TRUE(found) << t.controller << ": " << layer;
        }
        // The lookup gives an index, so 0 is a valid answer and only a negative one means the
        // parameter is absent. Parameters are found by the hash of their name, so a renamed one
        // fails here.
        for (const char* p : {"Aiming", "Movement", "Reloading", "Bolt Action", "Lowered", "Alpha Action Offset"})
            EXPECT_GE(c->FindParameter(engine::Animator::StringToHash(p)), 0) << t.controller << ": " << p;
    }
    // The sets drop duplicates, so 18 entries from 18 weapons means that no name and no
    // combination of figures occurs twice.
    EXPECT_EQ(names.size(), 18u);
    EXPECT_EQ(shapes.size(), 18u);
    EXPECT_TRUE(cycled && bolt && pellets);
}

TEST(WeaponTunables, DamagedDocumentsAreRefused) {
    // The error is a fragment to look for in the message, so the wording around it may change
    // freely.
    struct Case { const char* text; const char* error; };
    // Each text is valid JSON with one broken rule, so the refusal comes from FromJson and not
    // from the parser. 1e39 is a normal double but lies above the largest float, about 3.4e38,
    // which is why it counts as not finite.
    const Case cases[] = {
        {R"({"weapons": 3})", "no \"weapons\" list"},
        {R"({"weapons": [{"name": "A", "roundsPerMinutes": 0}]})", "out of range"},
        {R"({"weapons": [{"name": "A", "automatic": "yes"}]})", "field \"automatic\": expected true or false"},
        {R"({"weapons": [{"name": "A", "spread": 1e39}]})", "field \"spread\": not a finite number"},
        {R"({"weapons": [{"name": "A", "magazineRounds": -1}]})", "out of range"},
    };
    for (const Case& c : cases) {
        // Both outputs are new for each case, so a message left by the case before can't satisfy
        // this one.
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
    // This is the path the game itself names, so the list holds what the content build wrote,
    // while the table above is the source it was made from.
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
        // Points into the table, which is const and outlives the loop. It stays null when no row
        // has the name, and the assertion below then stops the test before it is read.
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
    // With the base of 20 pinned above, the player's bullet does 20 x 1 = 20 damage, and a
    // computer human's bullet or a rocket's blast does 20 x 5 = 100.
    EXPECT_FLOAT_EQ(bullet->GetComponent<Projectile>()->DamageMult, 1.0f);
    EXPECT_FLOAT_EQ(SimpleWeapon::BulletDamageMult(), 5.0f);
    EXPECT_FLOAT_EQ(rocket->GetComponent<ProjectileScript>()->blastDamageMult, 5.0f);
}

// A computer human's gun is built from the table: the launcher's figures as the table
// states them and as the human's Weapon_2 carries them.
TEST(WeaponTable, AComputerHumansGunIsBuiltFromTheTable) {
    MatchFixture f;
    std::ifstream in(std::string(FLATFACE_SOURCE_DIR) + "/assets/content/weapons.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    const nlohmann::json* row = nullptr;
    for (const auto& w : table["weapons"])
        if (w["name"] == "Weapon_2") row = &w["computerHuman"];
    // Covers two cases: no row named Weapon_2, and a row whose computerHuman entry is not a block
    // of figures.
    ASSERT_TRUE(row && row->is_object());
    EXPECT_EQ((*row)["projectile"], "Prefabs/Projectiles/Rocket");
    EXPECT_FLOAT_EQ((*row)["projectileImpulse"].get<float>(), 30.0f);
    EXPECT_FLOAT_EQ((*row)["shootDelayFrom"].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ((*row)["shootDelayTo"].get<float>(), 1.8f);
    engine::GameObject* human = BuildHumanObject(nullptr);
    ASSERT_TRUE(human);
    const SimpleWeapon* launcher = nullptr;
    // The gun is picked by the name of its object, which has to match the name in the table.
    for (const SimpleWeapon* w : human->GetComponentsInChildren<SimpleWeapon>(true))
        if (w->GetGameObject()->Name() == "Weapon_2") launcher = w;
    ASSERT_TRUE(launcher);
    EXPECT_EQ(launcher->ProjectileTemplate(), "Prefabs/Projectiles/Rocket");
    EXPECT_FLOAT_EQ(launcher->ProjectileImpulse(), 30.0f);
    EXPECT_FLOAT_EQ(launcher->ShootDelay().From, 1.0f);
    EXPECT_FLOAT_EQ(launcher->ShootDelay().To, 1.8f);
    engine::Destroy(human);
}

// Each damaged entry of the computer humans' guns is named in one line and keeps its
// built-in figures; a good entry is taken as written; the shipped file reads clean.
TEST(WeaponTable, ADamagedComputerHumanGunIsNamedAndKeepsItsFigures) {
    engine::Harness harness;
    const std::string path = harness.DataDir() + "/computerHumans.json";
    // The stream is a temporary, so the file is closed at the end of this statement and is
    // complete before it is read. Weapon_1 is good, Weapon_2 has text for a number, Weapon_3 is
    // left out and Weapon_4 ends its delay before it starts.
    std::ofstream(path) << R"({
        "Weapon_1": {"projectile": "Prefabs/Projectiles/Rocket", "projectileImpulse": 99,
                     "shootDelayFrom": 0.5, "shootDelayTo": 0.7},
        "Weapon_2": {"projectile": "Prefabs/Projectiles/Rocket", "projectileImpulse": "fast",
                     "shootDelayFrom": 1, "shootDelayTo": 2},
        "Weapon_4": {"projectile": "Prefabs/Projectiles/Rocket", "projectileImpulse": 35,
                     "shootDelayFrom": 1.5, "shootDelayTo": 0.8}})";
    std::vector<std::string> lines;
    auto old = engine::Log::SetListener([&](engine::Log::Level, std::string_view l) { lines.emplace_back(l); });
    const auto guns = ReadHumanWeaponTunings(path);
    // The listener holds a reference to the local list of lines, so the old one goes back as soon
    // as the read is done.
    engine::Log::SetListener(old);
    EXPECT_EQ(guns[0].projectile, "Prefabs/Projectiles/Rocket");
    EXPECT_FLOAT_EQ(guns[0].impulse, 99.0f);
    EXPECT_FLOAT_EQ(guns[0].delay.To, 0.7f);
    struct Kept { const char* said; float impulse; float to; };
    // Weapon_2 is refused as a whole: its delay end of 2 is well formed, yet 1.8 comes out because
    // the impulse beside it is bad. Weapon_4 ends at 1.5 and not at the written 0.8.
    const Kept kept[] = {{"Weapon_2: projectileImpulse", 30.0f, 1.8f},
                         {"Weapon_3: missing", 80.0f, 0.3f},
                         {"Weapon_4: shootDelayTo is below", 35.0f, 1.5f}};
    ASSERT_EQ(lines.size(), 3u);
    // Row i belongs to log line i and gun i + 1, because gun 0 is the good entry and logs nothing.
    // This also pins the order of the warnings to the order of the weapons.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(kept[i].said);
        EXPECT_NE(lines[i].find(kept[i].said), std::string::npos) << lines[i];
        EXPECT_FLOAT_EQ(guns[i + 1].impulse, kept[i].impulse);
        EXPECT_FLOAT_EQ(guns[i + 1].delay.To, kept[i].to);
    }
    // The three warnings from above must go, or the check for an empty log would fail on them.
    lines.clear();
    old = engine::Log::SetListener([&](engine::Log::Level, std::string_view l) { lines.emplace_back(l); });
    const auto shipped =
        ReadHumanWeaponTunings(std::string(FLATFACE_BINARY_DIR) + "/assets/weapons/computerHumans.json");
    engine::Log::SetListener(old);
    // The message is only built when the check fails, and then the list has a first line to show.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_FLOAT_EQ(shipped[2].impulse, 80.0f);
}

}  // namespace
