/*
 * Turns the optional ads.json data file into the identifiers handed to an ad provider. Loading
 * finds the file, reads it under a size cap and passes the text to the parser, which checks shape
 * and lengths before giving anything out. Failures end in empty identifiers, not an error for the
 * caller.
 */
#include "game/services/AdSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "game/data/DataDir.h"
#include "engine/json/Json.h"

namespace game {

namespace {
// 16384 bytes, applied to both the file read and the parser's own limit.
constexpr size_t kMaxAdSettingsBytes = 16u << 10;
constexpr size_t kMaxIdentifierLength = 256;
}  // namespace

bool ParseAdIdentifiers(const std::string& text, AdIdentifiers& out, std::string& why) {
    nlohmann::json j;
    std::string parseError;
    engine::JsonLimits limits;
    limits.maxBytes = kMaxAdSettingsBytes;
    limits.maxDepth = 8;
    if (!engine::ParseJsonText(text, j, parseError, limits)) {
        // The parser's message quotes the text it read: keep the identifiers out of the log.
        why = "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    // Filled locally and moved out only after every field passes, so a bad later field leaves
    // `out` untouched.
    AdIdentifiers ids;
    const std::pair<const char*, std::string*> fields[] = {{"sdkKey", &ids.sdkKey},
                                                           {"rewardedAdId", &ids.rewardedAdId},
                                                           {"interstitialAdId", &ids.interstitialAdId},
                                                           {"bannerAdId", &ids.bannerAdId}};
    for (const auto& [key, target] : fields) {
        auto it = j.find(key);
        // An absent key is allowed and leaves its identifier empty; unknown keys are never looked
        // at.
        if (it == j.end()) continue;
        if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxIdentifierLength) {
            // Names the key but not its value, since the caller logs this text.
            why = std::string(key) + " must be a string of at most 256 characters";
            return false;
        }
        *target = it->get<std::string>();
    }
    out = std::move(ids);
    return true;
}

AdIdentifiers LoadAdIdentifiers() {
    AdIdentifiers ids;
    const std::string path = DataFile("ads.json");
    if (path.empty()) return ids;
    std::string text, error;
    const engine::FileReadStatus status = engine::ReadFileCapped(path, kMaxAdSettingsBytes, text, error);
    // Having no file is a normal setup, so it returns without a log line.
    if (status == engine::FileReadStatus::Missing) return ids;
    if (status != engine::FileReadStatus::Ok)
        return engine::Log::Fail(ids, "Ad settings not read ({0}); using none", error);
    std::string why;
    if (!ParseAdIdentifiers(text, ids, why)) return engine::Log::Fail(AdIdentifiers{}, "Ad settings ignored: {0}", why);
    return ids;
}

}  // namespace game
