// Capped reads, depth-checked parsing, atomic writes and damaged-file recovery.
#include "game/data/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/Core.h"

namespace game {

namespace {

long g_failAfterBytes = -1;

std::string Errno() { return std::strerror(errno); }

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
    if (g_failAfterBytes >= 0 && static_cast<size_t>(g_failAfterBytes) < limit) {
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
        error = "write failed: No space left on device";
        return false;
    }
    return true;
}

/// Moves a damaged file out of the way under a name that is not taken yet.
std::string MoveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    for (int i = 1; Exists(target) && i < 1000; ++i) target = base + "-" + std::to_string(i);
    if (::rename(path.c_str(), target.c_str()) != 0) return {};
    SyncFolder(FolderOf(path));
    return target;
}

bool ReadAndAccept(const std::string& path, size_t maxBytes, const JsonAccept& accept, nlohmann::json& out,
                   ReadStatus& status, std::string& why) {
    std::string text;
    status = ReadFileStatus(path, maxBytes, text, &why);
    if (status != ReadStatus::Ok) return false;
    nlohmann::json doc;
    if (!ParseJsonChecked(text, doc, &why)) return false;
    if (accept && !accept(doc, why)) return false;
    out = std::move(doc);
    return true;
}

}  // namespace

void SetWriteFailureAfterBytesForTests(long bytes) { g_failAfterBytes = bytes; }

ReadStatus ReadFileStatus(const std::string& path, size_t maxBytes, std::string& out, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return ReadStatus::Failed;
    };
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT) {
            if (error) *error = "file not found";
            return ReadStatus::Missing;
        }
        return fail("cannot open: " + Errno());
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail("larger than " + std::to_string(maxBytes) + " bytes");
    }
    out.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return fail("read failed: " + Errno());
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        // The file may grow while we read it.
        if (out.size() > maxBytes) {
            ::close(fd);
            return fail("larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool ReadFileCapped(const std::string& path, size_t maxBytes, std::string& out, std::string* error) {
    return ReadFileStatus(path, maxBytes, out, error) == ReadStatus::Ok;
}

bool ParseJsonChecked(const std::string& text, nlohmann::json& out, std::string* error, int maxDepth) {
    // Count bracket depth outside strings before the recursive parser sees the text.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
            continue;
        }
        if (ch == '"') inString = true;
        else if (ch == '[' || ch == '{') {
            if (++depth > maxDepth) {
                if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
                return false;
            }
        } else if (ch == ']' || ch == '}') --depth;
    }
    out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        if (error) *error = "not valid JSON";
        return false;
    }
    return true;
}

bool WriteFileAtomic(const std::string& path, const std::string& contents, std::string* error) {
    std::string why;
    const std::string tmp = path + ".tmp";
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
    if (::fsync(fd) != 0) {
        const std::string e = Errno();
        ::close(fd);
        return fail("fsync failed: " + e);
    }
    if (::close(fd) != 0) return fail("close failed: " + Errno());
    // Keep the previous good file as the backup; a hard link leaves `path` in place throughout.
    if (Exists(path)) {
        const std::string bak = path + ".bak";
        ::unlink(bak.c_str());
        if (::link(path.c_str(), bak.c_str()) != 0) {
            std::string old;
            std::string ignored;
            if (ReadFileCapped(path, kMaxConfigurationBytes * 4, old, &ignored)) {
                const int b = ::open(bak.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (b >= 0) {
                    std::string e;
                    const long saved = g_failAfterBytes;
                    g_failAfterBytes = -1;
                    WriteAll(b, old, e);
                    g_failAfterBytes = saved;
                    ::fsync(b);
                    ::close(b);
                }
            }
        }
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename failed: " + Errno());
    SyncFolder(FolderOf(path));
    return true;
}

LoadStatus LoadJsonWithRecovery(const std::string& path, size_t maxBytes, const JsonAccept& accept,
                                nlohmann::json& out) {
    ReadStatus status;
    std::string why;
    if (ReadAndAccept(path, maxBytes, accept, out, status, why)) return LoadStatus::Loaded;
    if (status == ReadStatus::Missing) return LoadStatus::Missing;

    const std::string name = NameOf(path);
    const std::string aside = MoveAside(path);
    const std::string movedText = aside.empty() ? "could not be moved aside" : "moved to " + NameOf(aside);
    std::string bakWhy;
    ReadStatus bakStatus;
    if (ReadAndAccept(path + ".bak", maxBytes, accept, out, bakStatus, bakWhy)) {
        engine::Log::Errorf("{0}: damaged ({1}), {2}; loaded the backup {0}.bak", name, why, movedText);
        return LoadStatus::FromBackup;
    }
    engine::Log::Errorf("{0}: damaged ({1}), {2}; no usable backup, starting fresh", name, why, movedText);
    return LoadStatus::Fresh;
}

}  // namespace game
