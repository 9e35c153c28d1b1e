// The map resources: template registration.
#include "engine/resources/Resources.h"
#include "game/match/MapBuilder.h"
#include "game/maps/MapLayouts.h"

namespace game {

// The map value is captured by copy because the loop variable is gone when the factory runs.
// Layout and lighting are worked out only then, so the scene's lighting follows whichever template
// was built last.
void RegisterMapTemplates() {
    for (MapType map : PlayableMaps) {
        engine::Resources::RegisterTemplate("Maps/Map_" + MapTypeName(map), [map](const engine::TemplateContext& ctx) {
            const MapLayout layout = BuildMapLayout(map);
            ApplyMapLighting(layout.lighting);
            return BuildMap(layout, ctx.parent);
        });
    }
    engine::Resources::RegisterTemplate("Maps/Lobby", [](const engine::TemplateContext& ctx) {
        ApplyMapLighting(BuildLobbyLayout().stage.lighting);
        return BuildLobby(ctx.parent);
    });
}

}  // namespace game
