// Outside services in the web build: off. A page has no threads shared with it here and
// no libcurl; every request ends at once as a network failure, nothing is sent, and the
// callers treat it as they treat no connection (the consent panel shows until accepted,
// analytics lines stay in their files).
#ifdef __EMSCRIPTEN__
#include "engine/net/HttpRequest.h"

namespace engine {

std::unique_ptr<HttpRequest> HttpRequest::Start(Call) {
    std::unique_ptr<HttpRequest> request(new HttpRequest());
    request->_result.status = HttpResult::Status::Network;
    request->_result.error = "outside services are off in the web build";
    request->_done.store(true, std::memory_order_release);
    return request;
}

HttpRequest::~HttpRequest() = default;

void HttpRequest::Run(const Call&) {}

}  // namespace engine
#endif  // __EMSCRIPTEN__
