/*
 * Turns analytics events into JSON lines, holds them in memory and appends them to one file per
 * service. Report builds a line, counts it, offers it to the uploader and queues it; Flush moves
 * the queue to disk and rotates the file at its size limit. A line leaves the queue only when it
 * is written whole, pushed out past the cap, or discarded for want of a data folder. The counts
 * are one table shared by all instances.
 */
#include "game/services/AnalyticsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "game/data/DataDir.h"
#include "game/data/Saves.h"
#include "game/services/AnalyticsUploader.h"

namespace game {

namespace {

std::map<std::string, int>& Counts() {
    static std::map<std::string, int> counts;
    return counts;
}

nlohmann::ordered_json ParamsJson(const AnalyticsData& params) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // The player's own words never go into a report.
    const std::string name = Saves::Loaded() ? Saves::State().PlayerName : std::string();
    for (const auto& entry : params) {
        const std::string& key = entry.first;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The empty check matters: find with an empty string matches everywhere, so
                // without it every string would be redacted while no name is set. A match anywhere
                // counts: with the name Ann, "Anna won" is replaced as a whole.
                if constexpr (std::is_same_v<T, std::string>) {
                    if (!name.empty() && v.find(name) != std::string::npos) j[key] = "<redacted>";
                    else j[key] = v;
                } else {
                    j[key] = v;
                }
            },
            entry.second);
    }
    return j;
}

}  // namespace

AnalyticsFile::AnalyticsFile(std::string service, size_t maxBytes)
    : _service(std::move(service)), _maxBytes(maxBytes) {}

AnalyticsFile::~AnalyticsFile() { Flush(); }

std::string AnalyticsFile::Path() const { return DataFile("analytics-" + _service + ".jsonl"); }

std::map<std::string, int> AnalyticsFile::ReportCounts() { return Counts(); }

void AnalyticsFile::ResetCounts() { Counts().clear(); }

std::string AnalyticsFile::ToJson(const AnalyticsData& params) {
    // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8
    // instead of throwing.
    return ParamsJson(params).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsFile::Report(const std::string& event, const AnalyticsData& params) {
    nlohmann::ordered_json line;
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    line["event"] = event;
    line["params"] = ParamsJson(params);
    ++Counts()[_service];
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The same text, never more, goes to the configured address when there is one.
    if (AnalyticsUploader* uploader = AnalyticsUploader::Instance()) uploader->Queue(_service, text);
    _pending.push_back(std::move(text) + "\n");
    // While 16 or more lines are held back, each further report tries the write again.
    if (_pending.size() >= kFlushEvery) Flush();
}

namespace {

constexpr size_t kMaxHeldLines = 512;

/// Cuts a torn last line (one a crash or a full disk left without its newline) so the
/// next line starts on a line of its own. The file's size afterwards, or -1.
off_t CutTornTail(int fd) {
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size <= 0) return size;
    constexpr off_t kChunk = 4096;
    std::string chunk;
    // Searches backwards in 4096-byte pieces for the last newline, so a large file is not read
    // whole. A 5000-byte file is read from 904 to 5000 first, then from 0 to 904 if no newline
    // turned up.
    for (off_t end = size; end > 0;) {
        const off_t begin = std::max<off_t>(0, end - kChunk);
        chunk.resize(size_t(end - begin));
        if (::pread(fd, chunk.data(), chunk.size(), begin) != ssize_t(chunk.size())) return -1;
        const size_t nl = chunk.rfind('\n');
        if (nl != std::string::npos) {
            // Keeps everything up to and including the newline: for "ab\ncd" nl is 2, so 3 bytes
            // stay and "cd" goes.
            const off_t keep = begin + off_t(nl) + 1;
            if (keep != size && ::ftruncate(fd, keep) != 0) return -1;
            return keep;
        }
        end = begin;
    }
    // No newline at all means the whole file is one torn line, so it is emptied.
    return ::ftruncate(fd, 0) == 0 ? 0 : -1;
}

}  // namespace

std::vector<std::string> AnalyticsFile::ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return lines;
    std::string text;
    char buffer[8192];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
    std::fclose(in);
    for (size_t at = 0; at < text.size();) {
        const size_t nl = text.find('\n', at);
        if (nl == std::string::npos) break;  // torn: never finished
        if (nl > at) lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return lines;
}

void AnalyticsFile::Flush() {
    if (_pending.empty()) return;
    const std::string path = Path();
    if (path.empty()) {
        _pending.clear();
        return;
    }
    // While saves fail for want of space the lines wait (the oldest go past a cap): the
    // room left is the save's.
    auto hold = [&] {
        // With 515 lines waiting, the first 3 go.
        if (_pending.size() > kMaxHeldLines) _pending.erase(_pending.begin(), _pending.end() - kMaxHeldLines);
    };
    if (Saves::OutOfSpace()) {
        hold();
        return;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    int fd = -1;
    // The end of the last whole line in the file: both the measure for rotation and the offset of
    // the next write.
    off_t size = 0;
    size_t written = 0;
    // Counts the lines that are on disk; however the loop ends, exactly that many leave the queue
    // below.
    for (; written < _pending.size(); ++written) {
        const std::string& line = _pending[written];
        // Line lengths include the newline Report added. The size > 0 test lets a line longer than
        // the limit into an empty file, where rotating would not help.
        if (fd >= 0 && size > 0 && size_t(size) + line.size() > _maxBytes) {
            ::close(fd);
            fd = -1;
            fs::rename(path, path + ".1", ec);
            if (ec) engine::Log::Error("Analytics file not rotated: " + ec.message());
        }
        if (fd < 0) {
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            size = fd >= 0 ? CutTornTail(fd) : -1;
            if (fd >= 0 && size < 0) {
                ::close(fd);
                fd = -1;
            }
            if (fd < 0) {
                engine::Log::Error("Analytics file cannot be written: " + path);
                break;
            }
            if (size > 0 && size_t(size) + line.size() > _maxBytes) {
                // A file left from before is already full: rotate it first.
                ::close(fd);
                fd = -1;
                fs::rename(path, path + ".1", ec);
                if (ec) {
                    engine::Log::Error("Analytics file not rotated: " + ec.message());
                    break;
                }
                // At index 0 this wraps around, and the loop's own increment brings it back to 0.
                --written;  // the same line again, into the new file
                continue;
            }
        }
        // One write per line; a short one is taken back, so the file holds whole lines only.
        const ssize_t n = ::pwrite(fd, line.data(), line.size(), size);
        if (n != ssize_t(line.size())) {
            const std::string why = n < 0 ? std::strerror(errno) : "short write";
            // size has not moved yet, so it still marks where this line began.
            if (::ftruncate(fd, size) != 0) engine::Log::Error("Analytics file: a torn line could not be taken back");
            engine::Log::Error("Analytics file cannot be written: " + path + ": " + why);
            break;
        }
        size += off_t(n);
    }
    if (fd >= 0) ::close(fd);
    _pending.erase(_pending.begin(), _pending.begin() + long(written));
    hold();
}

}  // namespace game
