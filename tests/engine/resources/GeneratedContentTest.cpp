/*
 * Checks the generated assets from the outside: the generators run again and are compared with the
 * build byte for byte, and the manifest, rosters, weapons, bundles and sounds are then loaded
 * through Resources. The resource root is process-wide state, so the tests that load set it
 * through a guard that restores it. The JSON under the source folder says which names must exist,
 * while the build's manifest.json says which file and kind each name has. The build's assets
 * folder must therefore be filled before these tests run.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Core.h"
#include "engine/audio/Audio.h"
#include "engine/resources/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The reference output: fresh generator runs are compared with it, and the loading tests use it as
// their root.
const fs::path kAssets = fs::path(FLATFACE_BINARY_DIR) / "assets";

// Parses without exceptions: a missing or malformed file gives a discarded value, which is not an
// object, so callers test is_object() before they walk it.
nlohmann::json ReadManifest(const fs::path& file) {
    std::ifstream f(file);
    return nlohmann::json::parse(f, nullptr, false);
}

// A file that cannot be opened reads as an empty vector rather than an error.
std::vector<uint8_t> Bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Points the resources at the build's assets and puts the previous root back.
struct RootGuard {
    // Filled before the constructor body runs, so it holds the root from before the change.
    std::string previous = Resources::Root();
    RootGuard() { Resources::SetRoot(kAssets.string()); }
    ~RootGuard() { Resources::SetRoot(previous); }
};

}  // namespace

// Each generator, run again into a fresh folder, writes the same bytes as the build did.
TEST(GeneratedContent, GeneratorsAreDeterministic) {
    for (const char* gen : {"faces", "models", "textures", "sounds", "weapons"}) {
        // The process id keeps test runs that overlap out of each other's folder, and leftovers
        // are removed so that an old file cannot stand in for one the generator failed to write.
        const fs::path out = fs::temp_directory_path() / ("flatface_gen_" + std::string(gen) + "_" + std::to_string(::getpid()));
        fs::remove_all(out);
        const std::string cmd = (fs::path(FLATFACE_BINARY_DIR) / "content" / ("gen_" + std::string(gen))).string() + " " +
                                FLATFACE_SOURCE_DIR + " " + out.string() + " > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << gen;
        // A generator lists its own files in manifest.d under its own name, so only those are
        // compared and not the whole assets folder.
        const nlohmann::json part = ReadManifest(out / "manifest.d" / (std::string(gen) + ".json"));
        ASSERT_TRUE(part.is_object() && !part.empty()) << gen;
        for (const auto& [name, entry] : part.items()) {
            // The path is relative to the output root, so the same string finds the file in both
            // trees.
            const std::string file = entry["file"];
            EXPECT_EQ(Bytes(out / file), Bytes(kAssets / file)) << gen << ": " << file;
        }
        fs::remove_all(out);
    }
}

// Everything in the manifest loads through the resource system with its kind.
TEST(GeneratedContent, EveryManifestEntryLoads) {
    RootGuard root;
    const nlohmann::json manifest = ReadManifest(kAssets / "manifest.json");
    ASSERT_TRUE(manifest.is_object());
    int loaded = 0;
    for (const auto& [name, entry] : manifest.items()) {
        const std::string kind = entry["kind"];
        // A kind that none of the branches knows passes as loaded.
        bool ok = true;
        if (kind == "texture") ok = Resources::LoadTexture(name) != nullptr;
        else if (kind == "model") ok = Resources::LoadModel(name) != nullptr;
        else if (kind == "sound") ok = Resources::LoadClip(name) != nullptr;
        else if (kind == "json") ok = Resources::LoadJson(name) != nullptr;
        else if (kind == "bundle") {
            // Bundles are opened by the last part of their name: "StreamingAssets/cars" gives
            // "cars". Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole
            // name is kept.
            const std::string bundle = name.substr(name.rfind('/') + 1);
            const auto items = Resources::BundleItemNames(bundle);
            ok = !items.empty();
            for (const auto& item : items) ok = ok && Resources::LoadBundleItem(bundle, item) != nullptr;
        }
        EXPECT_TRUE(ok) << name;
        ++loaded;
        Resources::ClearCache();  // keep memory flat over hundreds of files
    }
    EXPECT_GT(loaded, 0);
}

// The rosters' paths exist, and the models carry the parts the game relies on.
TEST(GeneratedContent, RostersAndModelLayoutsHold) {
    RootGuard root;
    std::ifstream nf(fs::path(FLATFACE_SOURCE_DIR) / "assets/content/nextbots.json");
    const nlohmann::json nextbots = nlohmann::json::parse(nf, nullptr, false);
    ASSERT_TRUE(nextbots.contains("kinds"));
    // id counts up with the loop, so the roster must read 0, 1, 2 and so on in order; afterwards
    // it holds the number of kinds for the minimum below.
    int animated = 0, id = 0;
    for (const auto& k : nextbots["kinds"]) {
        EXPECT_EQ(k["id"].get<int>(), id++) << "ids are the roster's indices";
        auto face = Resources::LoadTexture(k["preview"]);
        ASSERT_TRUE(face) << k["preview"];
        EXPECT_EQ(face->image.GetPixel(0, 0).a, 0.0f) << "transparent background";
        EXPECT_TRUE(Resources::LoadClip(k["music"])) << k["music"];
        for (const auto& f : k["framePaths"]) EXPECT_TRUE(Resources::LoadTexture(f)) << f;
        if (k["animated"].get<bool>()) ++animated;
    }
    EXPECT_GE(id, 40);
    EXPECT_GE(animated, 8);

    auto human = Resources::LoadModel("Models/Humans/Human_0");
    ASSERT_TRUE(human);
    for (const char* part : {"torso", "head", "armLeft", "armRight", "legLeft", "legRight"})
        EXPECT_GE(human->FindPart(part), 0) << part;

    // Faces are wound so their normals point outward (the renderer culls back faces).
    const MeshData& torso = human->parts[size_t(human->FindPart("torso"))].mesh;
    // The cross product of two edges is the face normal, and it must point the same way as the
    // line from (0, 0.3, 0), a point inside the torso, to the triangle's centre. For (1,0,0),
    // (1,1,0), (1,0,1) the normal is (1,0,0) and the line has x = 1, so the dot product is 1 and
    // passes; swapping two corners makes it -1.
    for (size_t t = 0; t < torso.indices.size(); t += 3) {
        const Vector3 a = torso.positions[torso.indices[t]], b = torso.positions[torso.indices[t + 1]], c = torso.positions[torso.indices[t + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - Vector3(0, 0.3f, 0)), 0.0f) << "triangle " << t / 3;
    }

    std::ifstream wf(fs::path(FLATFACE_SOURCE_DIR) / "assets/content/weapons.json");
    const nlohmann::json weapons = nlohmann::json::parse(wf, nullptr, false);
    for (const auto& w : weapons["weapons"]) {
        auto model = Resources::LoadModel(w["model"]);
        ASSERT_TRUE(model) << w["model"];
        EXPECT_GE(model->FindPart("magazine"), 0) << w["name"];
        auto sidecar = Resources::LoadJson(w["sidecar"]);
        ASSERT_TRUE(sidecar) << w["sidecar"];
        EXPECT_EQ((*sidecar)["muzzle"].size(), 3u) << w["name"];
        // Skins in the sidecar and skin materials in the roster must agree in number.
        EXPECT_EQ((*sidecar)["skins"].size(), w["skinMaterials"].size()) << w["name"];
        for (const auto& material : w["skinMaterials"]) EXPECT_TRUE(Resources::LoadJson(material)) << material;
        EXPECT_TRUE(Resources::LoadTexture(w["icon"])) << w["icon"];
        EXPECT_TRUE(Resources::LoadTexture(w["hud"])) << w["hud"];
        EXPECT_TRUE(Resources::LoadModel(w["pickupModel"])) << w["pickupModel"];
    }
    // The toilet items name a template and pass the face as a parameter, so item 27 must carry
    // face 27.
    auto toilet = Resources::LoadBundleItem("toilets", "ToiletNextbot_27");
    ASSERT_TRUE(toilet);
    EXPECT_EQ(toilet->templateRef.path, "Prefabs/Toilets/ToiletNextbot");
    EXPECT_EQ(toilet->templateRef.params->at("face"), "Textures/Nextbots/Nextbot_27");
    EXPECT_TRUE(Resources::LoadBundleItem("constructs", "WoodTower"));
    EXPECT_TRUE(Resources::LoadBundleItem("allies", "Allies_3"));
    EXPECT_TRUE(Resources::LoadBundleItem("cars", "Car_Buggy"));
}

TEST(GeneratedContent, ContactSheetsExport) {
    RootGuard root;
    const fs::path out = fs::temp_directory_path() / ("flatface_sheets_" + std::to_string(::getpid()));
    EXPECT_GE(Resources::ExportContactSheets(out.string()), 3);
    for (const char* sheet : {"faces.png", "models.png", "icons.png"}) EXPECT_TRUE(fs::is_regular_file(out / sheet)) << sheet;
    fs::remove_all(out);
    // A root without assets must give -1, not a count of zero sheets. The guard still restores the
    // root it saved, whatever is set here.
    Resources::SetRoot((fs::temp_directory_path() / "flatface_no_assets").string());
    EXPECT_EQ(Resources::ExportContactSheets(out.string()), -1);
}

// Every sound the game ships is Ogg Vorbis and decodes to exactly the length the
// generator made; names with identical content share one file that exists.
TEST(GeneratedContent, ShippedSoundsDecodeToTheGeneratorsLengthAndSharedFilesExist) {
    RootGuard root;
    const nlohmann::json manifest = ReadManifest(kAssets / "manifest.json");
    ASSERT_TRUE(manifest.is_object());
    int sounds = 0, shared = 0;
    for (const auto& [name, entry] : manifest.items()) {
        const std::string file = entry["file"];
        EXPECT_TRUE(fs::is_regular_file(kAssets / file)) << name;
        EXPECT_NE(file.rfind("sheets/", 0), 0u) << "contact sheets are for review, not in the manifest: " << name;
        // The last part of a name normally equals the file's stem; a difference means that the
        // name borrows another name's file.
        if (fs::path(file).stem() != fs::path(name).filename()) ++shared;
        if (entry["kind"] != "sound") continue;
        ++sounds;
        EXPECT_EQ(fs::path(file).extension(), ".ogg") << name;
        auto clip = Resources::LoadClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Channels(), 1) << name;
        EXPECT_EQ(clip->Frequency(), entry["rate"].get<int>()) << name;
        // The manifest holds the rate and frame count, so a codec that pads or trims the end of a
        // sound fails here.
        EXPECT_EQ(clip->SampleFrames(), entry["frames"].get<size_t>()) << name;
    }
    EXPECT_GT(sounds, 40);
    EXPECT_GT(shared, 0) << "identical outputs are written once";
}
