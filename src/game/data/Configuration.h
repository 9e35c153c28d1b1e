#pragma once
/// The read-only configuration asset: every designer-tuned table of the game
/// (maps, sides, nextbot kinds and skins, rank ladders, store weapons, quests,
/// the sandbox catalogue, mission waves, speeds and timings), its lookups and
/// the reward formulas. Loaded once from assets/configuration.json.
///
/// Pictures, materials, sounds and animations are resource paths (empty: none).
/// Records are plain values, copied when returned.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/data/Enums.h"
#include "game/data/GamePlayerInfo.h"

namespace game {

/// A resource path ("Textures/Maps/Map_BigCity"); empty means none.
using ResourcePath = std::string;

struct SelectionColorPreset {
    engine::Color On;
    engine::Color Off;
};

struct MapInfoPreset {
    std::string Name;
    MapType Type = MapType::None;
    /// Loading-screen background.
    ResourcePath Preview;
    /// Menu tile picture.
    ResourcePath Thumbnail;
    /// This map's balance where it differs from the configuration's values of the same
    /// names (0: the configuration's): sight distances, metres; the nextbots' chase and the
    /// computer humans' run, metres per second.
    float HumanSearchRadius = 0.0f;
    float NextbotDetectionRadius = 0.0f;
    float NextbotFollowSpeed = 0.0f;
    float HumanRunSpeed = 0.0f;
};

struct PlayerInfoPreset {
    std::string Name;
    PlayerType Type = PlayerType::None;
    ResourcePath Icon;
};

struct NextbotInfoPreset {
    /// Shown on the sandbox tile with the word "Toilet" removed.
    std::string Name;
    ResourcePath Preview;
    /// Animation names under "Animators/Nextbots/" (used when IsGIF).
    std::string PreviewGif;
    std::string IngameGif;
    ResourcePath Sound;
    /// Gold price of the skin in the store.
    int Price = 0;
    /// Identity in the saved bought-skins list and in resource names; equals the
    /// kind's index in `Nextbots`.
    int StoreId = 0;
    /// The sandbox tile is locked behind a rewarded video until unlocked.
    bool TopSkin = false;
    /// Not sold in the store.
    bool OnlySandbox = false;
    bool IsGIF = false;
    bool HideOnIOS = false;
    /// Sort key of the sandbox catalogue.
    int OrderInBox = 0;
    bool MarkAsNew = false;
};

struct MissionNextbotInfo {
    NextbotInfoPreset NextBotsVariant;
    float Health = 100.0f;
    bool RewriteHealth = false;
    float SizeMultiplier = 1.0f;
    bool RewriteSize = false;
    bool RewriteSpeed = false;
    float Speed = 0.0f;
    bool RewriteMusic = false;
};

struct MissionWave {
    std::vector<MissionNextbotInfo> NextBotsVariants;
    /// A counted wave spawns each variant once, in order, instead of `Count` random picks.
    bool TakeEnemiesFromList = false;
    /// Nextbots of a counted wave, or the population a timed wave keeps up.
    int Count = 0;
    bool Timer = false;
    /// Seconds a timed wave lasts.
    int Time = 0;
    bool RewriteBotsHealth = false;
    float HealthValue = 100.0f;
    ResourcePath WaveIcon;
    /// Scale of the wave's icon on the wave bar.
    float Size = 1.0f;
};

struct MissionSettings {
    game::MapType MapType = game::MapType::None;
    game::PlayerType PlayerType = game::PlayerType::None;
    std::vector<MissionWave> Waves;
    bool ShowHp = false;
};

struct AlliesInfoPreset {
    std::string Name;
    ResourcePath Preview;
    int StoreId = 0;
    bool AdOnly = false;
    int AdCount = 0;
    int Order = 0;
    bool MarkAsNew = false;
};

struct CarInfoPreset {
    std::string Name;
    ResourcePath Preview;
    bool MarkAsNew = false;
};

struct RankPreset {
    std::string RewardTitle;
    /// For a gold reward, the amount as decimal text (what is paid).
    std::string RewardDescription;
    /// Empty for an intermediate step that is not a named rank.
    std::string RankName;
    ResourcePath RankIcon;
    /// Ladder value needed to reach the rank; ascending along the ladder.
    int TargetScore = 0;
    ResourcePath RewardIcon;
    RankRewardType RewardType = RankRewardType::None;
    /// Map reward: 0 BigCity, 1 Lloydminster, 2 Backrooms. Skin reward: the skin index.
    /// Weapon reward: 0 gives Weapon_15.
    int RewardId = 0;
};

struct RectPreset {
    engine::Vector2 Position{0.0f, 0.0f};
    engine::Vector2 Scale{0.0f, 0.0f};
};

/// A weapon skin asset: entry i dresses renderer i of the weapon.
struct WeaponSkin {
    struct SkinMaterialsPreset {
        std::vector<ResourcePath> Materials;
    };
    std::string Name;
    std::vector<SkinMaterialsPreset> _renderer;
    const std::vector<SkinMaterialsPreset>& GetRenderer() const { return _renderer; }
};

struct StoreWeaponPreset {
    std::string Title;
    StoreWeaponType Type = StoreWeaponType::Pistol;
    LootType Weapon = LootType::Jump;
    int Price = 0;
    /// Above 0: obtained by watching that many rewarded videos instead of gold.
    int AdsCount = 0;
    ResourcePath Icon;
    RectPreset IconRect;
    std::vector<WeaponSkin> Skins;
};

struct PlayerSkinPreset {
    ResourcePath Preview;
    std::string PreviewGif;
    std::string IngameGif;
    bool IsGIF = false;
};

struct PlayerSkins {
    ResourcePath HumanDefaultSkin;
    ResourcePath NextbotDefaultSkin;
    std::vector<PlayerSkinPreset> Human;
    std::vector<PlayerSkinPreset> Nextbot;
};

/// The condition of a quest (the quest-condition assets `QuestInfo_*`); only the
/// field of the quest's kind is meaningful.
struct QuestInfoData {
    /// `QuestInfo_WinRound`, `QuestInfo_StartMatch` (None = any side).
    game::PlayerType PlayerType = game::PlayerType::None;
    /// `QuestInfo_GetPlayerRank`, `QuestInfo_GetNextbotRank`.
    int RankId = 0;
    /// `QuestInfo_Kill`: the victim's side.
    game::PlayerType TargetType = game::PlayerType::None;
    /// `QuestInfo_PickUpWeapon`, `QuestInfo_BuyWeapon` (a `LootType` value; -1 = any weapon).
    int WeaponId = -1;
    /// `QuestInfo_OpenMap` (a `MapType` value).
    int MapId = 0;
    /// `QuestInfo_SubscribeSocial`.
    game::SocialType SocialType = game::SocialType::Diskord;
    /// `QuestInfo_WatchAds`.
    AdType Type = AdType::None;
};

struct QuestInfoPreset {
    /// "<x>" in it is replaced by the target value.
    std::string Title;
    QuestType Type = QuestType::None;
    QuestInfoData Data;
    int TargetValue = 0;
    int GoldReward = 0;
    /// Identity reported with the quest analytics events.
    std::string Id;
};

struct ConstructObjectPreset {
    std::string Name;
    ConstructType Type = ConstructType::None;
    ResourcePath Preview;
    int Order = 0;
    bool AdOnly = false;
    bool MarkAsNew = false;
};

class ConfigurationReader;

class Configuration {
public:
    /// Reward formulas.
    struct Formulas {
        /// Gold paid for a won round.
        static int GetWinReward() { return 150; }
        /// Gold paid for a lost round.
        static int GetLoseReward() { return 30; }
        /// Rank experience for each kill made by the local player.
        static int GetKillExperience() { return 2; }
    };

    /// The loaded asset, loaded on first use from `Path()`. A missing or broken
    /// file is fatal: the error is logged and printed and the program exits with 1
    /// (start-up calls `Load` first, so that happens before any window opens).
    static const Configuration& Data();
    /// Loads (or reloads) the asset from `Path()`; false with `error` set when it is broken.
    static bool Load(std::string* error = nullptr);
    /// Forgets the cached asset; the next `Data()` loads it again.
    static void Release();
    /// Installs an already loaded asset (tests, tools).
    static void SetData(std::shared_ptr<const Configuration> data);
    /// Where the asset is read from; default "assets/configuration.json".
    static void SetPath(std::string path);
    static const std::string& Path();
    /// Where the asset is for a program started as `programPath`: the first of
    /// "assets/configuration.json" (working folder), "<program folder>/assets/...",
    /// "<program folder>/../assets/..." and "configuration.json" in each of
    /// `engine::Resources::ProgramAssetFolders()` (the running executable's, e.g.
    /// share/games/flatface/assets beside an installed games/flatface) that exists, else the
    /// first. Remembers the paths it tried: a missing configuration names them all.
    static std::string FindAsset(const std::string& programPath);
    /// The saved-data file: the persistent data folder + "/data".
    static std::string FILE_PATCH();

    float JumpTime() const { return _jumpTime; }
    int WeaponBulletsCount() const { return _weaponBulletsCount; }
    float PlayerNonDamageTime() const { return _playerNonDamageTime; }
    engine::Color LeaderboardPlayerColor() const { return _leaderboardPlayerColor; }
    const std::vector<NextbotInfoPreset>& Nextbots() const { return _nextbots; }
    const std::vector<NextbotInfoPreset>& IOSNextbots() const { return _IOSNextbots; }
    const std::vector<NextbotInfoPreset>& SkibidiToilets() const { return _skibidiToilets; }
    float NextbotDefaultSpeed() const { return _nextbotDefaultSpeed; }
    float NextbotFollowSpeed() const { return _nextbotFollowSpeed; }
    /// The chase on `map`: its own value, else NextbotFollowSpeed().
    float NextbotFollowSpeed(MapType map) const;
    float HumanDefaultSpeed() const { return _humanDefaultSpeed; }
    float HumanRunSpeed() const { return _humanRunSpeed; }
    /// The computer humans' run on `map`: its own value, else HumanRunSpeed().
    float HumanRunSpeed(MapType map) const;
    float BulletDamageSize() const { return _bulletDamageSize; }
    /// How near a nextbot must be for a computer human to see it (to flee and shoot), and a
    /// body for a nextbot to see it (to chase), metres, on `map` (its own value, else the
    /// configuration's). Both stay below the 13 m at which a flight calms and a chase ends.
    float HumanSearchRadius(MapType map) const;
    float NextbotDetectionRadius(MapType map) const;
    /// Above this a sight distance is refused: the 13 m at which a chase is given up.
    static constexpr float MaxSightRadius = 13.0f;
    float NextbotRespawnTime() const { return _nextbotRespawnTime; }
    int RoundTime() const { return _roundTime; }
    const std::vector<AlliesInfoPreset>& Allies() const { return _allies; }
    const std::vector<ConstructObjectPreset>& ConstructObjects() const { return _constructObjects; }
    const std::vector<MissionSettings>& MissionsSettings() const { return _missionsSettings; }
    const std::vector<MapInfoPreset>& Maps() const { return _maps; }
    const std::vector<PlayerInfoPreset>& Players() const { return _players; }
    const std::vector<CarInfoPreset>& Cars() const { return _cars; }
    const std::vector<ResourcePath>& HumanSkins() const { return _humanSkins; }
    const std::vector<std::string>& LederboardNames() const { return _lederboardNames; }

    /// First map whose Type matches; the all-empty record when none.
    MapInfoPreset GetMapInfo(MapType mapType) const;
    /// First side whose Type matches; the all-empty record when none.
    PlayerInfoPreset GetPlayerInfo(PlayerType playerType) const;
    engine::Color GetPlayerSelectionColor(bool isOn) const;
    engine::Color GetMapSelectionColor(bool isOn) const;
    /// Human skins for Human, nextbot skins for every other side.
    const std::vector<PlayerSkinPreset>& GetPlayerSkins(PlayerType playerType) const;
    /// Element `skinId` (not checked: callers pass indices from the same table).
    const PlayerSkinPreset& GetPlayerSkin(PlayerType playerType, int skinId) const;
    ResourcePath GetDefaultPlayerSkin(PlayerType playerType) const;
    /// Human ladder for Human, nextbot ladder for every other side.
    const std::vector<RankPreset>& GetRanksInfo(PlayerType playerType) const;
    const std::vector<StoreWeaponPreset>& GetStoreWeapons() const { return _storeWeapons; }
    /// Element `id` (not checked).
    const StoreWeaponPreset& GetStoreWeapon(int id) const;
    /// First store weapon with that identity; the all-empty record when none.
    StoreWeaponPreset GetStoreWeapon(LootType type) const;
    /// A uniformly random body material for an AI human.
    ResourcePath GetRandomHumanSkin() const;
    /// Element `id` (not checked).
    const ResourcePath& GetHumanSkin(int id) const;
    /// Element `id` (not checked).
    const CarInfoPreset& GetCarInfo(int id) const;
    /// Element `id` of the daily (or endless) table, element 0 when `id` is past its end.
    const QuestInfoPreset& GetQuestInfo(int id, bool fromEndless) const;
    int QuestsCount() const { return static_cast<int>(_quests.size()); }
    /// A fresh set of invented players: names and colours shuffled independently, scores 0.
    std::vector<GamePlayerInfoRef> GetLeaderboardPlayers() const;
    /// Authoring aid: each nextbot's OrderInBox becomes its index.
    void SetNextbotOrders();

    const ResourcePath& GetEmptyWeaponIcon() const { return EmptyWeaponIcon; }
    const RectPreset& GetEmptyWeaponRect() const { return EmptyWeaponRect; }

private:
    friend class ConfigurationReader;
    /// The map's preset, or null.
    const MapInfoPreset* FindMap(MapType mapType) const;

    float _jumpTime = 0.0f;
    int _weaponBulletsCount = 0;
    std::vector<MapInfoPreset> _maps;
    SelectionColorPreset _mapSelectionColors;
    std::vector<PlayerInfoPreset> _players;
    SelectionColorPreset _playerSelectionColors;
    float _playerNonDamageTime = 0.0f;
    std::vector<std::string> _lederboardNames;
    std::vector<engine::Color> _leaderboardColors;
    engine::Color _leaderboardPlayerColor;
    std::vector<NextbotInfoPreset> _nextbots;
    std::vector<NextbotInfoPreset> _IOSNextbots;
    std::vector<NextbotInfoPreset> _skibidiToilets;
    float _nextbotDefaultSpeed = 0.0f;
    float _nextbotFollowSpeed = 0.0f;
    float _humanDefaultSpeed = 0.0f;
    float _humanRunSpeed = 0.0f;
    std::vector<ResourcePath> _humanSkins;
    float _bulletDamageSize = 0.0f;
    /// 8 and 10 unless the asset stores other values.
    float _humanSearchRadius = 8.0f;
    float _nextbotDetectionRadius = 10.0f;
    /// 5 unless the asset stores another value.
    float _nextbotRespawnTime = 5.0f;
    int _roundTime = 0;
    std::vector<RankPreset> _humansRanks;
    std::vector<RankPreset> _nextbotsRanks;
    ResourcePath EmptyWeaponIcon;
    RectPreset EmptyWeaponRect;
    std::vector<StoreWeaponPreset> _storeWeapons;
    PlayerSkins _playerSkins;
    std::vector<CarInfoPreset> _cars;
    std::vector<QuestInfoPreset> _quests;
    std::vector<QuestInfoPreset> _endlessQuests;
    std::vector<AlliesInfoPreset> _allies;
    std::vector<ConstructObjectPreset> _constructObjects;
    std::vector<MissionSettings> _missionsSettings;
};

/// Outcome of reading a configuration file.
struct ConfigurationLoadResult {
    /// The configuration read; on failure the defaults (empty tables, zero amounts),
    /// never a half-read file.
    std::shared_ptr<const Configuration> data;
    /// One line naming the file and the field, e.g.
    /// "configuration.json: Nextbots[3].Price: expected an integer".
    std::string error;
    /// The file was not there (as opposed to unreadable or damaged).
    bool missing = false;
    bool Ok() const { return error.empty(); }
};

/// Reads and validates a configuration file (size capped before parsing).
ConfigurationLoadResult LoadConfiguration(const std::string& path);
/// The same from text already in memory; `sourceName` starts error messages.
ConfigurationLoadResult LoadConfigurationText(const std::string& text, const std::string& sourceName);

}  // namespace game
