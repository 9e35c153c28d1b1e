/*
 * Reads the service addresses from a JSON file in the data folder and checks their form.
 * LoadServiceSettings reads the text under a size cap and hands it to ParseServiceSettings, which
 * takes over all the given fields or none. A missing file is silent, while an unreadable or
 * rejected one logs a line and leaves the defaults.
 */
#include "game/services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/json/Json.h"
#include "game/data/DataDir.h"

namespace game {

namespace {
constexpr size_t kMaxBytes = 16u << 10;
constexpr size_t kMaxAddressLength = 512;
}  // namespace

bool ParseServiceSettings(const std::string& text, ServiceSettings& out, std::string& why) {
    nlohmann::json j;
    std::string parseError;
    engine::JsonLimits limits;
    limits.maxBytes = kMaxBytes;
    limits.maxDepth = 8;
    if (!engine::ParseJsonText(text, j, parseError, limits)) {
        why = parseError;
        return false;
    }
    if (!j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    // Works on a copy, so a bad field late in the list leaves out untouched, and an absent key
    // keeps the value out came with.
    ServiceSettings s = out;
    const std::pair<const char*, std::string*> fields[] = {
        {"geoEndpoint", &s.geoEndpoint}, {"analyticsEndpoint", &s.analyticsEndpoint},
        {"privacyUrl", &s.privacyUrl},   {"termsUrl", &s.termsUrl},
        {"channelUrl", &s.channelUrl},   {"reviewUrl", &s.reviewUrl},
        {"videoChannelUrl", &s.videoChannelUrl}, {"chatInviteUrl", &s.chatInviteUrl},
        {"photoProfileUrl", &s.photoProfileUrl}};
    for (const auto& [key, target] : fields) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        // The type test must come first: get_ref throws on a value that is not a string.
        if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxAddressLength) {
            why = std::string(key) + " must be a string of at most 512 characters";
            return false;
        }
        const std::string& value = it->get_ref<const std::string&>();
        if (!value.empty() && value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
            why = std::string(key) + " must be an http:// or https:// address";
            return false;
        }
        *target = value;
    }
    out = std::move(s);
    return true;
}

ServiceSettings LoadServiceSettings() {
    ServiceSettings settings;
    const std::string path = DataFile("services.json");
    if (path.empty()) return settings;
    std::string text, error;
    const engine::FileReadStatus status = engine::ReadFileCapped(path, kMaxBytes, text, error);
    if (status == engine::FileReadStatus::Missing) return settings;
    if (status != engine::FileReadStatus::Ok)
        return engine::Log::Fail(settings, "Service settings not read ({0}); using the defaults", error);
    std::string why;
    if (!ParseServiceSettings(text, settings, why))
        return engine::Log::Fail(ServiceSettings{}, "Service settings ignored: {0}", why);
    return settings;
}

}  // namespace game
