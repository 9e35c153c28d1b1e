#pragma once
/// The persistent data folder that holds prefs.json, data and analytics files.
/// The app sets it from --data-dir (or the platform's preference folder); when it
/// is unset the running engine's data folder is used. Empty: nothing is stored.
#include <string>

namespace game {

/// Sets the folder (no trailing slash needed) and creates it when missing. Changing
/// it drops the in-memory preference store and saved state (unsaved changes
/// included), so they read the new folder's files on next use: set it at start-up.
/// Empty: back to the running engine's folder.
void SetDataDir(const std::string& dir);
/// The folder in use, or empty when there is none.
std::string DataDir();
/// Takes the data folder for this process alone (an exclusive lock on "<dir>/lock",
/// held until the process ends), so two copies of the game never save over each
/// other. False with `error` set when another process holds it; a folder that
/// cannot be locked for another reason is logged and taken anyway.
bool LockDataDir(const std::string& dir, std::string& error);
/// `DataDir() + "/" + name`, or empty when there is no folder.
std::string DataFile(const std::string& name);

}  // namespace game
