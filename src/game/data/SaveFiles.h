#pragma once
/// The two files of a save, "prefs.json" and "data", handled as one unit.
///
/// Every save carries a generation number in both files ("Generation"). Loading
/// looks at each file and its backup ("<name>.bak") and takes the newest pair
/// whose generations match, so a crash or a failed write between or inside the
/// two writes never gives coins from one save and owned items from another.
/// A file that is not JSON is moved aside (one log line); an I/O error (no
/// permission, a failing disk) leaves every file untouched and turns saving off
/// for the session, said once in the log and in the menu. When the pair did not
/// come from the two main files (a backup, a damaged or missing file, a first
/// launch), the caller writes it back at once so the recovery lasts.
///
/// A damaged main file without a backup costs only itself: the other file is
/// kept as it is (its contents are not replaced by a fresh state).
///
/// Writing keeps the backup rule sound: a file is kept as its backup only when
/// it belongs to the last complete save, so the last complete pair is always on
/// disk, as main files or as backups.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace game {

class SaveFiles {
public:
    enum class File { Prefs = 0, Data = 1 };

    /// Chooses the pair for the current data folder once; later calls are free.
    static void EnsureLoaded();
    /// The chosen document of a file (null: start fresh). EnsureLoaded first.
    static const nlohmann::json& Document(File file);
    /// Generation of the chosen pair (0 for files written before generations, or none).
    static int64_t LoadedGeneration();
    /// True when the chosen pair must be written back at once (see above).
    static bool NeedsWriteBack();
    /// The folder could not be read: nothing may be written this session.
    static bool ReadOnly();
    /// Why saving is off, for the menu; empty when it is on.
    static const std::string& Problem();

    /// The generation a new complete save gets (above every generation seen).
    static int64_t NextGeneration();
    /// The generation the preference store writes (the last save's, or the one in flight).
    static int64_t PrefsGeneration();
    static void SetPrefsGeneration(int64_t generation);
    /// Writes one file of generation `generation` atomically, keeping the backup
    /// when the file on disk is not part of the last complete save. False (logged)
    /// on failure or in a read-only session.
    static bool Write(File file, const std::string& text, int64_t generation);
    /// Both files of `generation` are on disk: it is the last complete save.
    static void Commit(int64_t generation);

    /// The backup of a file when it was read whole and the main file was chosen
    /// (null otherwise): where a damaged entry of the main file takes its value from.
    static const nlohmann::json& BackupDocument(File file);
    /// Entries of the chosen main file were dropped or reset: keeps a copy of the file
    /// as it was ("<name>.corrupt-<unix time>", once a session) and has the repaired
    /// state written back at once. `what` names the entries for the menu, each with
    /// whether its value came from the backup.
    static void NoteRepairs(File file, const std::vector<std::pair<std::string, bool>>& what);
    /// The entries repaired at load, as one line for the menu ("" when none).
    static std::string RepairNotice();
    /// errno of the last failed write (0 after a good one).
    static int LastWriteError();

    /// "<data dir>/prefs.json" / "<data dir>/data", or empty without a data folder.
    static std::string PathOf(File file);
    /// Forgets the choice and the bookkeeping (a new launch, a data-folder change).
    static void Forget();
};

}  // namespace game
