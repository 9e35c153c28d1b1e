#!/usr/bin/env python3
"""Writes the weapon tunables (assets/weapons/weapons.json) and the first-person
animator controllers (assets/weapons/animators/*.json) from the table below.
Run it again after changing the table; the output is committed, and a test
(`--out DIR`, then a comparison) fails when the committed files fall behind."""
import json, os, sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "weapons")
if len(sys.argv) == 3 and sys.argv[1] == "--out":
    ROOT = sys.argv[2]
elif len(sys.argv) != 1:
    sys.exit("usage: gen_weapon_data.py [--out DIR]")

# slot: (loot name, display name, class, rpm, auto, bolt, shots, spread, speed, cycled, mag, mags,
#        fov when aimed, move factor, reload s, reload empty s, reload aimed, auto reload)
W = [
    (1, "Weapon_1", "Sparrow 9", "Pistol", 320, False, False, 1, 0.35, 380, False, 12, 3, 0.85, 1.0, 1.3, 1.6, True, True),
    (2, "Weapon_2", "Clapper", "Launcher", 40, False, False, 1, 0.1, 60, False, 1, 1, 0.75, 0.8, 2.2, 2.2, False, True),
    (3, "Weapon_3", "Hornet", "SMG", 820, True, False, 1, 0.6, 360, False, 30, 3, 0.8, 1.0, 1.6, 2.0, True, True),
    (4, "Weapon_4", "Ranger", "Rifle", 600, True, False, 1, 0.4, 420, False, 30, 3, 0.7, 0.92, 2.0, 2.4, True, True),
    (5, "Weapon_5", "Breacher", "Shotgun", 70, False, False, 8, 3.2, 320, True, 6, 3, 0.85, 0.9, 0.0, 0.0, False, True),
    (6, "Weapon_6", "Warden .44", "Pistol", 150, False, False, 1, 0.25, 420, False, 6, 3, 0.8, 1.0, 1.8, 1.8, True, True),
    (7, "Weapon_7", "Vanguard", "Rifle", 720, True, False, 1, 0.45, 430, False, 35, 3, 0.7, 0.9, 2.1, 2.5, True, True),
    (8, "Weapon_8", "Longbow", "Sniper", 45, False, True, 1, 0.05, 600, False, 5, 3, 0.35, 0.85, 2.6, 3.0, False, True),
    (9, "Weapon_9", "Wasp", "SMG", 950, True, False, 1, 0.7, 350, False, 25, 3, 0.8, 1.05, 1.5, 1.9, True, True),
    (10, "Weapon_10", "Squall", "Shotgun", 190, True, False, 7, 4.0, 300, False, 8, 3, 0.85, 0.88, 2.3, 2.8, False, True),
    (11, "Weapon_11", "Badger", "Rifle", 480, True, False, 1, 0.3, 450, False, 20, 3, 0.65, 0.9, 2.2, 2.6, True, True),
    (12, "Weapon_12", "Marksman", "Sniper", 240, False, False, 1, 0.1, 550, False, 10, 3, 0.45, 0.88, 2.4, 2.8, False, True),
    (13, "Weapon_13", "Pocket 380", "Pistol", 450, False, False, 1, 0.5, 340, False, 15, 3, 0.9, 1.05, 1.1, 1.4, True, False),
    (14, "Weapon_14", "Swift", "SMG", 1050, True, False, 1, 0.8, 340, False, 32, 3, 0.8, 1.05, 1.7, 2.1, True, True),
    (15, "Weapon_15", "Anvil", "Rifle", 560, True, False, 1, 0.55, 440, False, 100, 2, 0.75, 0.8, 3.4, 3.8, False, True),
    (16, "Weapon_16", "Twin Bore", "Shotgun", 120, False, False, 10, 5.0, 300, False, 2, 4, 0.9, 0.95, 1.9, 1.9, True, True),
    (17, "Weapon_20", "Monolith", "Sniper", 35, False, True, 1, 0.03, 700, False, 5, 3, 0.3, 0.8, 3.0, 3.4, False, True),
    (18, "Weapon_ControlledRocket", "Kestrel", "Launcher", 30, False, False, 1, 0.05, 35, False, 1, 1, 0.75, 0.8, 2.4, 2.4, False, True),
]

FLOATS = ["Aiming", "Movement", "Leaning Forward", "Aiming Speed Multiplier", "Turning", "Horizontal", "Vertical",
          "Play Rate Locomotion", "Play Rate Locomotion Forward", "Play Rate Locomotion Sideways",
          "Play Rate Locomotion Backwards", "Alpha Action Offset", "Leaning Input"]
BOOLS = ["Aim", "Running", "Crouching", "Reloading", "Holstered", "Bolt Action", "Lowered"]
ONE = {"Aiming Speed Multiplier", "Play Rate Locomotion", "Play Rate Locomotion Forward",
       "Play Rate Locomotion Sideways", "Play Rate Locomotion Backwards"}


def ev(name, t, **arg):
    e = {"name": name, "time": t}
    e.update(arg)
    return e


def snd(kind, delay=0.0):
    """A sound played when the state is entered (after `delay` seconds)."""
    b = {"name": "PlaySoundCharacterBehaviour", "soundType": kind}
    if delay:
        b["delay"] = delay
    return b


def back(frm, to="Default", **kw):
    t = {"from": frm, "to": to, "hasExitTime": True, "exitTime": 1.0, "duration": 0.1}
    t.update(kw)
    return t


def controller(w):
    slot, loot, disp, cls, rpm, auto, bolt, shots, spread, speed, cycled, mag, mags, fov, move, rl, rle, raim, arl = w
    fire = max(0.06, min(0.45, 60.0 / rpm))
    params = [{"name": n, "type": "Float", "default": 1.0 if n in ONE else 0.0} for n in FLOATS]
    params += [{"name": n, "type": "Bool", "default": False} for n in BOOLS]
    base = {"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "duration": 2.0, "loop": True},
        {"name": "Walk", "duration": 0.9, "loop": True, "speedParameter": "Play Rate Locomotion"},
        {"name": "Run", "duration": 0.6, "loop": True}],
        "transitions": [
            {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Running", "mode": "If"}], "duration": 0.15},
            {"from": "Walk", "to": "Run", "conditions": [{"parameter": "Running", "mode": "If"}], "duration": 0.15},
            {"from": "Run", "to": "Walk", "conditions": [{"parameter": "Running", "mode": "IfNot"}], "duration": 0.2},
            {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Movement", "mode": "Greater", "threshold": 0.1}], "duration": 0.2},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Movement", "mode": "Less", "threshold": 0.1}], "duration": 0.25}]}
    overlay = {"name": "Layer Overlay", "defaultState": "Default", "states": [
        {"name": "Default", "duration": 1.0, "loop": True},
        {"name": "Fire", "duration": fire, "events": [] if bolt or cls == "Launcher" else [ev("OnEjectCasing", 0.1)],
         "behaviours": [snd("Fire")]},
        {"name": "Fire Empty", "duration": 0.15, "behaviours": [snd("FireEmpty")]}],
        "transitions": [back("Fire", duration=0.05), back("Fire Empty", duration=0.05)]}
    holster = {"name": "Layer Holster", "defaultState": "Unholster", "states": [
        {"name": "Default", "duration": 1.0, "loop": True},
        {"name": "Unholster", "duration": 0.45, "events": [ev("OnAnimationEndedHolster", 0.95)],
         "behaviours": [snd("Unholster")]},
        {"name": "Holster", "duration": 0.4, "events": [ev("OnAnimationEndedHolster", 0.95)],
         "behaviours": [snd("Holster")]},
        {"name": "Holstered", "duration": 1.0, "loop": True}],
        "transitions": [
            {"from": "Default", "to": "Holster", "conditions": [{"parameter": "Holstered", "mode": "If"}], "duration": 0.05},
            back("Holster", "Holstered", duration=0.0),
            {"from": "Holstered", "to": "Unholster", "conditions": [{"parameter": "Holstered", "mode": "IfNot"}], "duration": 0.05},
            back("Unholster", duration=0.05)]}
    actions_states = [
        {"name": "Default", "duration": 1.0, "loop": True},
        {"name": "Inspect", "duration": 2.4, "events": [ev("OnAnimationEndedInspect", 0.95)],
         "behaviours": [snd("Holster", 0.15), snd("ReloadClose", 1.3)]},
    ]
    actions_tr = [back("Inspect", duration=0.2)]
    if cycled:
        actions_states += [
            {"name": "Reload Open", "duration": 0.45},  # the weapon's reload sound opens the gate
            {"name": "Reload Insert", "duration": 0.5, "loop": True, "events": [ev("OnAmmunitionFill", 0.6, int=1)],
             "behaviours": [snd("ReloadInsert", 0.2)]},
            {"name": "Reload Close", "duration": 0.5, "events": [ev("OnAnimationEndedReload", 0.9)],
             "behaviours": [snd("ReloadClose")]},
            {"name": "Reload", "duration": 0.5, "events": [ev("OnAnimationEndedReload", 0.9)]},
            {"name": "Reload Empty", "duration": 0.5, "events": [ev("OnAnimationEndedReload", 0.9)]}]
        actions_tr += [back("Reload Open", "Reload Insert", duration=0.05),
                       {"from": "Reload Insert", "to": "Reload Close", "hasExitTime": True, "exitTime": 1.0,
                        "duration": 0.05, "conditions": [{"parameter": "Reloading", "mode": "IfNot"}]},
                       back("Reload Close"), back("Reload"), back("Reload Empty")]
    else:
        actions_states += [
            {"name": "Reload", "duration": rl, "events": [
                ev("OnSetActiveMagazine", 0.3, int=0), ev("OnAmmunitionFill", 0.55, int=0),
                ev("OnSetActiveMagazine", 0.6, int=1), ev("OnAnimationEndedReload", 0.95)]},
            {"name": "Reload Empty", "duration": rle, "events": [
                ev("OnSetActiveMagazine", 0.25, int=0), ev("OnAmmunitionFill", 0.5, int=0),
                ev("OnSetActiveMagazine", 0.55, int=1), ev("OnSlideBack", 0.8, int=0),
                ev("OnAnimationEndedReload", 0.95)]},
            {"name": "Reload Open", "duration": rl, "events": [ev("OnAmmunitionFill", 0.5, int=0),
                                                               ev("OnAnimationEndedReload", 0.95)]}]
        actions_tr += [back("Reload"), back("Reload Empty"), back("Reload Open")]
    if bolt:
        actions_states.append({"name": "Bolt", "duration": 0.9, "events": [
            ev("OnEjectCasing", 0.4), ev("OnAnimationEndedBolt", 0.9)], "behaviours": [snd("BoltAction", 0.1)]})
        actions_tr += [{"from": "Default", "to": "Bolt", "conditions": [{"parameter": "Bolt Action", "mode": "If"}],
                        "duration": 0.1}, back("Bolt")]
    actions = {"name": "Layer Actions", "defaultState": "Default", "states": actions_states, "transitions": actions_tr}

    def arm(left):
        ends = [ev("OnAnimationEndedGrenadeThrow", 0.95)] if left else []
        knife = [ev("OnSetActiveKnife", 0.1, int=1), ev("OnSetActiveKnife", 0.85, int=0),
                 ev("OnAnimationEndedMelee", 0.95)] if left else []
        return {"name": "Layer Actions Arm " + ("Left" if left else "Right"), "defaultState": "Default", "states": [
            {"name": "Default", "duration": 1.0, "loop": True},
            {"name": "Grenade Throw", "duration": 1.1, "events": ([ev("OnGrenade", 0.45)] if left else []) + ends,
             "behaviours": [snd("GrenadeThrow", 0.3)] if left else []},
            {"name": "Knife Attack", "duration": 0.7, "events": knife, "behaviours": [snd("Melee", 0.1)] if left else []}],
            "transitions": [back("Grenade Throw"), back("Knife Attack")]}
    return {"parameters": params, "layers": [base, overlay, holster, actions, arm(True), arm(False)]}


def weapon_model_controller():
    return {"parameters": [{"name": "Reloading", "type": "Bool"}],
            "layers": [{"name": "Base", "defaultState": "Idle", "states": [
                {"name": "Idle", "duration": 1.0, "loop": True},
                {"name": "Fire", "duration": 0.1},
                {"name": "Reload", "duration": 1.0},
                {"name": "Reload Empty", "duration": 1.0},
                {"name": "Reload Open", "duration": 0.5},
                {"name": "Slide Back", "duration": 1.0, "loop": True}],
                "transitions": [back("Fire", "Idle", duration=0.0), back("Reload", "Idle"), back("Reload Empty", "Idle"),
                                back("Reload Open", "Idle")]}]}


def projectile(loot, cls):
    if loot == "Weapon_ControlledRocket":
        return "Prefabs/Projectiles/ControlledRocket"  # steered by the look area
    return "Prefabs/Projectiles/Rocket" if cls == "Launcher" else "Prefabs/Projectiles/Bullet"


def main():
    os.makedirs(os.path.join(ROOT, "animators"), exist_ok=True)
    table = []
    for w in W:
        slot, loot, disp, cls, rpm, auto, bolt, shots, spread, speed, cycled, mag, mags, fov, move, rl, rle, raim, arl = w
        ctrl = "weapons/animators/FP_%s.json" % loot
        with open(os.path.join(ROOT, "animators", "FP_%s.json" % loot), "w") as f:
            json.dump(controller(w), f, indent=1)
            f.write("\n")
        table.append({
            "slot": slot, "name": loot, "weaponName": disp, "class": cls,
            "model": "Models/Weapons/" + loot, "sidecar": "Data/Weapons/" + loot, "controller": ctrl,
            "roundsPerMinutes": rpm, "automatic": auto, "boltAction": bolt, "shotCount": shots, "spread": spread,
            "projectileImpulse": speed, "cycledReload": cycled, "canReloadWhenFull": True,
            "automaticReloadOnEmpty": arl, "automaticReloadOnEmptyDelay": 0.25, "canReloadAimed": raim,
            "multiplierMovementSpeed": move, "magazineRounds": mag, "magazines": mags,
            "fieldOfViewMultiplierAim": fov, "scopeSpreadMultiplier": 0.25 if cls == "Sniper" else 0.5,
            "projectile": projectile(loot, cls),
            "soundSet": "Sounds/Weapons/" + cls,
            "reloadSeconds": rl, "reloadEmptySeconds": rle})
    with open(os.path.join(ROOT, "weapons.json"), "w") as f:
        json.dump({"version": 1, "weapons": table}, f, indent=1)
        f.write("\n")
    with open(os.path.join(ROOT, "animators", "WeaponModel.json"), "w") as f:
        json.dump(weapon_model_controller(), f, indent=1)
        f.write("\n")


main()
