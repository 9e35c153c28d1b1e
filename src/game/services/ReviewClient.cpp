/*
 * Answers both review steps within the call itself: a request succeeds when a page is configured,
 * and a launch passes on what OpenURL returned.
 */
#include "game/services/ReviewClient.h"

#include "engine/platform/Platform.h"

namespace game {

void LocalReviewClient::RequestReviewFlow(std::function<void(bool, const std::string&, const ReviewInfo&)> done) {
    if (_page.empty()) done(false, "NoReviewPage", ReviewInfo{});
    else done(true, "", ReviewInfo{_page});
}

void LocalReviewClient::LaunchReviewFlow(const ReviewInfo& info, std::function<void(bool)> done) {
    done(engine::Platform::OpenURL(info.page));
}

}  // namespace game
