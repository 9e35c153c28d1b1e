#pragma once
/// Sends the analytics reports to the address "services.json" names as
/// "analyticsEndpoint". With no address nothing is kept and nothing leaves the
/// device; the files in the data folder are written either way and stay the
/// record.
///
/// Reports wait in a queue (oldest dropped past `maxQueuedBytes`) until
/// `sendingAllowed` says yes (the consent check: on record, or not needed), then
/// go out in batches of at most `maxBatchBytes`, one POST at a time, each on a
/// thread of its own with a time limit, as JSON lines
/// {"service": ..., "time": ..., "event": ..., "params": {...}}. The main thread
/// only starts a batch and later reads its result. A failed batch is dropped
/// (it is in the files) and the next one waits, longer after each failure in a
/// row. A report's text is the one the file gets: it never holds the player's name.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Core.h"

namespace engine {
class HttpRequest;
}

namespace game {

class AnalyticsUploader : public engine::Component {
public:
    /// Where the batches go (empty: the uploader keeps nothing).
    std::string endpoint;
    /// Seconds one batch may take, connection included.
    float timeoutSeconds = 5.0f;
    /// Most bytes in one batch; a single report longer than this is never sent.
    size_t maxBatchBytes = 64u << 10;
    /// Most bytes waiting; the oldest reports go first past it.
    size_t maxQueuedBytes = 256u << 10;
    /// Seconds (real time) between two batches.
    float sendEvery = 2.0f;
    /// Seconds before the first retry after a failure; doubles per failure in a row up to `maxRetryDelay`.
    float retryDelay = 5.0f;
    float maxRetryDelay = 300.0f;
    /// Whether reports may leave the device yet (unset: they may).
    std::function<bool()> sendingAllowed;

    struct Counts {
        int batchesSent = 0;
        int reportsSent = 0;
        int batchesFailed = 0;
        /// Reports never sent: queue past its cap, too long, or in a failed batch.
        int reportsDropped = 0;
    };
    const Counts& GetCounts() const { return _counts; }
    /// A batch is out.
    bool Sending() const { return _request != nullptr; }
    /// Reports waiting.
    size_t Queued() const { return _queue.size(); }

    /// The uploader of the running game, or nullptr.
    static AnalyticsUploader* Instance();

    /// Queues one report of `service`: `report` is its JSON object text.
    void Queue(const std::string& service, const std::string& report);

    AnalyticsUploader();
    ~AnalyticsUploader() override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Finish();
    std::deque<std::string> _queue;
    size_t _queuedBytes = 0;
    std::unique_ptr<engine::HttpRequest> _request;
    int _inFlight = 0;
    int _failuresInRow = 0;
    double _nextSendAt = 0.0;
    Counts _counts;
};

}  // namespace game
