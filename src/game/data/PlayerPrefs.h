#pragma once
/// The preference store: integers, floats and strings under string keys, kept in
/// memory and written to "<data dir>/prefs.json" by Save(). Read on first use,
/// together with the saved-data file (see SaveFiles.h). A key holds one type:
/// reading it as another type gives the default. A bad entry in the file (a
/// wrong type, a number out of range) takes the backup's value when the backup
/// holds it whole, else it is dropped, with one log line either way; the file as
/// it was is copied aside and the menu says what was repaired. Members a newer
/// build wrote are kept and written back.
///
/// File shape: {"ints": {key: int}, "floats": {key: number}, "strings": {key: string},
///              "Generation": the save it belongs to}.
#include <string>
#include <string_view>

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
    /// The value the backup of prefs.json holds under `key` (read whole), for an entry
    /// the caller found out of its range. False when the backup has none.
    static bool BackupInt(const std::string& key, int& out);
    static bool BackupFloat(const std::string& key, float& out);
    /// The caller replaced a stored value it could not use (see SaveFiles::NoteRepairs).
    static void NoteRepaired(const std::string& key, bool fromBackup);
    /// Writes the store atomically when it changed since the last write (or the
    /// save generation moved on). False when the write failed or saving is off
    /// (the previous file is kept and the change stays pending).
    static bool Save();
    /// Forgets the in-memory store (unsaved changes included) and the files' choice;
    /// the next use reads the files again. Tests and data-folder changes use it.
    static void Reset();
    /// Replaces the store with what a prefs.json text holds, read as the file is
    /// (bad entries dropped and logged); fuzzers and tools use it. False, with the
    /// store left empty, when the text is not a JSON object.
    static bool LoadFromText(std::string_view text);
    /// "<data dir>/prefs.json", or empty without a data folder.
    static std::string FilePath();
};

}  // namespace game
