/*
 * Counts seconds in a coroutine while the component is enabled, and hands the total to the
 * analytics component on pause, quit or destruction, each time through Send.
 */
#include "game/services/MapTimeEvents.h"

#include "game/services/AM_Analytics.h"

namespace game {

using namespace engine;

// Counting runs while the map is active: from its creation to its destruction.
void MapTimeEvents::OnEnable() { _counting = StartRoutine(Count()); }
void MapTimeEvents::OnDisable() { StopRoutine(_counting); }

Routine MapTimeEvents::Count() {
    for (;;) {
        co_await Seconds(1.0f);
        mapTime += 1.0f;
    }
}

void MapTimeEvents::OnDestroy() {
    if (!_quitReported) Send();
}

void MapTimeEvents::OnApplicationQuit() {
    if (_quitReported) return;
    _quitReported = true;
    Send();
}

void MapTimeEvents::OnApplicationPause(bool paused) {
    if (paused) Send();
}

void MapTimeEvents::Send() {
    // Leaves mapTime as it is, so seconds counted before the map is set go into the first report.
    if (map == MapType::None) return;
    const std::string name = EnumName(map);
    if (AM_Analytics* am = FindObjectOfType<AM_Analytics>()) am->Report("map_playtime", {{name, double(mapTime)}});
    Log::Infof("Map time event. Name: {0}, time: {1}", name, mapTime);
    // Reset even when no AM_Analytics was found; those seconds are then only in the log.
    mapTime = 0.0f;
}

}  // namespace game
