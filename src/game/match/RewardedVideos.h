#pragma once
/// What the match needs from the rewarded-video gateway above it: whether a video
/// is ready, and showing one for a placement (a pickup paid for by a video). The
/// ad gateway (AdManager) is one; a scene singleton.
#include <functional>
#include <string>

#include "engine/core/Core.h"

namespace game {

class RewardedVideos : public engine::Singleton<RewardedVideos> {
public:
    using Callback = std::function<void()>;

    /// Whether a rewarded video is loaded.
    virtual bool IsRewardedReady() const = 0;
    /// Shows a rewarded video for `placement`. `complete` runs once if the video
    /// earns its reward; `close` runs when the video closes (after any reward).
    /// With no video loaded nothing shows and neither callback runs.
    virtual void ShowRewardedVideo(const std::string& placement, Callback complete = {}, Callback close = {}) = 0;
};

}  // namespace game
