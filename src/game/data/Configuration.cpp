/*
 * Holds the one loaded configuration and answers lookups in it. FindAsset works out a path and
 * remembers its search, SetPath installs a path, Load reads from it into g_data, and Data loads on
 * demand or ends the process. Lookups by type scan for the first match, lookups by index go
 * straight into a table, and the per-map values fall back to the general ones. References handed
 * out point into the loaded data, so they must not be kept across a Release, SetData or reload.
 */
#include "game/data/Configuration.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Core.h"
#include "engine/resources/Resources.h"
#include "game/data/DataDir.h"
#include "game/tools/ArrayTools.h"

namespace game {

namespace {
std::shared_ptr<const Configuration> g_data;
std::string g_path = "assets/configuration.json";
/// What FindAsset tried, in order (empty when the path was set directly).
std::vector<std::string> g_searched;
std::string g_found;  ///< what FindAsset answered
}  // namespace

bool Configuration::Load(std::string* error) {
    ConfigurationLoadResult r = LoadConfiguration(g_path);
    if (!r.Ok()) {
        if (error) {
            *error = r.error;
            // The list is added only if the file is absent and the path in use is still
            // FindAsset's answer; for a path set by hand, those folders would have nothing to do
            // with the failure.
            if (r.missing && !g_searched.empty() && g_path == g_found) {
                *error += "; searched:";
                for (size_t i = 0; i < g_searched.size(); ++i) *error += (i ? ", " : " ") + g_searched[i];
            }
        }
        return false;
    }
    // Reached only after a clean read, so a failed reload leaves the previous configuration in
    // place, and the defaults that come with an error are dropped.
    g_data = std::move(r.data);
    return true;
}

const Configuration& Configuration::Data() {
    if (!g_data) {
        std::string error;
        if (!Load(&error)) {
            // Every table of the game comes from here: there is nothing sensible to run without it.
            std::fprintf(stderr, "flatface: cannot start: %s\n", error.c_str());
            std::exit(1);
        }
    }
    return *g_data;
}

void Configuration::Release() { g_data.reset(); }
// Installing null has the same effect as Release: the next Data() reads the file.
void Configuration::SetData(std::shared_ptr<const Configuration> data) { g_data = std::move(data); }
// Changes only where the next load reads from; data already cached stays in use until Release or
// Load.
void Configuration::SetPath(std::string path) { g_path = std::move(path); }
const std::string& Configuration::Path() { return g_path; }

std::string Configuration::FindAsset(const std::string& programPath) {
    namespace fs = std::filesystem;
    const fs::path relative = fs::path("assets") / "configuration.json";
    std::vector<fs::path> candidates{relative};
    std::error_code ec;
    fs::path program = fs::weakly_canonical(fs::path(programPath), ec);
    // For /opt/game/bin/flatface this adds /opt/game/bin/assets/configuration.json and then
    // /opt/game/assets/configuration.json. A program path that resolves to no parent folder adds
    // neither.
    if (!ec && program.has_parent_path()) {
        candidates.push_back(program.parent_path() / relative);
        candidates.push_back(program.parent_path().parent_path() / relative);
    }
    // The configuration sits with the content wherever the running program keeps it (an
    // installed games/flatface started from the PATH, whose argv[0] names no folder).
    for (const std::string& folder : engine::Resources::ProgramAssetFolders()) {
        const fs::path c = fs::path(folder) / "configuration.json";
        // Paths are compared as written, so a relative and an absolute spelling of the same place
        // both stay in the list.
        if (std::find(candidates.begin(), candidates.end(), c) == candidates.end()) candidates.push_back(c);
    }
    g_searched.clear();
    for (const auto& c : candidates) {
        // Recorded in absolute form so that an error message makes sense whatever the working
        // folder is; the answer itself keeps the candidate's own spelling. The loop ends at the
        // first hit, so later candidates are not recorded.
        g_searched.push_back(fs::absolute(c, ec).lexically_normal().string());
        // The error_code overload makes an unreadable folder count as a miss instead of throwing.
        if (fs::is_regular_file(c, ec)) return g_found = c.string();
    }
    return g_found = candidates.front().string();
}

std::string Configuration::FILE_PATCH() { return DataFile("data"); }

MapInfoPreset Configuration::GetMapInfo(MapType mapType) const {
    for (const auto& m : _maps)
        if (m.Type == mapType) return m;
    return {};
}

// The pointer leads into this object's own table and is valid no longer than the configuration is.
const MapInfoPreset* Configuration::FindMap(MapType mapType) const {
    // Asked every frame by every agent: no copy of the preset.
    for (const auto& m : _maps)
        if (m.Type == mapType) return &m;
    return nullptr;
}

// An unknown map and a map value of 0 or less both give the general speed: with 6 in general, a
// map storing 7.5 chases at 7.5 and one storing 0 at 6. The three lookups below follow the same
// rule.
float Configuration::NextbotFollowSpeed(MapType map) const {
    const MapInfoPreset* m = FindMap(map);
    return m && m->NextbotFollowSpeed > 0.0f ? m->NextbotFollowSpeed : _nextbotFollowSpeed;
}

float Configuration::HumanRunSpeed(MapType map) const {
    const MapInfoPreset* m = FindMap(map);
    return m && m->HumanRunSpeed > 0.0f ? m->HumanRunSpeed : _humanRunSpeed;
}

float Configuration::HumanSearchRadius(MapType map) const {
    const MapInfoPreset* m = FindMap(map);
    return m && m->HumanSearchRadius > 0.0f ? m->HumanSearchRadius : _humanSearchRadius;
}

float Configuration::NextbotDetectionRadius(MapType map) const {
    const MapInfoPreset* m = FindMap(map);
    return m && m->NextbotDetectionRadius > 0.0f ? m->NextbotDetectionRadius : _nextbotDetectionRadius;
}

PlayerInfoPreset Configuration::GetPlayerInfo(PlayerType playerType) const {
    for (const auto& p : _players)
        if (p.Type == playerType) return p;
    return {};
}

engine::Color Configuration::GetPlayerSelectionColor(bool isOn) const {
    return isOn ? _playerSelectionColors.On : _playerSelectionColors.Off;
}

engine::Color Configuration::GetMapSelectionColor(bool isOn) const {
    return isOn ? _mapSelectionColors.On : _mapSelectionColors.Off;
}

const std::vector<PlayerSkinPreset>& Configuration::GetPlayerSkins(PlayerType playerType) const {
    return playerType == PlayerType::Human ? _playerSkins.Human : _playerSkins.Nextbot;
}

// skinId must lie between 0 and the table's size minus 1; the cast turns a negative one into a
// huge index.
const PlayerSkinPreset& Configuration::GetPlayerSkin(PlayerType playerType, int skinId) const {
    return GetPlayerSkins(playerType)[static_cast<size_t>(skinId)];
}

ResourcePath Configuration::GetDefaultPlayerSkin(PlayerType playerType) const {
    return playerType == PlayerType::Human ? _playerSkins.HumanDefaultSkin : _playerSkins.NextbotDefaultSkin;
}

const std::vector<RankPreset>& Configuration::GetRanksInfo(PlayerType playerType) const {
    return playerType == PlayerType::Human ? _humansRanks : _nextbotsRanks;
}

const StoreWeaponPreset& Configuration::GetStoreWeapon(int id) const {
    return _storeWeapons[static_cast<size_t>(id)];
}

StoreWeaponPreset Configuration::GetStoreWeapon(LootType type) const {
    for (const auto& w : _storeWeapons)
        if (w.Weapon == type) return w;
    // A miss still carries ordinary enum values, so a caller can recognise it by Weapon differing
    // from the type asked for, except when asking for Jump itself.
    StoreWeaponPreset empty;
    empty.Type = StoreWeaponType::Pistol;
    empty.Weapon = LootType::Jump;
    return empty;
}

ResourcePath Configuration::GetRandomHumanSkin() const {
    // The table must not be empty, and the pick relies on Range leaving out its upper bound: with
    // 5 skins the index runs from 0 to 4.
    return _humanSkins[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_humanSkins.size())))];
}

const ResourcePath& Configuration::GetHumanSkin(int id) const { return _humanSkins[static_cast<size_t>(id)]; }

const CarInfoPreset& Configuration::GetCarInfo(int id) const { return _cars[static_cast<size_t>(id)]; }

const QuestInfoPreset& Configuration::GetQuestInfo(int id, bool fromEndless) const {
    const auto& table = fromEndless ? _endlessQuests : _quests;
    // A negative id also gets element 0, and the chosen table must hold at least one quest for
    // that fallback to exist.
    if (id >= 0 && static_cast<size_t>(id) < table.size()) return table[static_cast<size_t>(id)];
    return table[0];
}

std::vector<GamePlayerInfoRef> Configuration::GetLeaderboardPlayers() const {
    // Shuffles work on copies because the tables are shared and read-only. Each name yields one
    // player with the colour at the same shuffled position, so there must be at least as many
    // colours as names.
    std::vector<std::string> names = _lederboardNames;
    std::vector<engine::Color> colors = _leaderboardColors;
    ArrayTools::Shuffle(names);
    ArrayTools::Shuffle(colors);
    std::vector<GamePlayerInfoRef> players;
    players.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        auto info = std::make_shared<GamePlayerInfo>();
        info->Name = names[i];
        info->Score = 0;
        info->Color = colors[i];
        players.push_back(std::move(info));
    }
    return players;
}

// Needs a configuration that can be modified, which Data() does not give; only the main nextbot
// table is renumbered, not the iOS one.
void Configuration::SetNextbotOrders() {
    for (size_t i = 0; i < _nextbots.size(); ++i) _nextbots[i].OrderInBox = static_cast<int>(i);
}

}  // namespace game
