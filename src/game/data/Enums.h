#pragma once
/// The game-wide enumerations. Their values are stored in saved data and
/// compared everywhere, so they are fixed. Enumerations that belong to later
/// classes (the pickup, the quests window, the match controller, the window
/// registry) live here too; those classes bring them in with a nested alias,
/// e.g. `class Loot { public: using Type = LootType; };`.
///
/// Names matter: resource paths and preference keys are built from them
/// ("Maps/Map_{0}", "Map_{0}_Opened"). `EnumName` gives the name of a value,
/// `EnumParse` the value of a name.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Map identity; a map's resource is "Maps/Map_" + name.
enum class MapType : int {
    None = 0, Labyrinth = 1, BigCity = 2, DeDust2 = 3, Lloydminster = 4, Backrooms = 5,
    Deathmatch = 6, Sandbox = 7, SandboxLonegrass = 8, Construct = 9, Hotel = 10,
    Lloydminster_Mission = 11, BigCity_Mission = 12,
};

/// Side. Lookups that distinguish sides treat `Human` as human and every other value as nextbot.
enum class PlayerType : int { None = 0, Human = 1, Nextbot = 2, SuperTitan = 3 };

/// Store tab.
enum class StoreWeaponType : int { Pistol = 0, Rifle = 1, Sniper = 2, Launcher = 3, SMG = 4, Shotgun = 5, None = 6 };

/// Weapon skin slot.
enum class StoreWeaponSkinType : int {
    None = 0, Skin_0 = 1, Skin_1 = 2, Skin_2 = 3, Skin_3 = 4, Skin_4 = 5,
    Skin_5 = 6, Skin_6 = 7, Skin_7 = 8, Skin_8 = 9, Skin_9 = 10,
};

enum class RankRewardType : int { None = 0, Gold = 1, Map = 2, Skin = 3, Weapon = 4 };

/// Building piece of the sandbox.
enum class ConstructType : int {
    None = 0, Bridge = 1, Container = 2, Crate = 3, DefaultFence = 4, Pillar = 5, Ramp = 6,
    Roadblock = 7, Tent = 8, Tower = 9, Wall = 10, Hangar = 11, MilitaryFence = 12, House = 13,
    Toilet = 14, WoodTower = 15,
};

/// Pickup kind and the identity of every weapon (`Loot::Type`). `None` (20) sits between
/// `Weapon_19` and `Weapon_20` and is the saved value for "no selected weapon".
enum class LootType : int {
    Jump = 0, Weapon_1 = 1, Weapon_2 = 2, Weapon_3 = 3, Weapon_4 = 4, Weapon_5 = 5, Weapon_6 = 6,
    Weapon_7 = 7, Weapon_8 = 8, Weapon_9 = 9, Weapon_10 = 10, Weapon_11 = 11, Weapon_12 = 12,
    Weapon_13 = 13, Weapon_14 = 14, Weapon_15 = 15, Weapon_16 = 16, Weapon_17 = 17,
    Weapon_18 = 18, Weapon_19 = 19, None = 20, Weapon_20 = 21, Weapon_ControlledRocket = 22,
    InfinitySpeed = 23, Wings = 24,
};

/// Quest kind (`QuestsWindow::QuestType`).
enum class QuestType : int {
    None = 0, WinRound = 1, StartMatch = 2, GetPlayerRank = 3, Kill = 4, GetNextbotRank = 5,
    SpinFortuneWheel = 6, PickUpWeapon = 7, BuyWeapon = 8, OpenMap = 9, SubcribeSocial = 10,
    WatchAds = 11,
};

/// Game type of a map (`Level::GameType`).
enum class GameType : int { Normal = 0, Deathmatch = 1, Sandbox = 2 };

/// What the game is doing (`Interface::StatusOfGame`).
enum class StatusOfGame : int { Menu = 0, Game = 1, RoundEnd = 2 };

/// Social network of a subscribe quest (`QuestInfo_SubscribeSocial::Social`).
enum class SocialType : int { Diskord = 0, YouTube = 1, Instagram = 2 };

/// Advertisement kind of a watch-ads quest (`QuestInfo_WatchAds::AdType`).
enum class AdType : int { None = 0, RewardedVideo = 1, Interstitial = 2 };

/// Name tables: the value of an enumerator is its index.
template <typename E>
struct EnumNames;

#define FLATFACE_ENUM_NAMES(E, ...)                                                 \
    template <>                                                                     \
    struct EnumNames<E> {                                                           \
        static constexpr std::string_view names[] = {__VA_ARGS__};                  \
        static constexpr int count = int(sizeof(names) / sizeof(names[0]));         \
    };

FLATFACE_ENUM_NAMES(MapType, "None", "Labyrinth", "BigCity", "DeDust2", "Lloydminster", "Backrooms",
                    "Deathmatch", "Sandbox", "SandboxLonegrass", "Construct", "Hotel",
                    "Lloydminster_Mission", "BigCity_Mission")
FLATFACE_ENUM_NAMES(PlayerType, "None", "Human", "Nextbot", "SuperTitan")
FLATFACE_ENUM_NAMES(StoreWeaponType, "Pistol", "Rifle", "Sniper", "Launcher", "SMG", "Shotgun", "None")
FLATFACE_ENUM_NAMES(StoreWeaponSkinType, "None", "Skin_0", "Skin_1", "Skin_2", "Skin_3", "Skin_4",
                    "Skin_5", "Skin_6", "Skin_7", "Skin_8", "Skin_9")
FLATFACE_ENUM_NAMES(RankRewardType, "None", "Gold", "Map", "Skin", "Weapon")
FLATFACE_ENUM_NAMES(ConstructType, "None", "Bridge", "Container", "Crate", "DefaultFence", "Pillar",
                    "Ramp", "Roadblock", "Tent", "Tower", "Wall", "Hangar", "MilitaryFence", "House",
                    "Toilet", "WoodTower")
FLATFACE_ENUM_NAMES(LootType, "Jump", "Weapon_1", "Weapon_2", "Weapon_3", "Weapon_4", "Weapon_5",
                    "Weapon_6", "Weapon_7", "Weapon_8", "Weapon_9", "Weapon_10", "Weapon_11",
                    "Weapon_12", "Weapon_13", "Weapon_14", "Weapon_15", "Weapon_16", "Weapon_17",
                    "Weapon_18", "Weapon_19", "None", "Weapon_20", "Weapon_ControlledRocket",
                    "InfinitySpeed", "Wings")
FLATFACE_ENUM_NAMES(QuestType, "None", "WinRound", "StartMatch", "GetPlayerRank", "Kill",
                    "GetNextbotRank", "SpinFortuneWheel", "PickUpWeapon", "BuyWeapon", "OpenMap",
                    "SubcribeSocial", "WatchAds")
FLATFACE_ENUM_NAMES(GameType, "Normal", "Deathmatch", "Sandbox")
FLATFACE_ENUM_NAMES(StatusOfGame, "Menu", "Game", "RoundEnd")
FLATFACE_ENUM_NAMES(SocialType, "Diskord", "YouTube", "Instagram")
FLATFACE_ENUM_NAMES(AdType, "None", "RewardedVideo", "Interstitial")
#undef FLATFACE_ENUM_NAMES

/// Number of enumerators of E (values run 0 .. count-1).
template <typename E>
constexpr int EnumCount() { return EnumNames<E>::count; }

/// True when `value` is one of E's enumerators.
template <typename E>
constexpr bool EnumValid(int value) { return value >= 0 && value < EnumNames<E>::count; }

/// The enumerator's name; an out-of-range value gives its decimal digits (as a
/// formatter would print an unnamed value).
template <typename E>
std::string EnumName(E value) {
    const int v = static_cast<int>(value);
    if (EnumValid<E>(v)) return std::string(EnumNames<E>::names[v]);
    return std::to_string(v);
}

/// The enumerator of that exact (case-sensitive) name, or nothing.
template <typename E>
std::optional<E> EnumParse(std::string_view name) {
    for (int i = 0; i < EnumNames<E>::count; ++i)
        if (EnumNames<E>::names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

/// A map is a mission map when its name, lower-cased, ends with "mission".
bool IsMissionMap(MapType map);

}  // namespace game
