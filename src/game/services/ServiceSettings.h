#pragma once
/// Addresses the outside-facing services use, read from "services.json" in the
/// data folder:
///   {"geoEndpoint": "https://...", "analyticsEndpoint": "", "privacyUrl": "...",
///    "termsUrl": "...", "channelUrl": "...", "reviewUrl": "...", "videoChannelUrl": "...",
///    "chatInviteUrl": "...", "photoProfileUrl": "..."}
/// Every field is optional. No geolocation address means no look-up at all (the
/// consent panel then shows, the safe choice); no analytics address means reports
/// stay in the data folder. A damaged file gives the defaults and one log line.
#include <string>

namespace game {

struct ServiceSettings {
    /// The IP-geolocation service (empty: no request is sent).
    std::string geoEndpoint;
    /// Where analytics reports may be sent (empty: they never leave the device).
    std::string analyticsEndpoint;
    std::string privacyUrl = "https://flatface.invalid/privacy";
    std::string termsUrl = "https://flatface.invalid/terms";
    /// The game's messenger channel.
    std::string channelUrl = "https://flatface.invalid/channel";
    /// The menu's social buttons: the game's video channel, chat-server invite and
    /// photo-sharing profile.
    std::string videoChannelUrl = "https://flatface.invalid/videos";
    std::string chatInviteUrl = "https://flatface.invalid/chat";
    std::string photoProfileUrl = "https://flatface.invalid/photos";
    /// The page the rate-us window opens where the platform has no review flow
    /// of its own (empty: rating is unavailable).
    std::string reviewUrl;
};

/// Reads `<data dir>/services.json` (a missing file gives the defaults).
ServiceSettings LoadServiceSettings();
/// Parses the file's text over `out`; false (and `why`) when it is not the expected shape.
bool ParseServiceSettings(const std::string& text, ServiceSettings& out, std::string& why);

}  // namespace game
