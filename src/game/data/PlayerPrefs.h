#pragma once
/// The preference store: integers, floats and strings under string keys, kept in
/// memory and written to "<data dir>/prefs.json" by Save(). Read on first use;
/// a damaged file is recovered as described in JsonFile.h. A key holds one type:
/// reading it as another type gives the default.
///
/// File shape: {"ints": {key: int}, "floats": {key: number}, "strings": {key: string}}.
#include <string>

namespace game {

class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Writes the store atomically when it changed since the last write. False when
    /// the write failed (the previous file is kept and the change stays pending).
    static bool Save();
    /// Forgets the in-memory store (unsaved changes included); the next use reads
    /// the file again. Tests and data-folder changes use it.
    static void Reset();
    /// "<data dir>/prefs.json", or empty without a data folder.
    static std::string FilePath();
};

}  // namespace game
