#pragma once
/// Counts the seconds of game time spent on a map (added to every loaded map)
/// and reports "map_playtime" {<map name>: seconds} when the map goes and when
/// the application is paused; the count then starts again at 0.
#include <functional>
#include <optional>

#include "engine/core/Core.h"
#include "game/data/Enums.h"

namespace game {

class AM_Analytics;

class MapTimeEvents : public engine::Component {
public:
    /// Seconds counted since the last report.
    float mapTime = 0.0f;
    /// The menu's selected map, or nothing when the interface or its menu is
    /// missing (set by the map host; this timer sits below the windows).
    std::function<std::optional<MapType>()> selectedMap;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine Count();
    void Send();
    engine::RoutineHandle _counting{};
};

}  // namespace game
