// gen_weapons: the inventory weapons' data from the one weapon table
// (assets/content/weapons.json): weapons/weapons.json (each slot's tunables, read by
// the game's WeaponTunables), a first-person animator controller per weapon
// (weapons/animators/FP_<loot name>.json, its timings taken from the weapon's rate and
// reload times), the weapon models' controller (weapons/animators/WeaponModel.json),
// weapons/projectiles.json (the bullets', rockets' and props' tunables, damage
// multipliers included) and weapons/computerHumans.json (the computer humans' guns:
// projectile, impulse and shoot delays, by loot name).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "Output.h"

using namespace content;
using json = nlohmann::json;

namespace {

// Builds nested JSON values out of small helpers and hands them to one content::Output. Ev and Snd
// make events and sounds, State wraps them, Back and When join states by name, and Controller
// stacks the finished layers. main reads the table, turns each inventory entry into a Row for
// Controller and an entry for the weapon list, then checks the slots before the shared files are
// written. Table values that are missing or of the wrong type surface as json exceptions in that
// loop, and the run succeeds only if Output's Finish does.
json ReadJson(const std::string& path) {
    std::ifstream f(path);
    // With exceptions off, an unopened file (empty input) and malformed text both give a discarded
    // value, which the caller must test before using the result.
    json j = json::parse(f, nullptr, false);
    if (j.is_discarded()) std::fprintf(stderr, "gen_weapons: cannot read %s\n", path.c_str());
    return j;
}

// Times act as fractions of the state's length, not seconds: 0.95 is used even in states that last
// 0.4 s.
json Ev(const char* name, double time) { return {{"name", name}, {"time", time}}; }
// Writes the "int" key even when the value is 0, so an event sent with 0 differs from one sent
// without a value.
json Ev(const char* name, double time, int value) {
    json e = Ev(name, time);
    e["int"] = value;
    return e;
}

/// A sound played when the state is entered (after `delay` seconds).
json Snd(const char* kind, double delay = 0.0) {
    json b = {{"name", "PlaySoundCharacterBehaviour"}, {"soundType", kind}};
    if (delay != 0.0) b["delay"] = delay;
    return b;
}

/// Back to `to` once the state has played through.
json Back(const char* from, const char* to = "Default", double duration = 0.1) {
    // Carries no condition, so only the end of the state triggers it. A caller that needs one adds
    // "conditions" to the result, as the round-by-round reload does.
    return {{"from", from}, {"to", to}, {"hasExitTime", true}, {"exitTime", 1.0}, {"duration", duration}};
}

// Leaves out the exit time, unlike Back: the condition alone decides, and the state may be left
// before it has played through.
json When(const char* from, const char* to, json condition, double duration) {
    return {{"from", from}, {"to", to}, {"conditions", json::array({std::move(condition)})}, {"duration", duration}};
}
json If(const char* parameter, const char* mode) { return {{"parameter", parameter}, {"mode", mode}}; }
json Compare(const char* parameter, const char* mode, double threshold) {
    return {{"parameter", parameter}, {"mode", mode}, {"threshold", threshold}};
}

json State(const char* name, double duration, bool loop = false) {
    json s = {{"name", name}, {"duration", duration}};
    if (loop) s["loop"] = true;
    return s;
}
// A null argument leaves its key out of the state, while an empty array is written as an empty
// list. Callers use both.
json State(const char* name, double duration, json events, json behaviours) {
    json s = State(name, duration);
    if (!events.is_null()) s["events"] = std::move(events);
    if (!behaviours.is_null()) s["behaviours"] = std::move(behaviours);
    return s;
}

/// What the controller of one weapon is made from.
struct Row {
    std::string name, cls;
    // Times are in seconds. main overwrites each of these defaults from the table, where a missing
    // value is an error, so they never stand in for one.
    double rpm = 200, reload = 1.8, reloadEmpty = 2.2;
    bool bolt = false, cycled = false;
};

// Both arms get the same states and lengths, so they stay in step when started together. Only the
// left one carries events and sounds; with them on both, one throw or stab would raise everything
// twice.
json ArmLayer(bool left) {
    json grenadeEvents = json::array(), knifeEvents = json::array();
    if (left) {
        grenadeEvents = json::array({Ev("OnGrenade", 0.45), Ev("OnAnimationEndedGrenadeThrow", 0.95)});
        // The knife is switched on at 0.1 and off at 0.85 of the 0.7 s attack, about 0.07 s and
        // 0.6 s in. The off event has to come before the end, since the state then returns to
        // Default.
        knifeEvents = json::array(
            {Ev("OnSetActiveKnife", 0.1, 1), Ev("OnSetActiveKnife", 0.85, 0), Ev("OnAnimationEndedMelee", 0.95)});
    }
    // The transitions only lead back to Default. Nothing here enters the throw or the attack, so
    // those states must be started by name from outside, and renaming one breaks that.
    return {{"name", std::string("Layer Actions Arm ") + (left ? "Left" : "Right")},
            {"defaultState", "Default"},
            {"states", json::array({State("Default", 1.0, true),
                                    State("Grenade Throw", 1.1, grenadeEvents,
                                          left ? json::array({Snd("GrenadeThrow", 0.3)}) : json::array()),
                                    State("Knife Attack", 0.7, knifeEvents,
                                          left ? json::array({Snd("Melee", 0.1)}) : json::array())})},
            {"transitions", json::array({Back("Grenade Throw"), Back("Knife Attack")})}};
}

/// The first-person controller of one weapon: locomotion, firing, holstering, reloads
/// (magazine or round by round), the bolt, and the off-hand grenade and knife.
json Controller(const Row& w) {
    // Seconds between shots, held to 0.06..0.45: 600 rounds per minute gives 0.1, 1200 would give
    // 0.05 and becomes 0.06, and 40 would give 1.5 and becomes 0.45. The upper limit keeps slow
    // weapons from a drawn-out Fire state.
    const double fire = std::max(0.06, std::min(0.45, 60.0 / w.rpm));
    // Parameter names are matched by spelling: a name used by If, Compare or a speed parameter
    // below has to appear in this list or the next.
    static const char* floats[] = {"Aiming", "Movement", "Leaning Forward", "Aiming Speed Multiplier", "Turning",
                                   "Horizontal", "Vertical", "Play Rate Locomotion", "Play Rate Locomotion Forward",
                                   "Play Rate Locomotion Sideways", "Play Rate Locomotion Backwards",
                                   "Alpha Action Offset", "Leaning Input"};
    static const char* bools[] = {"Aim", "Running", "Crouching", "Reloading", "Holstered", "Bolt Action", "Lowered"};
    // Multipliers start at 1 because 0 would scale their speed to nothing until a value is set;
    // Walk takes its speed from one of them.
    static const std::set<std::string> one = {"Aiming Speed Multiplier", "Play Rate Locomotion",
                                              "Play Rate Locomotion Forward", "Play Rate Locomotion Sideways",
                                              "Play Rate Locomotion Backwards"};
    // Lists are spelt json::array: a braced list of one value is read as that value by
    // some compilers and as a list of it by others.
    json params = json::array();
    for (const char* n : floats) params.push_back({{"name", n}, {"type", "Float"}, {"default", one.count(n) ? 1.0 : 0.0}});
    for (const char* n : bools) params.push_back({{"name", n}, {"type", "Bool"}, {"default", false}});

    json walk = State("Walk", 0.9, true);
    walk["speedParameter"] = "Play Rate Locomotion";
    // Run leaves only through Walk, so stopping dead from a run fades Run to Walk, then Walk to
    // Idle once Movement is below 0.1. A Movement of exactly 0.1 satisfies neither comparison and
    // keeps the current state.
    const json base = {
        {"name", "Base"},
        {"defaultState", "Idle"},
        {"states", json::array({State("Idle", 2.0, true), walk, State("Run", 0.6, true)})},
        {"transitions",
         json::array({When("Idle", "Run", If("Running", "If"), 0.15), When("Walk", "Run", If("Running", "If"), 0.15),
          When("Run", "Walk", If("Running", "IfNot"), 0.2), When("Idle", "Walk", Compare("Movement", "Greater", 0.1), 0.2),
          When("Walk", "Idle", Compare("Movement", "Less", 0.1), 0.25)})}};
    // Bolt weapons throw the casing in their Bolt state instead, so ejecting here too would give
    // two casings for each shot.
    const bool casing = !w.bolt && w.cls != "Launcher";
    const json overlay = {
        {"name", "Layer Overlay"},
        {"defaultState", "Default"},
        {"states",
         json::array({State("Default", 1.0, true),
          State("Fire", fire, casing ? json::array({Ev("OnEjectCasing", 0.1)}) : json::array(), json::array({Snd("Fire")})),
          State("Fire Empty", 0.15, json(), json::array({Snd("FireEmpty")}))})},
        {"transitions", json::array({Back("Fire", "Default", 0.05), Back("Fire Empty", "Default", 0.05)})}};
    // Starts in Unholster, so a weapon is raised as soon as its controller begins. The Holstered
    // flag is read only in Default and Holstered: if it changes midway, the running motion
    // finishes first and the opposite one follows. Both motions raise the same end event.
    const json holster = {
        {"name", "Layer Holster"},
        {"defaultState", "Unholster"},
        {"states",
         json::array({State("Default", 1.0, true),
          State("Unholster", 0.45, json::array({Ev("OnAnimationEndedHolster", 0.95)}), json::array({Snd("Unholster")})),
          State("Holster", 0.4, json::array({Ev("OnAnimationEndedHolster", 0.95)}), json::array({Snd("Holster")})),
          State("Holstered", 1.0, true)})},
        {"transitions",
         json::array({When("Default", "Holster", If("Holstered", "If"), 0.05), Back("Holster", "Holstered", 0.0),
          When("Holstered", "Unholster", If("Holstered", "IfNot"), 0.05), Back("Unholster", "Default", 0.05)})}};

    // Default and Inspect are common to all weapons; the branches below append to this list and to
    // the transitions, which must stay in step because transitions name their states.
    json states = json::array({State("Default", 1.0, true),
                               State("Inspect", 2.4, json::array({Ev("OnAnimationEndedInspect", 0.95)}),
                                     json::array({Snd("Holster", 0.15), Snd("ReloadClose", 1.3)}))});
    json transitions = json::array({Back("Inspect", "Default", 0.2)});
    if (w.cycled) {
        // Round by round: the weapon's reload sound opens the gate.
        json insert = State("Reload Insert", 0.5, json::array({Ev("OnAmmunitionFill", 0.6, 1)}),
                            json::array({Snd("ReloadInsert", 0.2)}));
        // Each 0.5 s pass raises one fill event with 1 at 0.6, or 0.3 s in, so four rounds take 2
        // s. The loop repeats until Reloading is cleared.
        insert["loop"] = true;
        states.push_back(State("Reload Open", 0.45));
        states.push_back(insert);
        states.push_back(State("Reload Close", 0.5, json::array({Ev("OnAnimationEndedReload", 0.9)}),
                               json::array({Snd("ReloadClose")})));
        // Reload and Reload Empty exist here too, so these names are found in either kind of
        // controller. For this kind they only report the end of the reload and fill nothing.
        states.push_back(State("Reload", 0.5, json::array({Ev("OnAnimationEndedReload", 0.9)}), json()));
        states.push_back(State("Reload Empty", 0.5, json::array({Ev("OnAnimationEndedReload", 0.9)}), json()));
        // Condition and exit time must both hold, so clearing Reloading midway lets the current
        // pass finish, and at least one pass is played. Without the condition the loop would close
        // after a single pass.
        json close = Back("Reload Insert", "Reload Close", 0.05);
        close["conditions"] = json::array({If("Reloading", "IfNot")});
        transitions.push_back(Back("Reload Open", "Reload Insert", 0.05));
        transitions.push_back(close);
        transitions.push_back(Back("Reload Close"));
        transitions.push_back(Back("Reload"));
        transitions.push_back(Back("Reload Empty"));
    } else {
        // The magazine is switched off, the ammunition filled, and the magazine switched on again
        // before the end is reported. With a 1.8 s reload that is at 0.54, 0.99, 1.08 and 1.71 s.
        // Since events scale with the table's reload time, changing it moves the fill as well.
        states.push_back(State("Reload", w.reload,
                               json::array({Ev("OnSetActiveMagazine", 0.3, 0), Ev("OnAmmunitionFill", 0.55, 0),
                                            Ev("OnSetActiveMagazine", 0.6, 1), Ev("OnAnimationEndedReload", 0.95)}),
                               json()));
        // Adds the slide event after the new magazine is in. The fractions are smaller than in
        // Reload because this state is usually given its own length: at 2.2 s the magazine goes at
        // 0.55 s.
        states.push_back(State("Reload Empty", w.reloadEmpty,
                               json::array({Ev("OnSetActiveMagazine", 0.25, 0), Ev("OnAmmunitionFill", 0.5, 0),
                                            Ev("OnSetActiveMagazine", 0.55, 1), Ev("OnSlideBack", 0.8, 0),
                                            Ev("OnAnimationEndedReload", 0.95)}),
                               json()));
        // Here Reload Open is a complete reload that fills, reports its end and returns to
        // Default, while in the round-by-round branch it only leads into the insert loop.
        states.push_back(State("Reload Open", w.reload,
                               json::array({Ev("OnAmmunitionFill", 0.5, 0), Ev("OnAnimationEndedReload", 0.95)}), json()));
        transitions.push_back(Back("Reload"));
        transitions.push_back(Back("Reload Empty"));
        transitions.push_back(Back("Reload Open"));
    }
    if (w.bolt) {
        states.push_back(State("Bolt", 0.9, json::array({Ev("OnEjectCasing", 0.4), Ev("OnAnimationEndedBolt", 0.9)}),
                               json::array({Snd("BoltAction", 0.1)})));
        // The Bolt Action flag has to be cleared before the state is over, or Default enters Bolt
        // again. The end event comes at 0.81 s of 0.9 s.
        transitions.push_back(When("Default", "Bolt", If("Bolt Action", "If"), 0.1));
        transitions.push_back(Back("Bolt"));
    }
    const json actions = {
        {"name", "Layer Actions"}, {"defaultState", "Default"}, {"states", states}, {"transitions", transitions}};
    // The name keeps every weapon's file its own (identical files would be shared).
    return {{"name", "FP_" + w.name},
            {"parameters", params},
            {"layers", json::array({base, overlay, holster, actions, ArmLayer(true), ArmLayer(false)})}};
}

// One controller shared by all weapon models. Slide Back loops and no transition leaves it, so it
// holds until another state is started from outside.
json WeaponModelController() {
    json base = {{"name", "Base"}, {"defaultState", "Idle"}};
    base["states"] = json::array({State("Idle", 1.0, true), State("Fire", 0.1), State("Reload", 1.0),
                                  State("Reload Empty", 1.0), State("Reload Open", 0.5), State("Slide Back", 1.0, true)});
    base["transitions"] = json::array({Back("Fire", "Idle", 0.0), Back("Reload", "Idle"), Back("Reload Empty", "Idle"),
                                       Back("Reload Open", "Idle")});
    json reloading = {{"name", "Reloading"}, {"type", "Bool"}};
    json controller = json::object();
    controller["parameters"] = json::array({reloading});
    controller["layers"] = json::array({base});
    return controller;
}

std::string ProjectileOf(const std::string& name, const std::string& cls) {
    // Tested before the class, so this weapon gets its own projectile whatever class the table
    // gives it.
    if (name == "Weapon_ControlledRocket") return "Prefabs/Projectiles/ControlledRocket";  // steered by the look area
    return cls == "Launcher" ? "Prefabs/Projectiles/Rocket" : "Prefabs/Projectiles/Bullet";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gen_weapons <source dir> <asset dir>\n");
        return 2;
    }
    const std::string src = argv[1];
    const json table = ReadJson(src + "/assets/content/weapons.json");
    // Both keys must be known to exist before the lookups below, because operator[] on a const
    // json does not tolerate a missing key.
    if (table.is_discarded() || !table.contains("weapons") || !table.contains("projectiles")) return 1;
    Output out(argv[2], "weapons");

    std::vector<json> rows;
    try {
        for (const json& w : table["weapons"]) {
            if (!w.contains("inventory")) continue;  // a pickup kind only (no inventory slot)
            const json& t = w["inventory"];
            Row row;
            // From here on, at() and get() throw on a missing key or wrong type, which ends the
            // run in the catch below.
            row.name = w.at("name").get<std::string>();
            row.cls = w.at("class").get<std::string>();
            row.rpm = t.at("roundsPerMinutes").get<double>();
            row.bolt = t.at("boltAction").get<bool>();
            row.cycled = t.at("cycledReload").get<bool>();
            row.reload = t.at("reloadSeconds").get<double>();
            row.reloadEmpty = t.at("reloadEmptySeconds").get<double>();
            const std::string controller = "weapons/animators/FP_" + row.name;
            // Takes the path without an extension, whereas the list entry below names the same
            // file with ".json".
            out.Json(controller, Controller(row));
            // Values taken straight from t keep the table's JSON type unchecked; those from row
            // have been converted. The paths come from the name alone, so Weapon_ControlledRocket
            // gets "Models/Weapons/Weapon_ControlledRocket", and sounds are shared by class.
            rows.push_back({{"slot", t.at("slot")},
                            {"name", row.name},
                            {"weaponName", t.at("weaponName")},
                            {"class", row.cls},
                            {"model", "Models/Weapons/" + row.name},
                            {"sidecar", "Data/Weapons/" + row.name},
                            {"controller", controller + ".json"},
                            {"roundsPerMinutes", t.at("roundsPerMinutes")},
                            {"automatic", t.at("automatic")},
                            {"boltAction", row.bolt},
                            {"shotCount", t.at("shotCount")},
                            {"spread", t.at("spread")},
                            {"projectileImpulse", t.at("projectileImpulse")},
                            {"cycledReload", row.cycled},
                            {"canReloadWhenFull", true},
                            {"automaticReloadOnEmpty", t.at("automaticReloadOnEmpty")},
                            {"automaticReloadOnEmptyDelay", 0.25},
                            {"canReloadAimed", t.at("canReloadAimed")},
                            {"multiplierMovementSpeed", t.at("multiplierMovementSpeed")},
                            {"magazineRounds", t.at("magazineRounds")},
                            {"magazines", t.at("magazines")},
                            {"fieldOfViewMultiplierAim", t.at("fieldOfViewMultiplierAim")},
                            {"scopeSpreadMultiplier", row.cls == "Sniper" ? 0.25 : 0.5},
                            {"projectile", ProjectileOf(row.name, row.cls)},
                            {"soundSet", "Sounds/Weapons/" + row.cls},
                            {"reloadSeconds", row.reload},
                            {"reloadEmptySeconds", row.reloadEmpty}});
        }
    } catch (const json::exception& e) {
        std::fprintf(stderr, "gen_weapons: %s/assets/content/weapons.json: %s\n", src.c_str(), e.what());
        return 1;
    }
    // Slots in order: the game reads the list as slot 1, 2, ...
    std::sort(rows.begin(), rows.end(), [](const json& a, const json& b) { return a["slot"] < b["slot"]; });
    // After sorting, entry i must hold slot i + 1, which catches gaps, duplicates and a wrong
    // start at once: 1, 2, 2 fails at the third entry, and 0, 1, 2 at the first. An empty list
    // passes.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]["slot"] != int(i + 1)) {
            std::fprintf(stderr, "gen_weapons: the inventory slots are not 1..%zu\n", rows.size());
            return 1;
        }
    json doc = json::object();
    doc["version"] = 1;
    doc["weapons"] = json(rows);
    out.Json("weapons/weapons", doc);
    out.Json("weapons/animators/WeaponModel", WeaponModelController());
    out.Json("weapons/projectiles", table["projectiles"]);
    // The game checks each entry as it reads it: copied as written.
    json humans = json::object();
    // Goes over the whole table again, since a weapon without an inventory slot may still have a
    // computer human entry. This is outside the try block, so the name is tested rather than
    // fetched with at(). If a name repeats, the last entry wins.
    for (const json& w : table["weapons"])
        if (w.contains("computerHuman") && w.contains("name") && w["name"].is_string())
            humans[w["name"].get<std::string>()] = w["computerHuman"];
    out.Json("weapons/computerHumans", humans);
    return out.Finish() ? 0 : 1;
}
