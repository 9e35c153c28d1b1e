#pragma once
/// The saved player state, one object: fields mirrored under preference keys of
/// the same name, and the owned-items document `Data` kept in the file "data".
/// The program owns it (main makes one for the run, a test fixture for its test)
/// and installs it with `Saves::Use`; game code reaches it as `Saves::State()`.
///
/// Memory is the truth once loaded; call `EnsureLoaded()` before the first read
/// (start-up does, through Settings). `Save()` writes the keys and the file as
/// one unit (see SaveFiles.h); the lifetime helper calls it on pause, focus loss,
/// quit and destruction, and game code calls it at safe points too (the end of a
/// round, after a purchase or a reward, on returning to the menu) so that a crash
/// loses little. Every number read is range-checked: a stored value outside its
/// field's range gives the default, with one log line.
#include <memory>
#include <string>

#include "game/data/SaveData.h"

namespace game {

/// The fields of the saved state, with their defaults (a new player's).
struct SavedFields {
    int Level = 0;
    int Location = 0;
    int Coins = 0;
    float CameraSensitivity = 0.19f;
    bool Sounds = true;
    bool Vibro = true;
    std::string PlayerName;
    /// Vertical field of view of the player's camera, degrees (50..100).
    float FieldOfView = 72.0f;
    /// Looking up moves the view down.
    bool InvertLook = false;
    /// A GraphicsQuality value: how much of the window's resolution the world is drawn at.
    int GraphicsQuality = 0;
    int PlayerScore = 0;
    int PlayerHumanRank = 0;
    int PlayerNextbotRank = 0;
    int PlayerHumanKills = 0;
    int PlayerNextbotKills = 0;
    int PlayerHumanLastReward = 0;
    int PlayerNextbotLastReward = 0;
    /// A `LootType` value; 20 (None) when no weapon is chosen.
    int PlayerSelectedWeapon = 20;
    /// Position in Data.Store.BoughtHumanSkins.Skins; -1 is the default skin.
    int HumanSelectedSkin = -1;
    /// Position in Data.Store.BoughtNextbotSkins.Skins; -1 is the default skin.
    int NextbotSelectedSkin = -1;
    bool FirstLaunch = true;
    bool RateUsShown = false;
    DataPreset Data;
};

class SavedState : public SavedFields {
public:
    SavedState();
    ~SavedState();
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

    /// Reads every key (with its default) and the file, once; gives a new player
    /// a "PLAYER nnnn" name; writes a state recovered from backups back at once;
    /// creates the lifetime helper when a scene exists.
    void EnsureLoaded();
    bool Loaded() const { return _loaded; }
    /// Writes every mirrored key (booleans as 1/0), flushes the preference store
    /// and replaces the file "data", both under a new save generation. False when
    /// a write failed or saving is off for the session (the previous complete save
    /// stays loadable and the failure is logged). Loads first if nothing was
    /// loaded, so stored progress is never overwritten by defaults.
    bool Save();
    /// Saves that succeeded / failed since the start (the match report shows them).
    int SavesWritten() const { return _written; }
    int SavesFailed() const { return _failed; }
    /// What the menu tells the player about the save, empty when all is well: saving
    /// off for the session, the last save failed (and why: the game tries again at
    /// every safe point), and the damaged entries repaired at load.
    std::string Problem() const;
    /// The last save did not reach the disk (or saving is off for the session).
    bool LastSaveFailed() const;
    /// The last save failed for want of space (a full disk or quota). Until a save goes
    /// through again, the log and the analytics files append nothing.
    bool OutOfSpace() const;
    /// Logs "Data Saved: " and the document's JSON.
    void CollectInformation() const;
    /// Back to "not loaded" with every field at its default (a data-folder change, tests).
    void Unload();

private:
    bool _loaded = false;
    int _written = 0;
    int _failed = 0;
    /// errno of the last failed save (0: the last one went through).
    int _saveError = 0;
    bool _logHeld = false;
    /// What the file held that this build does not know: written back unchanged.
    std::unique_ptr<nlohmann::json> _unknown;
};

/// Where game code finds the saved state, and the old entry points on it.
class Saves {
public:
    /// The state the program installed, else a spare one (code run with no owner).
    static SavedState& State();
    /// Makes `state` the one State() gives (nullptr: the spare); returns the one it replaces.
    static SavedState* Use(SavedState* state);

    static void EnsureLoaded() { State().EnsureLoaded(); }
    static bool Loaded() { return State().Loaded(); }
    static bool Save() { return State().Save(); }
    static int SavesWritten() { return State().SavesWritten(); }
    static int SavesFailed() { return State().SavesFailed(); }
    static std::string Problem() { return State().Problem(); }
    static bool LastSaveFailed() { return State().LastSaveFailed(); }
    static bool OutOfSpace() { return State().OutOfSpace(); }
    static void CollectInformation() { State().CollectInformation(); }
    static void Unload() { State().Unload(); }
};

/// Installs a saved state of its own for its lifetime (main, a test fixture) and puts
/// the previous one back after.
class OwnedSavedState {
public:
    OwnedSavedState() : _previous(Saves::Use(&_state)) {}
    ~OwnedSavedState() { Saves::Use(_previous); }
    OwnedSavedState(const OwnedSavedState&) = delete;
    OwnedSavedState& operator=(const OwnedSavedState&) = delete;
    SavedState& State() { return _state; }

private:
    SavedState _state;
    SavedState* _previous;
};

}  // namespace game
