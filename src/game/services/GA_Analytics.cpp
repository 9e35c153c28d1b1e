/*
 * Turns each level start, failure and win into two reports in one file. Awake creates the file
 * before it subscribes, because Progression uses the pointer unchecked. OnDestroy undoes the
 * subscriptions, then flushes.
 */
#include "game/services/GA_Analytics.h"

#include <cstdio>

namespace game {

using namespace engine;

std::string GA_Analytics::LevelDigits(int level) {
    char text[16];
    // Pads with zeros to a width of four, sign included: 7 gives "0007", -7 gives "-007", and
    // 12345 keeps its five digits.
    std::snprintf(text, sizeof text, "%04d", level);
    return text;
}

void GA_Analytics::Awake() {
    // The service is "initialised" by opening its file; then the three hooks.
    _file = std::make_unique<AnalyticsFile>("progression");
    const EventToken a = Analytics::OnLevelStart.Subscribe([this](int l, PlayerType p) { LevelStart(l, p); });
    const EventToken b = Analytics::OnLevelFail.Subscribe([this](const LevelFailData& d) { LevelFail(d); });
    const EventToken c = Analytics::OnLevelComplete.Subscribe([this](const LevelCompleteData& d) { LevelComplete(d); });
    // Each closure holds its own token by value, so OnDestroy can run the list without knowing
    // which event a token belongs to.
    _unsubscribe.push_back([a] { Analytics::OnLevelStart.Unsubscribe(a); });
    _unsubscribe.push_back([b] { Analytics::OnLevelFail.Unsubscribe(b); });
    _unsubscribe.push_back([c] { Analytics::OnLevelComplete.Unsubscribe(c); });
}

void GA_Analytics::OnDestroy() {
    for (auto& off : _unsubscribe) off();
    _unsubscribe.clear();
    if (_file) _file->Flush();
}

void GA_Analytics::OnApplicationPause(bool paused) {
    if (paused && _file) _file->Flush();
}

void GA_Analytics::Progression(const std::string& status, const std::string& design, int level) {
    // The level is unpadded here and padded below: winning level 3 gives "LevelWin3" and "0003".
    _file->Report("design", {{"eventId", design + std::to_string(level)}});
    _file->Report("progression", {{"status", status},
                                  {"progression01", std::string(FLATFACE_VERSION)},
                                  {"progression02", LevelDigits(level)}});
}

void GA_Analytics::LevelStart(int level, PlayerType) { Progression("Start", "LevelStart", level); }
void GA_Analytics::LevelFail(const LevelFailData& d) { Progression("Fail", "LevelFail", d.Level); }
void GA_Analytics::LevelComplete(const LevelCompleteData& d) { Progression("Complete", "LevelWin", d.Level); }

}  // namespace game
