#pragma once
/// The persistent data folder that holds prefs.json, data and analytics files.
/// The app sets it from --data-dir (or the platform's preference folder); when it
/// is unset the running engine's data folder is used. Empty: nothing is stored.
#include <string>

namespace game {

/// Sets the folder (no trailing slash needed). Changing it makes the preference
/// store and the saved state read their files again on next use.
void SetDataDir(const std::string& dir);
/// The folder in use, or empty when there is none.
std::string DataDir();
/// `DataDir() + "/" + name`, or empty when there is no folder.
std::string DataFile(const std::string& name);

}  // namespace game
