#pragma once
/// The identifiers of the rewarded-video service, read from "ads.json" in the
/// data folder: {"sdkKey": "...", "rewardedAdId": "...", "interstitialAdId":
/// "...", "bannerAdId": "..."}. All are empty by default (the local provider
/// needs none). They are never logged or shown: a bad file logs only that it
/// was ignored and why, without its contents.
#include <string>

#include "game/services/AdProvider.h"

namespace game {

/// Reads the identifiers from `<data dir>/ads.json`; a missing file gives empty
/// ones, a damaged one empty ones and one log line.
AdIdentifiers LoadAdIdentifiers();
/// Parses the file's text; false (and `why`) when it is not the expected shape.
bool ParseAdIdentifiers(const std::string& text, AdIdentifiers& out, std::string& why);

}  // namespace game
