/*
 * Reports app activations and completed levels to a local file. Start and each regained focus go
 * through Activate, which marks the client ready on the first call that finds a data folder; level
 * reports do not wait for that.
 */
#include "game/services/FB_Analytics.h"

#include "game/data/DataDir.h"

namespace game {

void FB_Analytics::Start() {
    Activate();
    _levelToken = Analytics::OnLevelComplete.Subscribe([this](const LevelCompleteData& d) { LevelAchieved(d); });
}

void FB_Analytics::OnDestroy() {
    Analytics::OnLevelComplete.Unsubscribe(_levelToken);
    _levelToken = 0;
    _file.Flush();
}

void FB_Analytics::OnApplicationFocus(bool focused) {
    if (focused) Activate();
}

void FB_Analytics::OnApplicationPause(bool paused) {
    if (paused) _file.Flush();
}

void FB_Analytics::Activate() {
    if (!_initialised) {
        // The local client is ready once it has a folder to write to.
        if (DataDir().empty()) {
            engine::Log::Info("Social analytics: failed to initialise (no data folder)");
            // The flag stays false, so this activation goes unreported and the next focus tries
            // again.
            return;
        }
        _initialised = true;
    }
    _file.Report("fb_mobile_activate_app", {});
}

void FB_Analytics::LevelAchieved(const LevelCompleteData& d) {
    _file.Report("fb_mobile_level_achieved", {{"to", d.Level + 1}});
}

}  // namespace game
