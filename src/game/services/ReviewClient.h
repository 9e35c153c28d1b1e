#pragma once
/// The in-app review service as the rate-us window sees it: request a review
/// flow, then launch it with the information the request gave. Both answer
/// through callbacks (at once or on a later frame, always on the main thread).
/// Desktop systems have no review flow of their own: the local client opens the
/// configured review page in the browser, and fails when none is configured.
#include <functional>
#include <memory>
#include <string>

namespace game {

/// What a successful request hands to the launch.
struct ReviewInfo {
    std::string page;
};

class IReviewClient {
public:
    virtual ~IReviewClient() = default;
    /// `done(ok, errorCodeName, info)`.
    virtual void RequestReviewFlow(std::function<void(bool, const std::string&, const ReviewInfo&)> done) = 0;
    /// `done(ok)`.
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(bool)> done) = 0;
};

/// The client the game uses when nothing else is installed.
class LocalReviewClient final : public IReviewClient {
public:
    /// `page`: the review page ("" makes every request fail with "NoReviewPage").
    explicit LocalReviewClient(std::string page) : _page(std::move(page)) {}
    void RequestReviewFlow(std::function<void(bool, const std::string&, const ReviewInfo&)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(bool)> done) override;

private:
    std::string _page;
};

/// Makes the review client for a new rate-us window (tests replace it).
inline std::function<std::unique_ptr<IReviewClient>()> MakeReviewClient;

}  // namespace game
