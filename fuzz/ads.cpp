// Ad settings: the identifiers file "ads.json" of the data folder, as the ad
// service parses it.
#include "FuzzSupport.h"
#include "game/services/AdSettings.h"

namespace {
// No ads.json is generated: the seeds are a full and an empty one in the documented shape.
void WriteSeeds(const std::string& folder) {
    const std::string full = R"({"sdkKey": "k-0001", "rewardedAdId": "r-0002", "interstitialAdId": "i-0003", "bannerAdId": "b-0004"})";
    fuzz::WriteSeed(folder, "full", std::vector<uint8_t>(full.begin(), full.end()));
    fuzz::WriteSeed(folder, "empty", {'{', '}'});
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Start(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::AdIdentifiers ids;
    std::string why;
    game::ParseAdIdentifiers(std::string(reinterpret_cast<const char*>(data), size), ids, why);
    return 0;
}
