/*
 * Turns rank presets into changes of the save. PayReachedRanks works out which ranks of a side are
 * unpaid and hands their indices to the caller's function; Pay applies one rank's reward by its
 * type. Pay itself neither checks nor moves the paid-up mark and does not call Saves::Save, so
 * paying a ladder belongs in PayReachedRanks, which does both after the last rank.
 */
#include "game/ui/menu/RankReward.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/Core.h"
#include "game/data/Actions.h"
#include "game/data/Analytics.h"
#include "game/data/RankLadder.h"
#include "game/data/Saves.h"
#include "game/ui/Interface.h"
#include "game/ui/menu/MapItem.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/MoneyHolder.h"
#include "game/ui/menu/StoreWindow.h"
#include "game/data/Counters.h"

namespace game {

using namespace engine;

MapType RankReward::RewardMap(int rewardId) {
    switch (rewardId) {
        case 0: return MapType::BigCity;
        case 1: return MapType::Lloydminster;
        case 2: return MapType::Backrooms;
        default: return MapType::None;
    }
}

// Blanks around the number and one leading plus are skipped, then the whole rest must be digits,
// with a minus allowed. " +250 " gives 250, while "1,000" stops at the comma and fails. On failure
// `amount` is left untouched.
bool RankReward::GoldAmount(const RankPreset& rank, int* amount) {
    const std::string& s = rank.RewardDescription;
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    int value = 0;
    const char* first = s.data() + b;
    const char* last = s.data() + e;
    // std::from_chars accepts a minus but no plus, so the plus is stepped over here.
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    // Refuses an empty text or a lone "+", a number too large for int, and leftover characters
    // after the number.
    if (first == last || ec != std::errc() || end != last) return false;
    *amount = value;
    return true;
}

void RankReward::Pay(const RankPreset& rank, PlayerType side) {
    Log::Info("Reward: " + EnumName(rank.RewardType) + " | " + rank.RewardTitle);
    Saves::EnsureLoaded();
    switch (rank.RewardType) {
        case RankRewardType::None: break;
        case RankRewardType::Gold: {
            int amount = 0;
            if (!GoldAmount(rank, &amount)) {
                Log::Error("Rank reward '" + rank.RankName + "': gold amount '" + rank.RewardDescription +
                           "' is not a whole number; nothing paid");
                break;
            }
            AddTo(Saves::State().Coins, amount);
            if (Interface* ui = Interface::Instance())
                if (MenuWindow* menu = ui->Windows().Menu.Get())
                    if (MoneyHolder* gold = menu->Money()) gold->Redraw();
            break;
        }
        case RankRewardType::Map: {
            const MapType map = RewardMap(rank.RewardId);
            // A menu with an item for this map opens the map through that item, so the screen
            // follows; without one, MarkOpened is used instead.
            bool drawn = false;
            if (map != MapType::None) {
                if (Interface* ui = Interface::Instance())
                    if (MenuWindow* menu = ui->Windows().Menu.Get())
                        for (const auto& ref : menu->MapItems())
                            if (MapItem* item = ref.Get(); item && item->Map() == map) {
                                item->SetOpened(true);
                                drawn = true;
                            }
                if (!drawn) MapItem::MarkOpened(map);
            }
            Actions::Quests::Raise(QuestType::OpenMap, int(map));
            StoreWindow::BuyPlayerSkin(side, rank.RewardId);
            break;
        }
        case RankRewardType::Skin: StoreWindow::BuyPlayerSkin(side, rank.RewardId); break;
        case RankRewardType::Weapon:
            // A second ladder reaching the same weapon adds no second record of it.
            if (rank.RewardId == 0 && !StoreWindow::IsWeaponBought(LootType::Weapon_15)) {
                StoreWeaponDataPreset owned;
                owned.Type = LootType::Weapon_15;
                owned.Skins = {StoreWeaponSkinType::Skin_0};
                Saves::State().Data.Store.BoughtWeapons.push_back(owned);
            }
            break;
    }
}

int RankReward::PayReachedRanks(PlayerType side, const std::function<void(int index)>& payRank) {
    Saves::EnsureLoaded();
    // The mark is read through this pointer now and written through it after the payRank calls, so
    // payRank must not do anything that makes the pointer invalid.
    const RankLadder::Fields fields = RankLadder::SavedFields(side);
    const int end = RankLadder::ReachedIndex(RankLadder::Ranks(side), *fields.counter);
    const int last = *fields.lastReward;
    bool paid = false;
    // Index 0 is not paid, because the loop starts at 1 even when the mark is -1. With a mark of 2
    // and a reached index of 5 it pays 3, 4 and 5, reports 4, 5 and 6, sets the mark to 5 and
    // returns 2.
    for (int i = std::max(last, 0) + 1; i <= end; ++i) {
        payRank(i);
        Analytics::OnRankProgress.Raise(side, i + 1);
        paid = true;
    }
    // The mark never goes down: a shorter ladder must not pay its ranks a second time later.
    *fields.lastReward = std::max(last, end);
    if (!paid) return -1;
    // A safe point: the rewards and the mark are written as one save. A crash before
    // it completes leaves the previous save, whose mark pays them again next time.
    Saves::Save();
    return last;
}

}  // namespace game
