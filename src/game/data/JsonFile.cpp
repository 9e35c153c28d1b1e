// Atomic writes and moving damaged files aside.
#include "game/data/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/core/Core.h"
#include "engine/json/Json.h"

namespace game {

namespace {

long g_failAfterBytes = -1;
int g_okWrites = 0;
/// errno of the last failed atomic write (0 after a good one).
int g_lastWriteErrno = 0;
/// -1: not decided yet (FLATFACE_NO_HARD_LINKS=1 turns them off, as on FAT and exFAT cards).
int g_hardLinks = -1;

/// link(), unless hard links are switched off (then it fails as a FAT card's would).
int LinkFile(const char* from, const char* to) {
    if (g_hardLinks < 0) {
        const char* off = std::getenv("FLATFACE_NO_HARD_LINKS");
        g_hardLinks = off && std::strcmp(off, "1") == 0 ? 0 : 1;
    }
    if (g_hardLinks == 0) {
        errno = EPERM;
        return -1;
    }
    return ::link(from, to);
}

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
        errno = ENOSPC;
        error = "write failed: " + Errno();
        return false;
    }
    return true;
}

/// Copies `from` to a new file `to`, written whole and fsynced; false (and `to` removed) on failure.
bool CopyFile(const std::string& from, const std::string& to) {
    std::string old, ignored;
    if (engine::ReadFileCapped(from, kMaxConfigurationBytes * 4, old, ignored) != engine::FileReadStatus::Ok) return false;
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::string error;
    // The test hook's failure is for the new file's write, not for this copy.
    const int keep = errno;
    const long saved = g_failAfterBytes;
    const int savedOk = g_okWrites;
    g_failAfterBytes = -1;
    g_okWrites = 0;
    bool ok = WriteAll(fd, old, error);
    g_failAfterBytes = saved;
    g_okWrites = savedOk;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        const int e = errno;
        ::unlink(to.c_str());
        errno = e;
    } else {
        errno = keep;
    }
    return ok;
}

}  // namespace

int LastWriteError() { return g_lastWriteErrno; }

bool IsOutOfSpace(int error) { return error == ENOSPC || error == EDQUOT; }

void SetHardLinksForTests(bool available) { g_hardLinks = available ? 1 : 0; }

void SetWriteFailureForTests(long bytes, int okWrites) {
    g_failAfterBytes = bytes;
    g_okWrites = okWrites;
}

namespace {
/// "<path>.corrupt-<unix time>", numbered on when that name is taken.
std::string AsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    for (int i = 1; Exists(target) && i < 1000; ++i) target = base + "-" + std::to_string(i);
    return target;
}
}  // namespace

std::string MoveAside(const std::string& path) {
    const std::string target = AsideName(path);
    if (::rename(path.c_str(), target.c_str()) != 0) return {};
    SyncFolder(FolderOf(path));
    return target;
}

std::string CopyAside(const std::string& path) {
    const std::string target = AsideName(path);
    const std::string tmp = target + ".tmp";
    if (!CopyFile(path, tmp) || ::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return {};
    }
    SyncFolder(FolderOf(path));
    return target;
}


bool WriteFileAtomic(const std::string& path, const std::string& contents, std::string* error, BackupMode backup) {
    std::string why;
    const std::string tmp = path + ".tmp";
    auto fail = [&](const std::string& reason) {
        g_lastWriteErrno = errno ? errno : EIO;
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
        const int e = errno;
        ::close(fd);
        errno = e;
        return fail(writeError);
    }
    if (::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return fail("fsync failed: " + Errno());
    }
    if (::close(fd) != 0) return fail("close failed: " + Errno());
    // Keep the previous good file as the backup. The new backup is made under a temporary
    // name (a hard link, or a copy where the file system has none) and renamed over the
    // old one, so a kill at any moment leaves the old backup or the new one, never a part.
    if (backup == BackupMode::Replace && Exists(path)) {
        const std::string bak = path + ".bak";
        const std::string bakTmp = bak + ".tmp";
        ::unlink(bakTmp.c_str());
        bool made = LinkFile(path.c_str(), bakTmp.c_str()) == 0;
        if (!made) made = CopyFile(path, bakTmp);
        if (made && ::rename(bakTmp.c_str(), bak.c_str()) != 0) made = false;
        if (!made) {
            // Without its backup the file on disk must stay: it may be the last complete save's.
            const int e = errno;
            ::unlink(bakTmp.c_str());
            errno = e;
            return fail("the backup cannot be made: " + Errno());
        }
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename failed: " + Errno());
    SyncFolder(FolderOf(path));
    g_lastWriteErrno = 0;
    return true;
}

}  // namespace game
