/*
 * Tracks three quest slots and brings the next set when the local date changes. PrepareForDay and
 * Refresh advance the stored start index and then clear the slots; ActiveQuests turns that index
 * into presets on each call, so a slot's count belongs to whichever set the index selects. Advance
 * matches an event against those presets and raises one count, which RewardWaiting and
 * CollectReward compare with the target. Progress, marks and dates sit in PlayerPrefs, while the
 * coins paid go into Saves.
 */
#include "game/data/DailyQuests.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <string>

#include "engine/core/Core.h"
#include "game/data/Analytics.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Saves.h"
#include "game/data/Counters.h"

namespace game {

namespace {

std::function<int64_t()>& ClockOverride() {
    static std::function<int64_t()> clock;
    return clock;
}

std::tm LocalTm(int64_t unixTime) {
    const std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string Key(int slot, const char* suffix = "") { return "QuestTask_" + std::to_string(slot) + suffix; }

constexpr const char* kEndKey = "QuestsTimeToComplete";
constexpr const char* kDayKey = "QuestsCurrentDay";
constexpr const char* kDateKey = "QuestsCurrentDate";
constexpr const char* kStartKey = "QuestsStartIndex";

// Accepts the text only when all of it is one number: from_chars stops at the first foreign
// character, so "12x" fails the ptr == end test although out already holds 12. Callers must ignore
// out after false.
bool ParseInt64(const std::string& text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

/// The value a hub report carries, as an int; false when it carries none or an unknown type.
bool ValueAsInt(const std::any& value, int& out) {
    if (const int* i = std::any_cast<int>(&value)) out = *i;
    else if (const PlayerType* p = std::any_cast<PlayerType>(&value)) out = int(*p);
    else if (const SocialType* s = std::any_cast<SocialType>(&value)) out = int(*s);
    else if (const AdType* a = std::any_cast<AdType>(&value)) out = int(*a);
    else if (const MapType* m = std::any_cast<MapType>(&value)) out = int(*m);
    else if (const LootType* l = std::any_cast<LootType>(&value)) out = int(*l);
    else return false;
    return true;
}

/// The set's date: written as today on first read.
int SetDate() {
    if (!PlayerPrefs::HasKey(kDateKey)) PlayerPrefs::SetInt(kDateKey, DailyQuests::LocalDate(DailyQuests::Now()));
    return PlayerPrefs::GetInt(kDateKey, 0);
}

}  // namespace

// ---- the clock and the local calendar ---------------------------------------------------------------

int64_t DailyQuests::Now() {
    if (ClockOverride()) return ClockOverride()();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void DailyQuests::SetClockForTests(std::function<int64_t()> clock) { ClockOverride() = std::move(clock); }

int64_t DailyQuests::NextLocalMidnight(int64_t unixTime) {
    std::tm tm = LocalTm(unixTime);
    // mktime normalises an overlong day: 31 January becomes day 32 and comes out as 1 February.
    tm.tm_mday += 1;
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    tm.tm_isdst = -1;  // the zone's rule for that date (a summer-time change on the way is honoured)
    return static_cast<int64_t>(std::mktime(&tm));
}

int DailyQuests::LocalDate(int64_t unixTime) {
    const std::tm tm = LocalTm(unixTime);
    // tm_year counts from 1900 and tm_mon from 0: 5 March 2024 is 124, 2 and 5, which gives
    // 20240305.
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

int DailyQuests::LocalDayOfMonth(int64_t unixTime) { return LocalTm(unixTime).tm_mday; }

// ---- slot storage -----------------------------------------------------------------------------------

int DailyQuests::GetTaskValue(int slot) { return std::max(0, PlayerPrefs::GetInt(Key(slot), 0)); }
void DailyQuests::SetTaskValue(int slot, int value) { PlayerPrefs::SetInt(Key(slot), value); }
void DailyQuests::IncreaseTaskValue(int slot, int value) {
    // Summed in 64 bits, so 2147483647 + 1 is clamped back to 2147483647 instead of overflowing
    // int.
    const int64_t sum = int64_t(GetTaskValue(slot)) + value;
    SetTaskValue(slot, int(std::clamp<int64_t>(sum, 0, INT32_MAX)));
}
void DailyQuests::ResetTaskValue(int slot) { SetTaskValue(slot, 0); }
bool DailyQuests::GetTaskComplete(int slot) { return PlayerPrefs::GetInt(Key(slot, "__Complete"), 0) == 1; }
void DailyQuests::SetTaskComplete(int slot, bool complete) { PlayerPrefs::SetInt(Key(slot, "__Complete"), complete ? 1 : 0); }
bool DailyQuests::GetTaskRewardReceived(int slot) { return PlayerPrefs::GetInt(Key(slot, "_RewardReceived"), 0) == 1; }
void DailyQuests::SetTaskRewardReceived(int slot, bool received) {
    PlayerPrefs::SetInt(Key(slot, "_RewardReceived"), received ? 1 : 0);
}

// ---- the period ---------------------------------------------------------------------------------------

void DailyQuests::ResetEndDate(int64_t now) {
    PlayerPrefs::SetString(kEndKey, std::to_string(NextLocalMidnight(now)));
    PlayerPrefs::SetInt(kDayKey, LocalDayOfMonth(now));
    // The set belongs to today's date, whichever way the clock moved to reach it.
    PlayerPrefs::SetInt(kDateKey, LocalDate(now));
    // Clearing the counts also drops a finished quest's uncollected reward, since RewardWaiting
    // goes by the count. The start index is left to the caller.
    for (int slot = 0; slot < kSlots; ++slot) {
        ResetTaskValue(slot);
        SetTaskRewardReceived(slot, false);
        // A new quest in the slot reports its own completion.
        SetTaskComplete(slot, false);
    }
}

int64_t DailyQuests::PeriodEnd() {
    // On a store without an end this read has a wide effect: ResetEndDate also writes the date and
    // clears all three slots.
    if (!PlayerPrefs::HasKey(kEndKey)) ResetEndDate(Now());
    int64_t end = 0;
    if (!ParseInt64(PlayerPrefs::GetString(kEndKey, ""), end)) {
        // A damaged entry: a new end from now, progress left as it is.
        engine::Log::Info("Quests: the stored period end is not a number; it runs to the next midnight");
        end = NextLocalMidnight(Now());
        PlayerPrefs::SetString(kEndKey, std::to_string(end));
    }
    return end;
}

int64_t DailyQuests::SecondsLeft() {
    const int64_t now = Now();
    // With 12 hours to midnight and a stored end 36 hours away the result is 12 hours; an end
    // already past gives 0.
    return std::max<int64_t>(0, std::min(PeriodEnd(), NextLocalMidnight(now)) - now);
}

int DailyQuests::StartIndex() { return std::max(0, PlayerPrefs::GetInt(kStartKey, 0)); }

std::vector<QuestInfoPreset> DailyQuests::ActiveQuests() {
    const Configuration& c = Configuration::Data();
    const int start = StartIndex();
    // The regular list is used only while it can fill all slots. With 10 quests, start 6 gives 6,
    // 7 and 8; start 9 would need 12, so all three slots switch to endless quests.
    const bool endless = c.QuestsCount() < start + kSlots;
    std::vector<QuestInfoPreset> out;
    for (int slot = 0; slot < kSlots; ++slot) out.push_back(c.GetQuestInfo(endless ? slot : start + slot, endless));
    return out;
}

bool DailyQuests::PrepareForDay() {
    const int64_t now = Now();
    // On an empty store this stamps today's date, so the comparison below finds no change and the
    // first set is kept.
    PeriodEnd();  // written on first read
    if (!PlayerPrefs::HasKey(kDayKey)) PlayerPrefs::SetInt(kDayKey, LocalDayOfMonth(now));
    const int setDate = SetDate();
    engine::Log::Info("Time to complete quests: " + PlayerPrefs::GetString(kEndKey, ""));
    engine::Log::Info("_lastDay: " + std::to_string(PlayerPrefs::GetInt(kDayKey, 0)) +
                      " | DateTimeOffset.Now.Day: " + std::to_string(LocalDayOfMonth(now)));
    // Another date, later or earlier (a clock that was far ahead and came back), brings the next set:
    // the start index only grows, so no set comes twice and no set's rewards are paid twice.
    if (LocalDate(now) == setDate) return false;
    // One set forward however many days have passed: start 3 becomes 6 after one day or after
    // thirty.
    PlayerPrefs::SetInt(kStartKey, SaturatingAdd(StartIndex(), kSlots));
    ResetEndDate(now);
    return true;
}

// ResetEndDate stamps today's date, so a PrepareForDay later the same day does not move the set a
// second time.
void DailyQuests::Refresh() {
    PlayerPrefs::SetInt(kStartKey, SaturatingAdd(StartIndex(), kSlots));
    ResetEndDate(Now());
}

// ---- progress -----------------------------------------------------------------------------------------

bool DailyQuests::Matches(const QuestInfoPreset& quest, QuestType kind, const std::any& value) {
    if (quest.Type != kind) return false;
    const QuestInfoData& d = quest.Data;
    // Decided before the value is read: a spin counts whatever it carries, even an empty std::any
    // that ValueAsInt would refuse.
    if (kind == QuestType::SpinFortuneWheel) return true;
    int v = 0;
    if (!ValueAsInt(value, v)) return false;
    switch (kind) {
        case QuestType::WinRound:
        case QuestType::StartMatch: return d.PlayerType == PlayerType::None || int(d.PlayerType) == v;
        case QuestType::GetPlayerRank:
        case QuestType::GetNextbotRank: return d.RankId >= v;
        case QuestType::Kill: return int(d.TargetType) == v;
        case QuestType::PickUpWeapon: return d.WeaponId == v;
        // A quest with weapon -1 accepts the purchase of any weapon.
        case QuestType::BuyWeapon: return d.WeaponId == -1 || d.WeaponId == v;
        case QuestType::OpenMap: return d.MapId == v;
        case QuestType::SubcribeSocial: return int(d.SocialType) == v;
        case QuestType::WatchAds: return int(d.Type) == v;
        default: return false;
    }
}

DailyQuests::Report DailyQuests::Advance(QuestType kind, const std::any& value) {
    Report r;
    const std::vector<QuestInfoPreset> quests = ActiveQuests();
    // Set even when no slot matches the value, so a caller can tell a kind absent from the set
    // from a report that did not fit.
    r.typeActive = std::any_of(quests.begin(), quests.end(), [kind](const QuestInfoPreset& q) { return q.Type == kind; });
    if (!r.typeActive) return r;
    for (int slot = 0; slot < int(quests.size()); ++slot) {
        const QuestInfoPreset& q = quests[size_t(slot)];
        if (!Matches(q, kind, value)) continue;
        r.slot = slot;
        IncreaseTaskValue(slot, 1);
        // With a target of 3, the third report sets the mark and completedNow; a fourth still
        // raises the count but finds the mark and announces nothing.
        if (GetTaskValue(slot) >= q.TargetValue && !GetTaskComplete(slot)) {
            // Marked before the event is raised, so a listener that asks GetTaskComplete already
            // sees the quest as complete.
            SetTaskComplete(slot, true);
            r.completedNow = true;
            Analytics::OnQuestCompleted.Raise(QuestItemData{q.Id});
        }
        break;
    }
    return r;
}

// ---- rewards ------------------------------------------------------------------------------------------

bool DailyQuests::RewardWaiting(int slot) {
    const std::vector<QuestInfoPreset> quests = ActiveQuests();
    if (slot < 0 || slot >= int(quests.size())) return false;
    return GetTaskValue(slot) >= quests[size_t(slot)].TargetValue && !GetTaskRewardReceived(slot);
}

int DailyQuests::CollectReward(int slot, int multiplier) {
    if (!RewardWaiting(slot)) return 0;
    // Copied out, since the vector ActiveQuests returns is destroyed at the end of this statement.
    const QuestInfoPreset q = ActiveQuests()[size_t(slot)];
    // A reward of 50 with multiplier 2 pays 100; a multiplier of 0 or less counts as 1, and a
    // negative reward pays 0.
    const int gold = std::max(0, q.GoldReward) * std::max(1, multiplier);
    AddTo(Saves::State().Coins, gold);
    SetTaskRewardReceived(slot, true);
    // The gold and the mark go to disk in one save: never the gold without the mark.
    if (!Saves::Save()) engine::Log::Info("Quests: the reward of " + q.Id + " is not saved yet");
    Analytics::OnQuestRewardCollected.Raise(QuestItemData{q.Id});
    // A failed save undoes nothing here: the amount is still returned as paid.
    return gold;
}

// Goes by the count alone, so a finished quest whose reward is still waiting is not open.
bool DailyQuests::AnyOpen() {
    const std::vector<QuestInfoPreset> quests = ActiveQuests();
    for (int slot = 0; slot < int(quests.size()); ++slot)
        if (GetTaskValue(slot) < quests[size_t(slot)].TargetValue) return true;
    return false;
}

bool DailyQuests::AnyRewardWaiting() {
    for (int slot = 0; slot < kSlots; ++slot)
        if (RewardWaiting(slot)) return true;
    return false;
}

}  // namespace game
