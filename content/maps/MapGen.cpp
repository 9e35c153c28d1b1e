// Writes, for every playable map, the menu thumbnail "Textures/Maps/Map_<Map>",
// the loading-screen preview "Textures/Maps/Preview_<Map>" and the baked
// navigation mesh "Maps/<Map>.navmesh", a contact sheet of the pictures, and
// the surface pictures "Textures/Surfaces/<Name>" that map materials use.
//   gen_maps <source dir> <asset dir>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/testing/Harness.h"
#include "Output.h"
#include "Surfaces.h"
#include "game/maps/MapLayouts.h"
#include "game/maps/MapNavigation.h"
#include "game/maps/MapPicture.h"

// A file can decode and still be unusable when the navigation code changed
// underneath it: try it in a scene before keeping it.
static bool StillWorks(const game::MapLayout& layout, const std::vector<std::shared_ptr<engine::NavMeshData>>& meshes) {
    engine::Harness h;
    for (size_t i = 0; i < layout.agents.size(); ++i)
        engine::NavMesh::SetSettings(game::AgentBuildSettings(layout, int(i)));
    for (const auto& m : meshes) engine::NavMesh::AddNavMeshData(m);
    const bool ok = game::NavigationCoversSpawn(layout);
    engine::NavMesh::RemoveAllNavMeshData();
    return ok;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gen_maps <source dir> <asset dir>\n");
        return 2;
    }
    content::Output out(argv[2], "maps");
    constexpr int thumbSize = 256, previewW = 640, previewH = 360;
    engine::ImageData sheet;
    sheet.width = 4 * previewW / 2;
    sheet.height = 3 * previewH / 2;
    sheet.pixels.assign(size_t(sheet.width) * sheet.height * 4, 255);
    int failures = 0, i = 0;
    for (game::MapType map : game::PlayableMaps) {
        const std::string name = game::MapTypeName(map);
        const game::MapLayout layout = game::BuildMapLayout(map);
        out.Picture("Textures/Maps/Map_" + name,
                    game::RenderMapPicture(layout, game::MapPictureKind::Thumbnail, thumbSize, thumbSize));
        const engine::ImageData preview =
            game::RenderMapPicture(layout, game::MapPictureKind::Preview, previewW, previewH);
        out.Picture("Textures/Maps/Preview_" + name, preview);
        // Half-size copy into the sheet, four to a row.
        const int ox = (i % 4) * previewW / 2, oy = (i / 4) * previewH / 2;
        for (int y = 0; y < previewH / 2; ++y)
            for (int x = 0; x < previewW / 2; ++x) sheet.SetPixel(ox + x, oy + y, preview.GetPixel(x * 2, y * 2));
        ++i;

        // A navigation file that is still current for the layout is kept as it is:
        // baking is the slow part, and most rebuilds change no map.
        std::vector<uint8_t> navBytes;
        const std::string navFile = std::string(argv[2]) + "/Maps/" + name + ".navmesh";
        std::vector<std::shared_ptr<engine::NavMeshData>> current;
        std::error_code ec;
        if (std::filesystem::exists(navFile, ec) && engine::Resources::ReadFile(navFile, navBytes, 256u << 20) &&
            game::DecodeMapNavigation(layout, navBytes, current) == game::MapNavigationStatus::Loaded &&
            StillWorks(layout, current)) {
            if (!engine::Resources::IsCompressed(navBytes)) navBytes = game::EncodeMapNavigation(layout, current);
            out.Raw("Maps/" + name + "_NavMesh", "Maps/" + name + ".navmesh", navBytes, "navmesh");
        } else if (game::BakeMapNavigation(layout, navBytes)) {
            out.Raw("Maps/" + name + "_NavMesh", "Maps/" + name + ".navmesh", navBytes, "navmesh");
        } else {
            std::fprintf(stderr, "gen_maps: could not bake the navigation of %s\n", name.c_str());
            ++failures;
        }
    }
    out.Sheet("maps", sheet);

    // The surface pictures every map material names, once each.
    std::set<std::string> surfaces;
    for (game::MapType map : game::PlayableMaps)
        for (const game::MapMaterial& m : game::BuildMapLayout(map).materials) surfaces.insert(m.texture);
    for (const game::MapMaterial& m : game::BuildLobbyLayout().stage.materials) surfaces.insert(m.texture);
    // Patterns with hard edges seen up close (windows, brick, tiles, boards) get more pixels than
    // the soft noise of ground and cloth, which blurs no matter how it is sampled.
    auto sizeOf = [](const std::string& name) {
        if (name == "Windows") return 512;
        for (const char* sharp : {"Brick", "Tiles", "CeilingTiles", "Siding", "Shingles", "Crate", "Wallpaper", "Sandstone"})
            if (name == sharp) return 256;
        return 128;
    };
    for (const std::string& t : surfaces) {
        const std::string prefix = "Textures/Surfaces/";
        if (t.rfind(prefix, 0) != 0) continue;
        const std::string name = t.substr(prefix.size());
        out.Picture(t, mapgen::SurfacePicture(name, sizeOf(name)));
    }
    const bool ok = out.Finish() && failures == 0;
    std::printf("maps: %d maps written\n", i);
    return ok ? 0 : 1;
}
