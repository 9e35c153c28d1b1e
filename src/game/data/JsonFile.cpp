// Atomic writes and moving damaged files aside.
#include "game/data/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/Core.h"
#include "engine/json/Json.h"

namespace game {

namespace {

// Negative turns the injected failure off; otherwise contents longer than this many bytes are cut
// there and reported as a full disk.
long g_failAfterBytes = -1;
// Calls to WriteAll that still go through before g_failAfterBytes applies; each such call uses one
// up.
int g_okWrites = 0;

std::string Errno() { return std::strerror(errno); }

// "a/b.json" gives "a", "b.json" gives "." and "/b.json" gives "/", so the result can always be
// opened as a folder name.
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// A rename is durable only once its folder is synced too. Best effort: a folder that cannot be
// opened is skipped.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

/// Writes all bytes, honouring the test failure hook.
bool WriteAll(int fd, const std::string& contents, std::string& error) {
    size_t limit = contents.size();
    bool injected = false;
    if (g_okWrites > 0) {
        --g_okWrites;
    } else if (g_failAfterBytes >= 0 && static_cast<size_t>(g_failAfterBytes) < limit) {
        limit = static_cast<size_t>(g_failAfterBytes);
        injected = true;
    }
    size_t done = 0;
    // write may accept fewer bytes than asked, so each pass resumes at `done`; an interrupted call
    // is simply repeated.
    while (done < limit) {
        const ssize_t n = ::write(fd, contents.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "write failed: " + Errno();
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (injected) {
        error = "write failed: No space left on device";
        return false;
    }
    return true;
}

}  // namespace

void SetWriteFailureForTests(long bytes, int okWrites) {
    g_failAfterBytes = bytes;
    g_okWrites = okWrites;
}

std::string MoveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    // Two moves of the same file within one second share `base`, so the second one gets "-1"
    // appended.
    for (int i = 1; Exists(target) && i < 1000; ++i) target = base + "-" + std::to_string(i);
    if (::rename(path.c_str(), target.c_str()) != 0) return {};
    SyncFolder(FolderOf(path));
    return target;
}


bool WriteFileAtomic(const std::string& path, const std::string& contents, std::string* error, BackupMode backup) {
    std::string why;
    const std::string tmp = path + ".tmp";
    // Common exit for failures before the rename takes effect. Callers build `reason` with Errno()
    // first, so the unlink here cannot change the errno they report.
    auto fail = [&](const std::string& reason) {
        ::unlink(tmp.c_str());
        why = NameOf(path) + ": " + reason + "; the previous file is kept";
        engine::Log::Error(why);
        if (error) *error = why;
        return false;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + NameOf(tmp) + ": " + Errno());
    std::string writeError;
    if (!WriteAll(fd, contents, writeError)) {
        ::close(fd);
        return fail(writeError);
    }
    // The data must be on disk before the rename, or a power loss could leave `path` naming an
    // incomplete file. errno is copied before close can overwrite it.
    if (::fsync(fd) != 0) {
        const std::string e = Errno();
        ::close(fd);
        return fail("fsync failed: " + e);
    }
    if (::close(fd) != 0) return fail("close failed: " + Errno());
    // Keep the previous good file as the backup; a hard link leaves `path` in place throughout.
    if (backup == BackupMode::Replace && Exists(path)) {
        // link refuses an existing target, so the older backup has to go first.
        const std::string bak = path + ".bak";
        ::unlink(bak.c_str());
        // Where hard links are not supported, the old contents are copied instead. A backup that
        // fails does not stop the write.
        if (::link(path.c_str(), bak.c_str()) != 0) {
            std::string old;
            std::string ignored;
            if (engine::ReadFileCapped(path, kMaxConfigurationBytes * 4, old, ignored) == engine::FileReadStatus::Ok) {
                const int b = ::open(bak.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (b >= 0) {
                    std::string e;
                    // The hook is off while the backup is copied, so one atomic write uses up one
                    // permitted write and the injected failure hits only the main file.
                    const long saved = g_failAfterBytes;
                    const int savedOk = g_okWrites;
                    g_failAfterBytes = -1;
                    g_okWrites = 0;
                    WriteAll(b, old, e);
                    g_failAfterBytes = saved;
                    g_okWrites = savedOk;
                    ::fsync(b);
                    ::close(b);
                }
            }
        }
    }
    // rename swaps the name in one step, so a reader finds either the old file or the new one. It
    // works only within one filesystem, hence the temporary file beside `path`.
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename failed: " + Errno());
    SyncFolder(FolderOf(path));
    return true;
}

}  // namespace game
