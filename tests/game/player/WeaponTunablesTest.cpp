// The weapon tunables and the first-person controllers they name.
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "game/player/weapons/WeaponTunables.h"

namespace {
using namespace game;

// The path is built on the source directory fixed at compile time, so the test reads the same
// weapons.json whatever folder it is run from.
const std::string kFile = std::string(FLATFACE_SOURCE_DIR) + "/assets/weapons/weapons.json";

TEST(WeaponTunables, EighteenDistinctWeaponsWithCompleteControllers) {
    ASSERT_TRUE(WeaponTunables::Load(kFile));
    const auto& all = WeaponTunables::All();
    ASSERT_EQ(all.size(), 19u);  // empty hands + 18
    std::set<std::string> names, shapes;
    bool cycled = false, bolt = false, pellets = false;
    // Entry 0 is the empty hands, so the loop starts at 1 and both sets can reach 18 at most.
    for (size_t i = 1; i < all.size(); ++i) {
        const WeaponTunable& t = all[i];
        names.insert(t.weaponName);
        // Rate, magazine size and shots per round form one key, such as 600/30/1. Two weapons that
        // agree on all three collapse into one set entry and fail the count below, even when their
        // names differ.
        shapes.insert(std::to_string(t.roundsPerMinutes) + "/" + std::to_string(t.magazineRounds) + "/" +
                      std::to_string(t.shotCount));
        // The flags gather over the whole list: some weapon must have each trait, not one weapon
        // all three. The pellet flag does need several shots and a spread above 1 in the same
        // weapon.
        cycled |= t.cycledReload;
        bolt |= t.boltAction;
        pellets |= t.shotCount > 1 && t.spread > 1.0f;
        const std::string path = std::string(FLATFACE_SOURCE_DIR) + "/assets/" + t.controller;
        auto c = engine::AnimatorController::Load(path);
        ASSERT_FALSE(c->Empty()) << t.controller;
        for (const char* layer : {"Layer Overlay", "Layer Holster", "Layer Actions", "Layer Actions Arm Left",
                                  "Layer Actions Arm Right"}) {
            bool found = false;
            for (const auto& l : c->Layers()) found |= l.name == layer;
            EXPECT_TRUE(found) << t.controller << ": " << layer;
        }
        // Parameters are found by the hash of their name, so spelling and spaces must match the
        // controller exactly. Index 0 is a valid find.
        for (const char* p : {"Aiming", "Movement", "Reloading", "Bolt Action", "Lowered", "Alpha Action Offset"})
            EXPECT_GE(c->FindParameter(engine::Animator::StringToHash(p)), 0) << t.controller << ": " << p;
    }
    EXPECT_EQ(names.size(), 18u);
    EXPECT_EQ(shapes.size(), 18u);
    EXPECT_TRUE(cycled && bolt && pellets);
}

TEST(WeaponTunables, DamagedDocumentsAreRefused) {
    struct Case { const char* text; const char* error; };
    // Each text is valid JSON, so the refusal has to come from FromJson and not from the parser.
    // 1e39 fits a double but is beyond the largest float, about 3.4e38, hence "not a finite
    // number".
    const Case cases[] = {
        {R"({"weapons": 3})", "no \"weapons\" list"},
        {R"({"weapons": [{"name": "A", "roundsPerMinutes": 0}]})", "out of range"},
        {R"({"weapons": [{"name": "A", "automatic": "yes"}]})", "field \"automatic\": expected true or false"},
        {R"({"weapons": [{"name": "A", "spread": 1e39}]})", "field \"spread\": not a finite number"},
        {R"({"weapons": [{"name": "A", "magazineRounds": -1}]})", "out of range"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier case cannot satisfy the search
        // below.
        std::vector<WeaponTunable> out;
        std::string error;
        EXPECT_FALSE(WeaponTunables::FromJson(nlohmann::json::parse(c.text), out, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
