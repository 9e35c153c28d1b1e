#pragma once
/// Safe reading and writing of the game's small JSON files.
///  - Reads cap the file's size and the text's nesting depth before a JSON tree is built.
///  - Writes are atomic: a temporary file is written, flushed and fsynced, the
///    previous good file is kept as "<name>.bak", the temporary file is renamed
///    over the old one and the folder is fsynced. A failed or short write keeps
///    the previous file.
///  - A damaged file is moved aside as "<name>.corrupt-<unix time>" and the
///    backup (or nothing) is loaded, with one log line.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace game {

constexpr size_t kMaxConfigurationBytes = 8u << 20;
constexpr size_t kMaxSaveFileBytes = 4u << 20;
constexpr int kMaxJsonDepth = 64;

enum class ReadStatus { Ok, Missing, Failed };

/// Reads a whole file of at most `maxBytes`; `error` says why on failure.
ReadStatus ReadFileStatus(const std::string& path, size_t maxBytes, std::string& out, std::string* error);
/// Same, true only on Ok (a missing file is an error here).
bool ReadFileCapped(const std::string& path, size_t maxBytes, std::string& out, std::string* error);

/// Parses JSON without exceptions after checking the nesting depth.
bool ParseJsonChecked(const std::string& text, nlohmann::json& out, std::string* error, int maxDepth = kMaxJsonDepth);

/// Replaces `path` with `contents` atomically (see above). False, with `error`
/// set and one log line, when anything fails; the previous file is then untouched.
bool WriteFileAtomic(const std::string& path, const std::string& contents, std::string* error = nullptr);

/// Outcome of LoadJsonWithRecovery.
enum class LoadStatus {
    Loaded,      ///< the file was read
    Missing,     ///< no file (and no backup was needed): start fresh
    FromBackup,  ///< the file was damaged, moved aside, and the backup was loaded
    Fresh,       ///< the file was damaged, moved aside, and no usable backup: start fresh
};

/// Accepts a parsed document (wrong types and out-of-range numbers count as damage).
using JsonAccept = std::function<bool(const nlohmann::json&, std::string& why)>;

/// Loads `path`, recovering from damage as described above. `out` is set for
/// Loaded and FromBackup. `what` names the file in log lines.
LoadStatus LoadJsonWithRecovery(const std::string& path, size_t maxBytes, const JsonAccept& accept,
                                nlohmann::json& out);

/// Test hook: when >= 0, the next atomic writes stop after that many bytes and
/// fail as a full disk would. -1 (the default) turns it off.
void SetWriteFailureAfterBytesForTests(long bytes);

}  // namespace game
