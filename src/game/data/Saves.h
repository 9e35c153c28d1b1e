#pragma once
/// The saved player state: fields mirrored under preference keys of the same
/// name, and the owned-items document `Data` kept in the file "data".
///
/// Memory is the truth once loaded; call `EnsureLoaded()` before the first read
/// (start-up does, through Settings). `Save()` writes the keys and the file as
/// one unit (see SaveFiles.h); the lifetime helper calls it on pause, focus loss,
/// quit and destruction, and game code calls it at safe points too (the end of a
/// round, after a purchase or a reward, on returning to the menu) so that a crash
/// loses little. Every number read is range-checked: a stored value outside its
/// field's range gives the default, with one log line.
#include <string>

#include "game/data/SaveData.h"

namespace game {

class Saves {
public:
    static inline int Level = 0;
    static inline int Location = 0;
    static inline int Coins = 0;
    static inline float CameraSensitivity = 0.19f;
    static inline bool Sounds = true;
    static inline bool Vibro = true;
    static inline std::string PlayerName;
    /// Vertical field of view of the player's camera, degrees (50..100).
    static inline float FieldOfView = 72.0f;
    /// Looking up moves the view down.
    static inline bool InvertLook = false;
    /// A GraphicsQuality value: how much of the window's resolution the world is drawn at.
    static inline int GraphicsQuality = 0;
    static inline int PlayerScore = 0;
    static inline int PlayerHumanRank = 0;
    static inline int PlayerNextbotRank = 0;
    static inline int PlayerHumanKills = 0;
    static inline int PlayerNextbotKills = 0;
    static inline int PlayerHumanLastReward = 0;
    static inline int PlayerNextbotLastReward = 0;
    /// A `LootType` value; 20 (None) when no weapon is chosen.
    static inline int PlayerSelectedWeapon = 20;
    /// Position in Data.Store.BoughtHumanSkins.Skins; -1 is the default skin.
    static inline int HumanSelectedSkin = -1;
    /// Position in Data.Store.BoughtNextbotSkins.Skins; -1 is the default skin.
    static inline int NextbotSelectedSkin = -1;
    static inline bool FirstLaunch = true;
    static inline bool RateUsShown = false;
    static inline DataPreset Data;

    /// Reads every key (with its default) and the file, once; gives a new player
    /// a "PLAYER nnnn" name; writes a state recovered from backups back at once;
    /// creates the lifetime helper when a scene exists.
    static void EnsureLoaded();
    static bool Loaded();
    /// Writes every mirrored key (booleans as 1/0), flushes the preference store
    /// and replaces the file "data", both under a new save generation. False when
    /// a write failed or saving is off for the session (the previous complete save
    /// stays loadable and the failure is logged). Loads first if nothing was
    /// loaded, so stored progress is never overwritten by defaults.
    static bool Save();
    /// Saves that succeeded / failed since the start (the match report shows them).
    static int SavesWritten();
    static int SavesFailed();
    /// What the menu tells the player about the save, empty when all is well: saving
    /// off for the session, the last save failed (and why: the game tries again at
    /// every safe point), and the damaged entries repaired at load.
    static std::string Problem();
    /// The last save did not reach the disk (or saving is off for the session).
    static bool LastSaveFailed();
    /// The last save failed for want of space (a full disk or quota). Until a save goes
    /// through again, the log and the analytics files append nothing.
    static bool OutOfSpace();
    /// Logs "Data Saved: " and the document's JSON.
    static void CollectInformation();
    /// Back to "not loaded" with every field at its default (tests, data-folder changes).
    static void Unload();
};

}  // namespace game
