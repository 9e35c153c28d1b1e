/*
 * Loads and writes the two save files as one unit, using the generation stored in each to tell
 * which contents belong together. EnsureLoaded turns the main files and backups into candidates,
 * picks one per file and leaves the result in a single static State that the other methods read
 * and update. A save takes NextGeneration, writes both files under it with Write, then calls
 * Commit. Commit must wait for both writes, because Write compares the generation on disk with the
 * committed one to decide whether a backup may be replaced.
 */
#include "game/data/SaveFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/json/Json.h"
#include "engine/platform/Platform.h"
#include "game/data/Counters.h"
#include "game/data/DataDir.h"
#include "game/data/JsonFile.h"

namespace game {

namespace {

constexpr int kFiles = 2;
// Indexed by int(File), so the order must follow the enum: Prefs 0, Data 1.
const char* const kNames[kFiles] = {"prefs.json", "data"};

/// One way a file may be taken: its main file, its backup, or "as before it
/// existed" (fresh, generation 0) when it has no backup.
struct Candidate {
    bool present = false;
    bool backup = false;
    /// The fresh state of a damaged main file without a backup: its save is not known,
    /// so it goes with any save of the other file rather than cost that file too.
    bool anySave = false;
    int64_t generation = 0;
    nlohmann::json doc;
};

struct State {
    bool loaded = false;
    nlohmann::json docs[kFiles];
    int64_t loadedGeneration = 0;
    // Largest generation read from a main file or backup, or written since, chosen or not, so a
    // new save outranks leftovers too.
    int64_t highest = 0;
    // Stays -1 when the loaded files share no save; no file then counts as part of a complete
    // save.
    int64_t committed = -1;
    // Generation of each main file on disk; -1 when it is missing, damaged or unreadable.
    int64_t onDisk[kFiles] = {-1, -1};
    int64_t prefsGeneration = 0;
    nlohmann::json backups[kFiles];
    bool keptAside[kFiles] = {false, false};
    std::vector<std::pair<std::string, bool>> repairs;
    int lastWriteError = 0;
    bool writeBack = false;
    bool readOnly = false;
    std::string problem;
};

State& S() {
    static State s;
    return s;
}

int64_t GenerationOf(const nlohmann::json& doc) {
    auto it = doc.find("Generation");
    int64_t g = 0;
    std::string why;
    // A missing or refused number counts as 0, so files without one match each other and the fresh
    // state.
    if (it == doc.end() || !engine::ReadInt(*it, 0, INT64_MAX, g, why)) return 0;
    return g;
}

/// Reads one file. A damaged main file is moved aside; an unreadable one makes
/// the session read-only. Both are logged once.
Candidate Read(const std::string& path, const char* name, bool backup, State& s, bool& damaged) {
    Candidate c;
    c.backup = backup;
    std::string text, why;
    const engine::FileReadStatus status = engine::ReadFileCapped(path, kMaxSaveFileBytes, text, why);
    const std::string label = std::string(name) + (backup ? ".bak" : "");
    if (status == engine::FileReadStatus::Missing) return c;
    if (status == engine::FileReadStatus::IoError) {
        if (backup) return engine::Log::Fail(c, "{0}: cannot be read ({1}); not used", label, why);
        s.readOnly = true;
        s.problem = "Progress cannot be saved: " + label + " cannot be read (" + why + ")";
        engine::Log::Errorf("{0}: cannot be read ({1}); the file is left as it is and progress is not saved this session",
                            label, why);
        return c;
    }
    nlohmann::json doc;
    if (status == engine::FileReadStatus::Ok && engine::ParseJsonText(text, doc, why) && !doc.is_object())
        why = "expected an object at the top";
    if (status != engine::FileReadStatus::Ok || !doc.is_object()) {
        if (backup) return engine::Log::Fail(c, "{0}: damaged ({1}); not used", label, why);
        damaged = true;
        const std::string aside = MoveAside(path);
        engine::Log::Errorf("{0}: damaged ({1}), {2}", label, why,
                            aside.empty() ? "could not be moved aside" : "moved to " + aside.substr(aside.rfind('/') + 1));
        return c;
    }
    c.present = true;
    c.generation = GenerationOf(doc);
    c.doc = std::move(doc);
    return c;
}

}  // namespace

std::string SaveFiles::PathOf(File file) { return DataFile(kNames[int(file)]); }

void SaveFiles::EnsureLoaded() {
    State& s = S();
    if (s.loaded) return;
    s = State{};
    // Set after the reset, which would clear it. Without a data folder the state stays empty: null
    // documents and generation 0.
    s.loaded = true;
    if (DataDir().empty()) return;

    // Per file: main, backup, and (without a backup) the fresh state it had before it existed.
    std::vector<Candidate> options[kFiles];
    bool damaged = false, mainPresent[kFiles] = {false, false};
    for (int f = 0; f < kFiles; ++f) {
        const std::string path = PathOf(File(f));
        bool mainDamaged = false;
        Candidate main = Read(path, kNames[f], false, s, mainDamaged);
        // Read leaves the flag alone for backups, so a bad backup by itself does not force a
        // write-back.
        Candidate bak = Read(path + ".bak", kNames[f], true, s, damaged);
        damaged = damaged || mainDamaged;
        mainPresent[f] = main.present;
        s.onDisk[f] = main.present ? main.generation : -1;
        for (const Candidate* c : {&main, &bak})
            if (c->present) s.highest = std::max(s.highest, c->generation);
        const bool hasBackup = bak.present;
        if (main.present) options[f].push_back(std::move(main));
        if (bak.present) options[f].push_back(std::move(bak));
        // With a backup, that is the earlier state; otherwise a fresh candidate fills in, so
        // options[f] is never empty.
        if (!hasBackup) {
            Candidate fresh;  // generation 0
            fresh.anySave = mainDamaged;
            options[f].push_back(std::move(fresh));
        }
    }

    // The newest pair of the same save; on a tie, main files before backups.
    const Candidate* chosen[kFiles] = {nullptr, nullptr};
    // The maximum matters for anySave: a fresh prefs at 0 paired with data at 5 counts as save 5.
    auto pairGeneration = [](const Candidate& p, const Candidate& d) { return std::max(p.generation, d.generation); };
    // If a crash left prefs at 8 with backup 7, and data at 7 with backup 6, only 7 and 7 match,
    // so the prefs backup joins the main data file. The strict comparison keeps the first pair on
    // a tie, and main files were pushed first.
    for (const Candidate& p : options[0])
        for (const Candidate& d : options[1])
            if ((p.generation == d.generation || p.anySave || d.anySave) &&
                (!chosen[0] || pairGeneration(p, d) > pairGeneration(*chosen[0], *chosen[1]))) {
                chosen[0] = &p;
                chosen[1] = &d;
            }
    bool matched = chosen[0] != nullptr;
    if (!matched) {
        // Files edited by hand can share no save: take the newest of each and say so.
        for (int f = 0; f < kFiles; ++f)
            chosen[f] = &*std::max_element(options[f].begin(), options[f].end(),
                                           [](const Candidate& a, const Candidate& b) { return a.generation < b.generation; });
        engine::Log::Errorf("prefs.json and data share no save (generations {0} and {1}); using the newest of each",
                            chosen[0]->generation, chosen[1]->generation);
    }
    for (int f = 0; f < kFiles; ++f) {
        s.docs[f] = chosen[f]->doc;
        if (chosen[f]->present && !chosen[f]->backup)
            for (const Candidate& c : options[f])
                if (c.backup) s.backups[f] = c.doc;
        // A file that was merely missing is not recovered; one passed over in favour of an older
        // state is.
        const bool recovered = chosen[f]->backup || (!chosen[f]->present && mainPresent[f]);
        if (recovered) {
            s.writeBack = true;
            engine::Log::Infof("{0}: loaded the {1} of save {2}", kNames[f],
                               chosen[f]->backup ? "backup" : "state from before", chosen[f]->generation);
        }
    }
    s.writeBack = s.writeBack || damaged || !matched;
    s.loadedGeneration = pairGeneration(*chosen[0], *chosen[1]);
    s.committed = matched ? s.loadedGeneration : -1;
    // Can be 0 while loadedGeneration is 5, when a damaged prefs file was paired with any save.
    s.prefsGeneration = chosen[0]->generation;
}

const nlohmann::json& SaveFiles::Document(File file) {
    EnsureLoaded();
    return S().docs[int(file)];
}

// These accessors do not load; before EnsureLoaded they answer from an empty State, where
// NextGeneration would give 1 whatever is on disk.
int64_t SaveFiles::LoadedGeneration() { return S().loadedGeneration; }
bool SaveFiles::NeedsWriteBack() { return S().writeBack && !S().readOnly; }
bool SaveFiles::ReadOnly() { return S().readOnly; }
const std::string& SaveFiles::Problem() { return S().problem; }
int64_t SaveFiles::NextGeneration() { return SaturatingAdd(S().highest, 1); }
int64_t SaveFiles::PrefsGeneration() { return S().prefsGeneration; }
void SaveFiles::SetPrefsGeneration(int64_t generation) { S().prefsGeneration = generation; }

// The generation is only recorded here, not added to the text, so the caller must already have put
// the same number in it.
bool SaveFiles::Write(File file, const std::string& text, int64_t generation) {
    EnsureLoaded();
    State& s = S();
    if (s.readOnly) return false;
    const std::string path = PathOf(file);
    if (path.empty()) return false;
    const int f = int(file);
    // The file on disk becomes the backup only when it belongs to the last complete save.
    const BackupMode mode = s.onDisk[f] >= 0 && s.onDisk[f] == s.committed ? BackupMode::Replace : BackupMode::Keep;
    if (!WriteFileAtomic(path, text, nullptr, mode)) {
        s.lastWriteError = game::LastWriteError();
        return false;
    }
    s.lastWriteError = 0;
    // Where the folder is only a copy (a browser's storage), the written file is made to last now.
    engine::Platform::PersistStorage();
    // Now ahead of committed, so another Write before Commit keeps the backup: with committed 7
    // and 8 on disk the mode is Keep.
    s.onDisk[f] = generation;
    s.highest = std::max(s.highest, generation);
    return true;
}

void SaveFiles::Commit(int64_t generation) { S().committed = generation; }

const nlohmann::json& SaveFiles::BackupDocument(File file) {
    EnsureLoaded();
    return S().backups[int(file)];
}

// Must run before the write-back, which replaces the damaged file that CopyAside has to preserve.
void SaveFiles::NoteRepairs(File file, const std::vector<std::pair<std::string, bool>>& what) {
    EnsureLoaded();
    State& s = S();
    if (what.empty() || s.readOnly) return;
    const int f = int(file);
    s.repairs.insert(s.repairs.end(), what.begin(), what.end());
    s.writeBack = true;
    // One copy per file until Forget; later calls still add their entries to the notice.
    if (s.keptAside[f]) return;
    s.keptAside[f] = true;
    const std::string aside = CopyAside(PathOf(file));
    engine::Log::Errorf("{0}: damaged entries repaired; {1}", kNames[f],
                        aside.empty() ? "the file could not be copied aside"
                                      : "the file as it was is kept as " + aside.substr(aside.rfind('/') + 1));
}

std::string SaveFiles::RepairNotice() {
    const auto& repairs = S().repairs;
    if (repairs.empty()) return {};
    std::string restored, reset;
    int shown = 0;
    for (const auto& [name, fromBackup] : repairs) {
        // At most six names are listed: with eight repairs the line ends in "(and 2 more)".
        if (++shown > 6) break;
        std::string& list = fromBackup ? restored : reset;
        list += (list.empty() ? "" : ", ") + name;
    }
    std::string line = "Damaged saved values:";
    if (!restored.empty()) line += " " + restored + " taken from the backup" + (reset.empty() ? "" : ";");
    if (!reset.empty()) line += " " + reset + " reset";
    if (repairs.size() > 6) line += engine::Format(" (and {0} more)", repairs.size() - 6);
    return line;
}

int SaveFiles::LastWriteError() { return S().lastWriteError; }

// Also lifts read-only mode; the next EnsureLoaded reads the disk again.
void SaveFiles::Forget() { S() = State{}; }

}  // namespace game
