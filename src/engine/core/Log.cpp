/*
 * Formats each message as one tagged line and sends it to stderr, an optional size-capped file and
 * an optional listener, while keeping the first errors in memory. Every entry point shares one
 * LogState behind one mutex. Write does the work under that lock, and the file helpers expect it
 * to be held already. The mutex is not recursive, so code that reports a problem of its own, or
 * calls the listener, does so only after unlocking.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <mutex>
#include <vector>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::string path;
    FILE* file = nullptr;
    size_t fileBytes = 0;
    size_t fileCap = Log::kDefaultFileCap;
    bool quiet = false;
    bool held = false;
    size_t heldLines = 0;
    Log::Listener listener;
    std::vector<std::string> errorLines;
    size_t errorCount = 0;
};
LogState& State() {
    static LogState s;
    return s;
}
/// Opens the file for appending and learns its size (the caller holds the lock).
bool OpenFile(LogState& s) {
    s.file = std::fopen(s.path.c_str(), "a");
    s.fileBytes = 0;
    if (!s.file) return false;
    if (std::fseek(s.file, 0, SEEK_END) == 0) {
        // Appending continues an existing file, so its present size must count towards the cap.
        const long at = std::ftell(s.file);
        if (at > 0) s.fileBytes = size_t(at);
    }
    return true;
}

/// Moves a full file to "<file>.1" and starts a new one (the caller holds the lock).
void Rotate(LogState& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    const std::string previous = s.path + ".1";
    std::rename(s.path.c_str(), previous.c_str());
    OpenFile(s);
}

void Write(Log::Level level, std::string_view line) {
    LogState& s = State();
    Log::Listener listener;
    {
        std::lock_guard lock(s.mutex);
        const char* tag = level == Log::Level::Error ? "error" : "log";
        if (level == Log::Level::Error) {
            ++s.errorCount;
            // The count above keeps rising after the list is full, so ErrorCount can exceed the
            // number of lines kept.
            if (s.errorLines.size() < Log::kErrorLinesKept)
                s.errorLines.emplace_back(line.substr(0, Log::kErrorLineLength));
        }
        if (!s.quiet) std::fprintf(stderr, "%s: %.*s\n", tag, int(line.size()), line.data());
        if (s.file && s.held) {
            ++s.heldLines;
        } else if (s.file) {
            // Tag, colon and space, text and newline: "log" with 90 characters gives 3 + 2 + 90 +
            // 1 = 96 bytes.
            const size_t bytes = std::char_traits<char>::length(tag) + 2 + line.size() + 1;
            // An empty file is not rotated, since a fresh one would give an oversized line no more
            // room. With a cap of 4096 and 4000 bytes written, 96 more still fit; 97 rotate.
            if (s.fileBytes > 0 && s.fileBytes + bytes > s.fileCap) Rotate(s);
            if (s.file) {
                // A single line longer than the cap is cut to fit.
                const size_t room = s.fileCap > 64 ? s.fileCap - 64 : s.fileCap;
                const int shown = int(std::min(line.size(), room));
                std::fprintf(s.file, "%s: %.*s\n", tag, shown, line.data());
                std::fflush(s.file);
                // Replaces the full length with the part written: with a cap of 4096, a
                // 5000-character "log" line adds 5006 - 5000 + 4032 = 4038.
                s.fileBytes += bytes - line.size() + size_t(shown);
            }
        }
        // Copied under the lock and called after it, so a listener may itself log or call
        // SetListener without deadlocking.
        listener = s.listener;
    }
    if (listener) listener(level, line);
}
}  // namespace

void Log::Info(std::string_view line) { Write(Level::Log, line); }
void Log::Error(std::string_view line) { Write(Level::Error, line); }

std::string LogAt::Where() const {
    std::string_view f = file ? file : "";
    // Source paths are given from the source root on: ".../src/engine/core/Log.cpp" -> "engine/core/Log.cpp".
    const size_t src = f.rfind("src/");
    // The last "src/" wins, so a checkout beneath another src directory still gives the short
    // path; without one, only the file name remains.
    if (src != std::string_view::npos) f.remove_prefix(src + 4);
    else if (const size_t slash = f.find_last_of('/'); slash != std::string_view::npos) f.remove_prefix(slash + 1);
    return std::string(f) + ":" + std::to_string(line);
}

void Log::FailLine(const LogAt& what, std::string_view message) {
    std::string line(message);
    line += " (" + what.Where() + ")";
    Write(Level::Error, line);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    bool failed = false;
    {
        std::lock_guard lock(s.mutex);
        if (s.file) std::fclose(s.file);
        s.file = nullptr;
        s.path = path;
        if (!path.empty()) {
            failed = !OpenFile(s);
            // A file left over from a run before the cap existed may already be too large.
            if (!failed && s.fileBytes > s.fileCap) Rotate(s);
        }
    }
    // Error takes the mutex again, so it must wait until the block above has released it. With no
    // file open, the message still reaches the other outputs.
    if (failed) Error("Log file cannot be opened: " + path);
}

void Log::SetFileHeld(bool held, std::string_view why) {
    LogState& s = State();
    size_t left = 0;
    {
        std::lock_guard lock(s.mutex);
        // Repeating the current state changes nothing, so a second hold keeps the running count.
        if (s.held == held) return;
        s.held = held;
        left = held ? 0 : s.heldLines;
        s.heldLines = 0;
    }
    // Runs unlocked and with the hold already lifted, so this summary itself goes into the file.
    if (left > 0) Infof("{0} log lines were left out of the log file ({1})", left, why);
}

void Log::SetFileCap(size_t bytes) {
    std::lock_guard lock(State().mutex);
    State().fileCap = std::max<size_t>(bytes, 4096);
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

std::vector<std::string> Log::ErrorLines() {
    std::lock_guard lock(State().mutex);
    return State().errorLines;
}

size_t Log::ErrorCount() {
    std::lock_guard lock(State().mutex);
    return State().errorCount;
}

void Log::ResetErrors() {
    std::lock_guard lock(State().mutex);
    State().errorLines.clear();
    State().errorCount = 0;
}

Log::Listener Log::SetListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    // After the swap the parameter holds the previous listener, which is returned so a caller can
    // restore it.
    std::swap(State().listener, listener);
    return listener;
}

}  // namespace engine
