#pragma once
/// The debug log: plain lines, two levels ("log" and "error"), to stderr and,
/// once a data folder is known, appended to <data dir>/log.txt. The file is
/// capped (1 MiB by default): when a line would take it past the cap it becomes
/// "<file>.1" (replacing the one before) and a new file starts.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Format.h"

namespace engine {

/// A message pattern and the line of code that wrote it. Made implicitly from the
/// pattern at the call site, so `Log::Fail` knows where it was called from.
struct LogAt {
    std::string_view pattern;
    const char* file;
    int line;
    LogAt(const char* p, const char* f = __builtin_FILE(), int l = __builtin_LINE()) : pattern(p), file(f), line(l) {}
    LogAt(const std::string& p, const char* f = __builtin_FILE(), int l = __builtin_LINE())
        : pattern(p), file(f), line(l) {}
    /// "engine/physics/Collider.cpp:42": the path from the source root on.
    std::string Where() const;
};

class Log {
public:
    enum class Level { Log, Error };
    /// Writes one line at level Log.
    static void Info(std::string_view line);
    /// Writes one line at level Error.
    static void Error(std::string_view line);
    template <typename... A>
    static void Infof(std::string_view pattern, const A&... a) { Info(Format(pattern, a...)); }
    template <typename... A>
    static void Errorf(std::string_view pattern, const A&... a) { Error(Format(pattern, a...)); }

    /// The fail-and-return step of a check: logs one error line, the message followed by
    /// where it was written ("... (game/data/Saves.cpp:120)"), and returns `value`, the
    /// usable result the caller carries on with:
    ///     if (!(mass > 0)) return Log::Fail(false, "Rigidbody: refused mass {0} on '{1}'", mass, Name());
    template <typename T, typename... A>
    static T Fail(T value, LogAt what, const A&... a) {
        FailLine(what, Format(what.pattern, a...));
        return value;
    }
    /// The same for a check with nothing to return: `return Log::Failed("...");`.
    template <typename... A>
    static void Failed(LogAt what, const A&... a) { FailLine(what, Format(what.pattern, a...)); }

    /// Also append lines to this file (empty path: stop). Opens lazily; a file
    /// that cannot be opened is reported once and skipped.
    static void SetFile(const std::string& path);
    /// Holds the file back (stderr and the listener still get every line) while the
    /// disk has no room to spare, e.g. while saving fails for want of space. Letting go
    /// writes one line that says how many lines were left out and `why`.
    static void SetFileHeld(bool held, std::string_view why);
    /// The size at which the file is rotated (at least 4 KiB). Tests use small caps.
    static void SetFileCap(size_t bytes);
    static constexpr size_t kDefaultFileCap = 1u << 20;
    /// Silences stderr (the file and the listener still receive lines). Tests use it.
    static void SetQuiet(bool quiet);
    /// A listener sees every line (tests use it to check that a line was logged).
    /// Returns the previous listener.
    using Listener = std::function<void(Level, std::string_view)>;
    static Listener SetListener(Listener listener);

    /// Error lines kept in memory since start-up (or the last ResetErrors): the first
    /// kErrorLinesKept of them, each cut to kErrorLineLength bytes, and the count of all.
    static constexpr size_t kErrorLinesKept = 50;
    static constexpr size_t kErrorLineLength = 300;
    static std::vector<std::string> ErrorLines();
    static size_t ErrorCount();
    /// Forgets the kept error lines and the count (tests, or a new run).
    static void ResetErrors();

private:
    static void FailLine(const LogAt& what, std::string_view message);
};

/// A line that is written the first time only, for a fault that would otherwise be
/// logged every frame. Held by what repeats (a member, per object); `Rearm` lets the
/// next occurrence be logged again once the fault has gone away.
class LogOnce {
public:
    /// True when this call wrote the line.
    template <typename... A>
    bool Error(std::string_view pattern, const A&... a) {
        if (!First()) return false;
        Log::Errorf(pattern, a...);
        return true;
    }
    template <typename... A>
    bool Info(std::string_view pattern, const A&... a) {
        if (!First()) return false;
        Log::Infof(pattern, a...);
        return true;
    }
    /// `Log::Fail` the first time (file and line included), silence after; returns `value` always.
    template <typename T, typename... A>
    T Fail(T value, LogAt what, const A&... a) {
        if (First()) Log::Fail(0, what, a...);
        return value;
    }
    bool Done() const { return _done; }
    void Rearm() { _done = false; }

private:
    bool First() {
        const bool first = !_done;
        _done = true;
        return first;
    }
    bool _done = false;
};

}  // namespace engine
