#pragma once
/// Counts the seconds of game time spent on a map (added to every loaded map)
/// and reports "map_playtime" {<map name>: seconds} when the map goes and when
/// the application is paused; the count then starts again at 0. The map is the
/// one it was added to: by the time a map is destroyed the menu may already
/// show another choice. Quitting reports once, as the quit begins (so the
/// match report counts it); the map's destruction that follows adds nothing.

#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace game {

class AM_Analytics;

class MapTimeEvents : public engine::Component {
public:
    /// Seconds counted since the last report.
    float mapTime = 0.0f;
    /// The map being timed (set by the map host; None reports nothing).
    MapType map = MapType::None;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    /// Reports now, once; later destruction reports nothing. The shell calls it
    /// before it writes the match report, whatever order the quit reaches components.
    void OnApplicationQuit() override;

private:
    engine::Routine Count();
    void Send();
    engine::RoutineHandle _counting{};
    bool _quitReported = false;
};

}  // namespace game
