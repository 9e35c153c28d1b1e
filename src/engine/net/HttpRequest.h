#pragma once
/// One HTTP request (a GET, or a POST with a body) on a thread of its own
/// (libcurl). The caller polls `Done()` from the main thread and reads `Result()`
/// there, so the answer is always handled on the main thread and a slow or silent
/// server never holds a frame up.
///
/// Limits: the whole request (connection included) is cut at `timeoutSeconds`; an
/// answer longer than `maxBytes` is cut off and reported as TooLarge; only http://
/// and https:// addresses are fetched (redirects included, at most 3; a POST is
/// never redirected). Destroying the request cancels it and waits for its thread,
/// which notices the cancel within a fraction of a second.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace engine {

struct HttpOptions {
    /// Seconds for the whole request, connection included.
    float timeoutSeconds = 3.0f;
    /// Most bytes of answer body kept; a longer answer is an error.
    size_t maxBytes = 16u << 10;
};

struct HttpResult {
    enum class Status {
        Ok,         ///< a 2xx answer within the limits
        BadAddress, ///< not an http:// or https:// address (nothing was sent)
        Network,    ///< no connection, a reset, a name that does not resolve
        Timeout,    ///< no complete answer within the time limit
        HttpError,  ///< the server answered with a status outside 200..299
        TooLarge,   ///< the answer's body passed maxBytes
        Cancelled,  ///< the request was destroyed before it ended
    };
    Status status = Status::Network;
    /// HTTP status code (0 when none arrived).
    long httpCode = 0;
    /// The answer's body (only with Ok).
    std::string body;
    /// One line saying what went wrong (empty with Ok).
    std::string error;
};

/// The status's name ("Ok", "Timeout", ...).
const char* HttpStatusName(HttpResult::Status status);

class HttpRequest {
public:
    /// Starts a GET at once. Never returns null.
    static std::unique_ptr<HttpRequest> Get(const std::string& url, HttpOptions options = {});
    /// Starts a POST of `body` (sent as `contentType`) at once. Never returns null.
    static std::unique_ptr<HttpRequest> Post(const std::string& url, std::string body, std::string contentType,
                                             HttpOptions options = {});
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// True once the result is ready (the thread has finished writing it).
    bool Done() const { return _done.load(std::memory_order_acquire); }
    /// The result; only meaningful once Done() is true.
    const HttpResult& Result() const { return _result; }

private:
    struct Call {
        std::string url;
        bool post = false;
        std::string body;
        std::string contentType;
        HttpOptions options;
    };
    HttpRequest() = default;
    static std::unique_ptr<HttpRequest> Start(Call call);
    void Run(const Call& call);
    HttpResult _result;
    std::atomic<bool> _done{false};
    std::atomic<bool> _cancel{false};
    std::thread _thread;
};

}  // namespace engine
