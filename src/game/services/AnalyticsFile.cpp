/*
 * Turns reports into JSON lines, buffers them and appends them to a size-limited file. Report
 * builds one line, counts it for its service, offers the text to the uploader and queues it; Flush
 * then writes the queue, moving the file aside when the next line would not fit. The counts are
 * shared by all senders, while each sender has its own queue, which the destructor writes out.
 */
#include "game/services/AnalyticsFile.h"

#include <chrono>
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
    const std::string name = Saves::Loaded() ? Saves::PlayerName : std::string();
    for (const auto& entry : params) {
        const std::string& key = entry.first;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // An empty name must be skipped, since find would match it in every string and
                // redact them all. The match is on any part: with the name "Sam", the value
                // "Sample" is redacted too.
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
    // Indent -1 keeps the object on one line, and replace swaps invalid UTF-8 for a replacement
    // character where dump would otherwise throw.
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
    if (_pending.size() >= kFlushEvery) Flush();
}

void AnalyticsFile::Flush() {
    if (_pending.empty()) return;
    const std::string path = Path();
    if (path.empty()) {
        _pending.clear();
        return;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    size_t size = fs::exists(path, ec) ? size_t(fs::file_size(path, ec)) : 0;
    if (ec) size = 0;
    std::FILE* out = nullptr;
    for (const std::string& line : _pending) {
        // With a limit of 1000, a file of 950 bytes and a line of 60 rotates first. An empty file
        // never does, so a line longer than the limit is still written.
        if (size > 0 && size + line.size() > _maxBytes) {
            if (out) std::fclose(out);
            out = nullptr;
            fs::rename(path, path + ".1", ec);
            if (ec) engine::Log::Error("Analytics file not rotated: " + ec.message());
            size = 0;
        }
        if (!out) out = std::fopen(path.c_str(), "ab");
        if (!out) {
            engine::Log::Error("Analytics file cannot be written: " + path);
            // The clear after the loop drops the unwritten lines, so a file that cannot be opened
            // does not make the queue grow.
            break;
        }
        std::fwrite(line.data(), 1, line.size(), out);
        size += line.size();
    }
    if (out) std::fclose(out);
    _pending.clear();
}

}  // namespace game
