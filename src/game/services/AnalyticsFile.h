#pragma once
/// Where one analytics sender's reports go: one JSON line per report, appended to
/// its own file in the data folder ("analytics-<service>.jsonl"). A file that
/// would pass `maxBytes` (1 MB) is first moved to "<name>.1" (replacing the older
/// one), so a service keeps at most two files. Lines are buffered and written on
/// Flush, on every `kFlushEvery`-th line and when the sink is destroyed.
/// Lines go in whole: each in one write, a failed or short one taken back, and a
/// torn line left by a crash is cut before the next is added. While saves fail for
/// want of space nothing is appended (up to 512 lines wait, the oldest go first).
///
/// The files are the record. When an analytics address is configured, each
/// report's line also goes to the AnalyticsUploader, which sends it there. A
/// report never carries the player's name: a string parameter equal to it, or
/// containing it, is replaced by "<redacted>".
#include <map>
#include <string>
#include <vector>

#include "game/data/Analytics.h"

namespace game {

class AnalyticsFile {
public:
    static constexpr size_t kDefaultMaxBytes = 1u << 20;
    static constexpr size_t kFlushEvery = 16;

    /// `service` names the file ("main" -> analytics-main.jsonl).
    explicit AnalyticsFile(std::string service, size_t maxBytes = kDefaultMaxBytes);
    ~AnalyticsFile();
    AnalyticsFile(const AnalyticsFile&) = delete;
    AnalyticsFile& operator=(const AnalyticsFile&) = delete;

    /// Queues {"time": unix ms, "event": name, "params": {...}} as one line.
    void Report(const std::string& event, const AnalyticsData& params);
    /// Writes the queued lines (a missing data folder drops them quietly).
    void Flush();
    /// The whole lines of a file: a last line without its newline (torn by a crash
    /// or a full disk) is skipped.
    static std::vector<std::string> ReadLines(const std::string& path);
    /// The file's path ("" without a data folder).
    std::string Path() const;
    /// Reports queued per service since the last ResetCounts (the match report shows them).
    static std::map<std::string, int> ReportCounts();
    /// The game calls it as it builds its senders.
    static void ResetCounts();
    /// The report as its JSON object text (no time member), as written to the log.
    static std::string ToJson(const AnalyticsData& params);

private:
    std::string _service;
    size_t _maxBytes;
    std::vector<std::string> _pending;
};

}  // namespace game
