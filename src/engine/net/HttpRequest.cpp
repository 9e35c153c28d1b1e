/*
 * Runs one HTTP transfer per object on a thread of its own and hands the outcome back through an
 * atomic flag. Get and Post pack their arguments into a Call for Start, which either finishes at
 * once with BadAddress or launches Run. Run gathers the answer in locals and writes _result just
 * before it stores _done with release order; that pairs with the acquire load in Done(), so a
 * caller that sees true sees the whole result. The destructor raises _cancel, which the progress
 * callback polls, and then joins.
 */
#include "engine/net/HttpRequest.h"

// The desktop's transport is libcurl on a thread of its own; the web build has none
// (HttpRequestOff.cpp) and shares only the names and the two starters below.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <mutex>
#endif

namespace engine {

#ifndef __EMSCRIPTEN__
namespace {

// Lives on Run's stack and reaches both callbacks as their user pointer; that holds because
// curl_easy_perform blocks until the last callback has returned.
struct Transfer {
    std::string* body;
    size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancel;
};

// Tests the size before appending, so the body never grows past maxBytes: with a limit of 16384
// and 16000 bytes held, a chunk of 384 fits and one of 385 ends the transfer.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body->size() + n > t->maxBytes) {
        // curl reports only a general write error, so this flag is what lets Run tell TooLarge
        // from a network failure.
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->body->append(data, n);
    return n;
}

// A non-zero return makes curl abort the transfer. Relaxed order is enough because the flag guards
// no other data.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Transfer*>(user);
    return t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

// Searching backwards from position 0 can only match at the start, which makes this a prefix test.
// It is case-sensitive.
bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace
#endif

const char* HttpStatusName(HttpResult::Status status) {
    switch (status) {
        case HttpResult::Status::Ok: return "Ok";
        case HttpResult::Status::BadAddress: return "BadAddress";
        case HttpResult::Status::Network: return "Network";
        case HttpResult::Status::Timeout: return "Timeout";
        case HttpResult::Status::HttpError: return "HttpError";
        case HttpResult::Status::TooLarge: return "TooLarge";
        case HttpResult::Status::Cancelled: return "Cancelled";
    }
    return "Unknown";
}

std::unique_ptr<HttpRequest> HttpRequest::Get(const std::string& url, HttpOptions options) {
    return Start(Call{url, false, {}, {}, options});
}

std::unique_ptr<HttpRequest> HttpRequest::Post(const std::string& url, std::string body, std::string contentType,
                                               HttpOptions options) {
    return Start(Call{url, true, std::move(body), std::move(contentType), options});
}

#ifndef __EMSCRIPTEN__
// A refused address never gets a thread, so the result is complete before the caller first sees
// the object.
std::unique_ptr<HttpRequest> HttpRequest::Start(Call call) {
    std::unique_ptr<HttpRequest> request(new HttpRequest());
    if (!IsWebAddress(call.url)) {
        request->_result.status = HttpResult::Status::BadAddress;
        request->_result.error = "not an http:// or https:// address";
        request->_done.store(true, std::memory_order_release);
        return request;
    }
    // curl's global set-up is not thread-safe: do it once, here on the caller's thread.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    HttpRequest* self = request.get();
    // The thread owns its copy of the call, so the caller's strings may go. The raw pointer stays
    // good because the destructor joins before any member is destroyed.
    request->_thread = std::thread([self, call = std::move(call)] { self->Run(call); });
    return request;
}

HttpRequest::~HttpRequest() {
    // Must come before the join, which would otherwise last until the transfer ended by itself.
    _cancel.store(true, std::memory_order_relaxed);
    if (_thread.joinable()) _thread.join();
}

void HttpRequest::Run(const Call& call) {
    const std::string& url = call.url;
    const HttpOptions& options = call.options;
    HttpResult result;
    std::string body;
    Transfer transfer{&body, options.maxBytes, false, &_cancel};
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.status = HttpResult::Status::Network;
        result.error = "the HTTP client could not start";
    } else {
        const long timeoutMs = long(options.timeoutSeconds * 1000.0f);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_slist* headers = nullptr;
        if (call.post) {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // curl keeps this pointer without copying, so call.body must outlive the transfer. The
            // explicit size lets the body contain zero bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(call.body.size()));
            headers = curl_slist_append(headers, ("Content-Type: " + call.contentType).c_str());
            // No "100 continue" round trip: the body goes with the request.
            headers = curl_slist_append(headers, "Expect:");
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        } else {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        }
        // Threads and signals do not mix: name look-ups must not use alarms.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // The device's own loopback never goes through a proxy.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        // A redirected POST would be replayed elsewhere as a GET: reports are only sent where configured.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, call.post ? 0L : 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        // curl leaves progress calls off by default; without this OnProgress would never run and a
        // cancel would go unnoticed.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "flatface/" FLATFACE_VERSION);
        const CURLcode code = curl_easy_perform(curl);
        // Has to be read before the handle is cleaned up. It stays 0 when no answer arrived.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpCode);
        curl_easy_cleanup(curl);
        curl_slist_free_all(headers);
        // Our own two reasons for stopping are tested before curl's code, since both make curl
        // return an error that would otherwise be reported as Network.
        if (transfer.tooLarge) {
            result.status = HttpResult::Status::TooLarge;
            result.error = "the answer is longer than " + std::to_string(options.maxBytes) + " bytes";
        } else if (_cancel.load(std::memory_order_relaxed)) {
            result.status = HttpResult::Status::Cancelled;
            result.error = "cancelled";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            result.status = HttpResult::Status::Timeout;
            result.error = curl_easy_strerror(code);
        } else if (code != CURLE_OK) {
            result.status = HttpResult::Status::Network;
            result.error = curl_easy_strerror(code);
        } else if (result.httpCode < 200 || result.httpCode > 299) {
            result.status = HttpResult::Status::HttpError;
            result.error = "HTTP status " + std::to_string(result.httpCode);
        } else {
            result.status = HttpResult::Status::Ok;
            result.body = std::move(body);
        }
    }
    _result = std::move(result);
    _done.store(true, std::memory_order_release);
}

#endif  // __EMSCRIPTEN__

}  // namespace engine
