/*
 * Redirects a test match to other files: the asset root is exchanged and handed back for later
 * restoring, and a stripped configuration copy is written to the harness's data folder, then
 * loaded.
 */
#include "game/match/MatchFixture.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

std::string MatchFixture::SwapAssetRoot(const std::string& root) {
    std::string previous = engine::Resources::Root();
    engine::Resources::SetRoot(root);
    return previous;
}

void MatchFixture::UseBaseBalance() {
    std::ifstream in(std::string(FLATFACE_SOURCE_DIR) + "/assets/configuration.json");
    // Parsing without exceptions: a missing or malformed file gives a discarded value, which the
    // assertion below catches.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << "configuration";
    for (nlohmann::json& map : doc["Maps"])
        for (const char* key : {"HumanSearchRadius", "NextbotDetectionRadius", "NextbotFollowSpeed", "HumanRunSpeed"})
            map.erase(key);
    // Next to the asset folder's other files (the agents' animators are found beside it).
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(FLATFACE_SOURCE_DIR) / "assets", folder = fs::path(harness.DataDir()) / "assets";
    fs::create_directories(folder);
    // Skipping configuration.json keeps the write below from following a link into the source
    // tree; entries already present are skipped because linking over them would throw.
    for (const fs::directory_entry& e : fs::directory_iterator(assets))
        if (e.path().filename() != "configuration.json" && !fs::exists(folder / e.path().filename()))
            fs::create_directory_symlink(e.path(), folder / e.path().filename());
    const std::string path = (folder / "configuration.json").string();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(path) << doc.dump();
    game::Configuration::SetPath(path);
    ASSERT_TRUE(game::Configuration::Load()) << "base configuration";
}
