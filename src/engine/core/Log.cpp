#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::string path;
    FILE* file = nullptr;
    bool quiet = false;
    Log::Listener listener;
};
LogState& State() {
    static LogState s;
    return s;
}
void Write(Log::Level level, std::string_view line) {
    LogState& s = State();
    Log::Listener listener;
    {
        std::lock_guard lock(s.mutex);
        const char* tag = level == Log::Level::Error ? "error" : "log";
        if (!s.quiet) std::fprintf(stderr, "%s: %.*s\n", tag, int(line.size()), line.data());
        if (s.file) {
            std::fprintf(s.file, "%s: %.*s\n", tag, int(line.size()), line.data());
            std::fflush(s.file);
        }
        listener = s.listener;
    }
    if (listener) listener(level, line);
}
}  // namespace

void Log::Info(std::string_view line) { Write(Level::Log, line); }
void Log::Error(std::string_view line) { Write(Level::Error, line); }

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    bool failed = false;
    {
        std::lock_guard lock(s.mutex);
        if (s.file) std::fclose(s.file);
        s.file = nullptr;
        s.path = path;
        if (!path.empty()) {
            s.file = std::fopen(path.c_str(), "a");
            failed = s.file == nullptr;
        }
    }
    if (failed) Error("Log file cannot be opened: " + path);
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

Log::Listener Log::SetListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    std::swap(State().listener, listener);
    return listener;
}

}  // namespace engine
