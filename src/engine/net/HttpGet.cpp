/*
 * Downloads a web address with libcurl on a thread of its own and keeps the answer in memory up to
 * a byte limit. Start checks the address and launches Run, which blocks through the whole
 * transfer, sorts the outcome into one status and then publishes _result by setting _done. The two
 * threads share only _cancel, _result and _done: a reader must see _done set, with an acquire
 * load, before it touches _result. The destructor sets _cancel and joins, so destroying a request
 * also ends it.
 */
#include "engine/net/HttpGet.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {

namespace {

// Lives on Run's stack and only borrows body and cancel; that is enough because curl calls back
// only while curl_easy_perform is running.
struct Transfer {
    std::string* body;
    size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancel;
};

// curl hands over the answer in pieces, size * count bytes each. Returning any other number than
// that makes curl fail the transfer.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so body never outgrows the limit: with maxBytes 100 and 90 bytes
    // held, a piece of 10 is kept and a piece of 11 stops the transfer.
    if (t->body->size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->body->append(data, n);
    return n;
}

// A non-zero return makes curl abort. curl also calls this about once a second while nothing
// arrives, so a stalled transfer still notices a cancel.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Transfer*>(user);
    return t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

const char* HttpStatusName(HttpGetResult::Status status) {
    switch (status) {
        case HttpGetResult::Status::Ok: return "Ok";
        case HttpGetResult::Status::BadAddress: return "BadAddress";
        case HttpGetResult::Status::Network: return "Network";
        case HttpGetResult::Status::Timeout: return "Timeout";
        case HttpGetResult::Status::HttpError: return "HttpError";
        case HttpGetResult::Status::TooLarge: return "TooLarge";
        case HttpGetResult::Status::Cancelled: return "Cancelled";
    }
    return "Unknown";
}

// A refused address still yields a request object, already done and without a thread, so the
// caller reads that failure the same way as a network one.
std::unique_ptr<HttpGet> HttpGet::Start(const std::string& url, HttpGetOptions options) {
    std::unique_ptr<HttpGet> request(new HttpGet());
    if (!IsWebAddress(url)) {
        request->_result.status = HttpGetResult::Status::BadAddress;
        request->_result.error = "not an http:// or https:// address";
        request->_done.store(true, std::memory_order_release);
        return request;
    }
    // curl's global set-up is not thread-safe: do it once, here on the caller's thread.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // The thread keeps a raw pointer: the object stays at its heap address when the unique_ptr
    // moves, and the destructor joins before the members go away. url and options are copied
    // because the caller's may be gone by then.
    HttpGet* self = request.get();
    request->_thread = std::thread([self, url, options] { self->Run(url, options); });
    return request;
}

// Blocks until Run has returned. Without the cancel first, the join could last as long as the
// transfer. A refused address has no thread to join.
HttpGet::~HttpGet() {
    _cancel.store(true, std::memory_order_relaxed);
    if (_thread.joinable()) _thread.join();
}

void HttpGet::Run(std::string url, HttpGetOptions options) {
    HttpGetResult result;
    std::string body;
    Transfer transfer{&body, options.maxBytes, false, &_cancel};
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.status = HttpGetResult::Status::Network;
        result.error = "the HTTP client could not start";
    } else {
        // 2.5 seconds becomes 2500 ms. curl reads 0 as no limit on the whole transfer.
        const long timeoutMs = long(options.timeoutSeconds * 1000.0f);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        // Threads and signals do not mix: name look-ups must not use alarms.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Start checks only the first address; this holds redirect targets to the same two
        // schemes.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // The device's own loopback never goes through a proxy.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        // curl leaves progress calls off by default; without this line OnProgress would not run
        // and _cancel would go unnoticed during the transfer.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "flatface/" FLATFACE_VERSION);
        const CURLcode code = curl_easy_perform(curl);
        // Must be read before the handle is cleaned up. After redirects it is the code of the last
        // response.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpCode);
        curl_easy_cleanup(curl);
        // The order matters: an oversized answer and a cancel both surface as curl errors, so they
        // are tested before code or they would be reported as Network.
        if (transfer.tooLarge) {
            result.status = HttpGetResult::Status::TooLarge;
            result.error = "the answer is longer than " + std::to_string(options.maxBytes) + " bytes";
        } else if (_cancel.load(std::memory_order_relaxed)) {
            result.status = HttpGetResult::Status::Cancelled;
            result.error = "cancelled";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            result.status = HttpGetResult::Status::Timeout;
            result.error = curl_easy_strerror(code);
        } else if (code != CURLE_OK) {
            result.status = HttpGetResult::Status::Network;
            result.error = curl_easy_strerror(code);
        } else if (result.httpCode < 200 || result.httpCode > 299) {
            result.status = HttpGetResult::Status::HttpError;
            result.error = "HTTP status " + std::to_string(result.httpCode);
        } else {
            result.status = HttpGetResult::Status::Ok;
            // Only a 2xx answer hands over its body; an HTTP error keeps just the code and a
            // message.
            result.body = std::move(body);
        }
    }
    _result = std::move(result);
    // The release store comes after _result is filled, so whoever sees true with an acquire load
    // also sees the full result.
    _done.store(true, std::memory_order_release);
}

}  // namespace engine
