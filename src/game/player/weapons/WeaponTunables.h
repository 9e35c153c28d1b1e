#pragma once
/// The tunable data of the inventory weapons, read from weapons/weapons.json under the
/// resources' asset root (written by the content build from the weapon table,
/// assets/content/weapons.json): one record per inventory slot (1..18; slot 0 is empty hands).
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

/// Everything a weapon model is built from and plays with.
struct WeaponTunable {
    std::string name;                 ///< "Weapon_4": the loot kind whose model it uses
    std::string weaponName;           ///< display name
    std::string model;                ///< resource of the model ("Models/Weapons/Weapon_4")
    std::string sidecar;              ///< resource of its JSON sidecar (muzzle point, magazine part)
    std::string controller;           ///< first-person animator controller file, relative to the asset root
    float roundsPerMinutes = 200;
    bool automatic = false;
    bool boltAction = false;
    int shotCount = 1;
    float spread = 0.25f;             ///< degrees
    float projectileImpulse = 400;    ///< m/s
    bool cycledReload = false;
    bool canReloadWhenFull = true;
    bool automaticReloadOnEmpty = true;
    float automaticReloadOnEmptyDelay = 0.25f;
    bool canReloadAimed = true;
    float multiplierMovementSpeed = 1;
    int magazineRounds = 30;          ///< rounds in one magazine
    int magazines = 2;                ///< magazines the model comes with (the loaded one included)
    float fieldOfViewMultiplierAim = 0.8f;
    float scopeSpreadMultiplier = 0.3f;
    std::string projectile = "Prefabs/Projectiles/Bullet";
    /// Folder of the weapon family's sounds ("Sounds/Weapons/Rifle": Fire_0..2, Reload, ...).
    std::string soundSet;
    /// First-person timings (seconds) the controller file is built for.
    float reloadSeconds = 1.8f, reloadEmptySeconds = 2.2f;
};

class WeaponTunables {
public:
    /// Slot index -> record; index 0 is a placeholder for empty hands. Loaded on
    /// first use from `Path()`; a missing or damaged file logs one line and gives
    /// just the placeholder.
    static const std::vector<WeaponTunable>& All();
    /// Reads a file; false and one log line when it is damaged (the old table stays).
    static bool Load(const std::string& path);
    /// Parses a document (used by Load and tests); false on a wrong shape.
    static bool FromJson(const nlohmann::json& doc, std::vector<WeaponTunable>& out, std::string& error);
    /// weapons/weapons.json under the resources' asset root.
    static std::string Path();
    /// A file under the hand-written assets folder (next to the configuration asset).
    static std::string AssetFile(const std::string& relative);
    /// A file the content build wrote (under the resources' asset root).
    static std::string GeneratedFile(const std::string& relative);
};

}  // namespace game
