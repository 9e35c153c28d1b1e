#pragma once
/// Writing the game's small JSON files safely, and moving damaged ones aside.
/// Reading goes through the engine's JSON kit (engine/json/Json.h).
///  - Writes are atomic: a temporary file is written, flushed and fsynced, the
///    previous file is kept as "<name>.bak" (unless the caller keeps the backup
///    it has), the temporary file is renamed over the old one and the folder is
///    fsynced. A failed or short write keeps the previous file.
///  - A damaged file is moved aside as "<name>.corrupt-<unix time>" (a file with
///    damaged entries is copied there before they are repaired).
#include <cstddef>
#include <string>

namespace game {

constexpr size_t kMaxConfigurationBytes = 8u << 20;
constexpr size_t kMaxSaveFileBytes = 4u << 20;

/// What a write does with the file it replaces.
enum class BackupMode {
    Replace,  ///< the replaced file becomes "<name>.bak"
    Keep,     ///< "<name>.bak" stays as it is (it holds something the replaced file does not)
};

/// Replaces `path` with `contents` atomically (see above). False, with `error`
/// set and one log line, when anything fails; the previous file is then untouched.
bool WriteFileAtomic(const std::string& path, const std::string& contents, std::string* error = nullptr,
                     BackupMode backup = BackupMode::Replace);

/// The errno of the last WriteFileAtomic that failed, 0 when the last one succeeded.
int LastWriteError();
/// True for the errors of a full disk or an exhausted quota.
bool IsOutOfSpace(int error);

/// Moves a damaged file out of the way under a name that is not taken yet;
/// the new path, or empty when it could not be moved.
std::string MoveAside(const std::string& path);
/// Keeps a copy of a file whose damaged entries were repaired, under the same kind
/// of name; the file itself stays. The new path, or empty when it could not be copied.
std::string CopyAside(const std::string& path);

/// Test hook: the next `okWrites` atomic writes succeed, then every write stops
/// after `bytes` bytes and fails as a full disk would. `bytes` < 0 turns it off.
void SetWriteFailureForTests(long bytes, int okWrites = 0);
/// Test hook: without hard links every backup is made by the copy fallback, as on
/// file systems that have none. The environment variable FLATFACE_NO_HARD_LINKS=1
/// does the same for a whole run (scripts/crash-trials.sh uses it).
void SetHardLinksForTests(bool available);
/// Test hook, as above with no successful writes first.
inline void SetWriteFailureAfterBytesForTests(long bytes) { SetWriteFailureForTests(bytes, 0); }

}  // namespace game
