/*
 * Collects report lines in memory and posts them in batches, one request at a time. Queue adds
 * lines, dropping the oldest when the byte limit is passed; Update waits for the running request,
 * lets Finish settle it, then sends the next batch once the wait is over. _inFlight carries the
 * batch's report count from Update to Finish. A failed batch is counted as dropped and not sent
 * again.
 */
#include "game/services/AnalyticsUploader.h"

#include <algorithm>
#include <cmath>

#include "engine/net/Net.h"

namespace game {

using namespace engine;

namespace {
AnalyticsUploader* g_instance = nullptr;
}

AnalyticsUploader::AnalyticsUploader() = default;
AnalyticsUploader::~AnalyticsUploader() {
    // Cleared only if it still points here, so a newer instance that has taken over stays
    // registered.
    if (g_instance == this) g_instance = nullptr;
}

AnalyticsUploader* AnalyticsUploader::Instance() { return g_instance; }

void AnalyticsUploader::Awake() { g_instance = this; }

void AnalyticsUploader::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
    // A batch still out is cancelled (its thread ends within a fraction of a second).
    _request.reset();
}

void AnalyticsUploader::Queue(const std::string& service, const std::string& report) {
    if (endpoint.empty() || report.size() < 2 || report.front() != '{') return;
    // The service's name goes first in the object: {"service":"main", ...the report's members}.
    std::string line = "{\"service\":\"";
    line.append(service).append("\"");
    // Copying from index 1 skips the report's own brace: {"a":1} becomes {"service":"main","a":1},
    // while {} has no members and needs no comma.
    if (report.size() > 2) line.append(",").append(report, 1, std::string::npos);
    else line.append("}");
    line.append("\n");
    // A line this long would fit in no batch and would block the front of the queue.
    if (line.size() > maxBatchBytes) {
        ++_counts.reportsDropped;
        return;
    }
    _queuedBytes += line.size();
    _queue.push_back(std::move(line));
    while (_queuedBytes > maxQueuedBytes && !_queue.empty()) {
        _queuedBytes -= _queue.front().size();
        _queue.pop_front();
        ++_counts.reportsDropped;
    }
}

void AnalyticsUploader::Finish() {
    const HttpResult result = _request->Result();
    _request.reset();
    const double now = Time::realtimeSinceStartup;
    if (result.status == HttpResult::Status::Ok) {
        ++_counts.batchesSent;
        _counts.reportsSent += _inFlight;
        if (_failuresInRow > 0) Log::Info("Analytics upload: sending again");
        _failuresInRow = 0;
        _nextSendAt = now + sendEvery;
    } else {
        ++_counts.batchesFailed;
        _counts.reportsDropped += _inFlight;
        // One line per outage, not one per batch; the address is not written (it may carry a key).
        if (_failuresInRow == 0)
            Log::Info(std::string("Analytics upload failed (") + HttpStatusName(result.status) + ": " + result.error +
                      "); the reports stay in the data folder");
        // The exponent is the number of failures before this one: waits run retryDelay, then twice
        // and four times that, up to maxRetryDelay; the cap of 16 keeps the power from
        // overflowing.
        const float delay = std::min(maxRetryDelay, retryDelay * std::pow(2.0f, float(std::min(_failuresInRow, 16))));
        ++_failuresInRow;
        _nextSendAt = now + delay;
    }
    _inFlight = 0;
}

void AnalyticsUploader::Update() {
    if (_request) {
        if (!_request->Done()) return;
        Finish();
    }
    if (endpoint.empty() || _queue.empty() || Time::realtimeSinceStartup < _nextSendAt) return;
    if (sendingAllowed && !sendingAllowed()) return;
    std::string body;
    int count = 0;
    // Batches hold whole lines only: with a limit of 100 and lines of 40 bytes, two are sent and
    // the third waits.
    while (!_queue.empty() && body.size() + _queue.front().size() <= maxBatchBytes) {
        body += _queue.front();
        _queuedBytes -= _queue.front().size();
        _queue.pop_front();
        ++count;
    }
    if (count == 0) return;
    HttpOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.maxBytes = 4u << 10;  // the answer is not read; a long one is refused
    _inFlight = count;
    _request = HttpRequest::Post(endpoint, std::move(body), "application/x-ndjson", options);
}

}  // namespace game
