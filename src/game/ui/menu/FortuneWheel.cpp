/*
 * Holds the rules of a wheel spin: where it stops, how the highlight slows down and what the
 * player receives. A count from DrawSteps passes through AdjustSteps, and the result feeds
 * SectorOf for the stop and StepWait for the pauses. Prizes depend on the save data at the moment
 * of asking: PrizeOf looks without changing anything, while PayPrize applies the same answer and
 * saves. Prizes, captions and pictures each switch on the sector number, so those switches must
 * stay in step.
 */
#include "game/ui/menu/FortuneWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "game/data/Configuration.h"
#include "game/data/Saves.h"
#include "game/ui/menu/StoreWindow.h"
#include "game/data/Counters.h"

namespace game {

namespace {

std::function<int()>& DrawOverride() {
    static std::function<int()> draw;
    return draw;
}

constexpr LootType kFirstWeapon = LootType::Weapon_11;
constexpr LootType kSecondWeapon = LootType::Weapon_16;
constexpr int kFirstNextbotSkin = 11;
constexpr int kFirstHumanSkin = 3;
constexpr int kLadderPoints = 50;
constexpr int kGold = 200;

bool Owns(const std::vector<int>& owned, int id) { return std::find(owned.begin(), owned.end(), id) != owned.end(); }

/// The lowest unowned skin id from `from` below the side's number of skin presets; -1 when none.
int FreeSkin(PlayerType side, int from) {
    // Ids are indexes into the preset list, so its size is the upper bound. With 14 presets, a
    // start of 11 and id 11 owned, the search gives 12; a start at or past the size skips the
    // loop.
    const int presets = int(Configuration::Data().GetPlayerSkins(side).size());
    const auto& owned = side == PlayerType::Human ? Saves::State().Data.Store.BoughtHumanSkins.Skins
                                                  : Saves::State().Data.Store.BoughtNextbotSkins.Skins;
    for (int id = from; id < presets; ++id)
        if (!Owns(owned, id)) return id;
    return -1;
}

std::string WeaponTitle(LootType weapon) {
    std::string title = Configuration::Data().GetStoreWeapon(weapon).Title;
    if (title.empty()) title = EnumName(weapon);
    // toupper is undefined for a negative char, hence the step through unsigned char.
    for (char& c : title) c = char(std::toupper(static_cast<unsigned char>(c)));
    return title;
}

}  // namespace

int FortuneWheel::DrawSteps() {
    if (DrawOverride()) return DrawOverride()();
    // The upper bound is exclusive, so the + 1 keeps 79 in the draw.
    return engine::Random::Range(kMinSteps, kMaxSteps + 1);
}

void FortuneWheel::SetDrawForTests(std::function<int()> draw) { DrawOverride() = std::move(draw); }

// With eight sectors, draws of 63, 71 and 79 leave remainder 7 and become 64, 72 and 80, so the
// result can pass kMaxSteps by one. Sector 0 takes these over and collects 5 of the 20 possible
// draws, against 3 each for sectors 4 to 6 and 2 each for 1 to 3.
int FortuneWheel::AdjustSteps(int steps, int count) {
    if (count > 0 && steps % count == kNeverSector) return steps + 1;
    return steps;
}

int FortuneWheel::SectorOf(int steps, int count) { return count > 0 ? steps % count : 0; }

float FortuneWheel::SpeedCurve(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1.0f - t * t * t;
}

// Step 32 of 64 gives t = 0.5, SpeedCurve gives 0.875 and the wait is 0.125 x 0.3 = 0.0375. With
// no steps t is 1, which avoids a division by zero.
float FortuneWheel::StepWait(int step, int steps, const std::function<float(float)>& curve) {
    const float t = steps > 0 ? float(step) / float(steps) : 1.0f;
    return (1.0f - std::clamp(curve(t), 0.0f, 1.0f)) * kLongestStep;
}

float FortuneWheel::SectorAngle(int sector, int count) { return 360.0f * float(sector) / float(std::max(1, count)); }

// Adding half a span puts the borders midway between the centres. With eight sectors of 45
// degrees, 350 becomes 372.5, wraps to 12.5 and falls in sector 0; -30 becomes -7.5, wraps to
// 352.5 and falls in sector 7.
int FortuneWheel::SectorAtAngle(float degrees, int count) {
    count = std::max(1, count);
    const float span = 360.0f / float(count);
    float a = std::fmod(degrees + span * 0.5f, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle can round to exactly 360 after the wrap, which would give the index
    // `count`; the min keeps it in range.
    return std::min(count - 1, int(a / span));
}

FortuneWheel::Prize FortuneWheel::PrizeOf(int sector) {
    switch (sector) {
        case 0:
            if (!StoreWindow::IsWeaponBought(kFirstWeapon)) return {PrizeKind::Weapon, int(kFirstWeapon)};
            return {};
        case 1: return {PrizeKind::HumanPoints, kLadderPoints};
        case 2:
            if (!StoreWindow::IsWeaponBought(kSecondWeapon)) return {PrizeKind::Weapon, int(kSecondWeapon)};
            return {};
        case 3:
            if (const int id = FreeSkin(PlayerType::Nextbot, kFirstNextbotSkin); id >= 0) return {PrizeKind::NextbotSkin, id};
            return {};
        case 4:
            if (const int id = FreeSkin(PlayerType::Human, kFirstHumanSkin); id >= 0) return {PrizeKind::HumanSkin, id};
            return {};
        case 5: return {PrizeKind::NextbotPoints, kLadderPoints};
        case 6: return {PrizeKind::Gold, kGold};
        default: return {};
    }
}

// The price is not taken here: the caller must have subtracted it from the save state first, or
// the single save below would not cover both.
FortuneWheel::Prize FortuneWheel::PayPrize(int sector) {
    // The prize is fixed before the state changes: asked again after the payment, PrizeOf would
    // name the next free skin, or Nothing for the weapon just added.
    const Prize p = PrizeOf(sector);
    switch (p.kind) {
        case PrizeKind::Weapon:
            Saves::State().Data.Store.BoughtWeapons.push_back({LootType(p.value), {StoreWeaponSkinType::Skin_0}});
            break;
        case PrizeKind::NextbotSkin: StoreWindow::BuyPlayerSkin(PlayerType::Nextbot, p.value); break;
        case PrizeKind::HumanSkin: StoreWindow::BuyPlayerSkin(PlayerType::Human, p.value); break;
        case PrizeKind::HumanPoints: AddTo(Saves::State().PlayerHumanKills, p.value); break;
        case PrizeKind::NextbotPoints: AddTo(Saves::State().PlayerNextbotKills, p.value); break;
        case PrizeKind::Gold: AddTo(Saves::State().Coins, p.value); break;
        case PrizeKind::Nothing: break;
    }
    // The safe point: the spin's price and its prize reach the disk together, before the
    // highlight has even started, so leaving mid-spin loses neither.
    if (!Saves::Save()) engine::Log::Info("Fortune wheel: the prize of sector " + std::to_string(sector) + " is not saved yet");
    return p;
}

std::string FortuneWheel::SectorCaption(int sector) {
    switch (sector) {
        case 0:
        case 2: return "WEAPON";
        case 1:
        case 5: return engine::Format("+{0}", kLadderPoints);
        case 3:
        case 4: return "SKIN";
        case 6: return engine::Format("+{0}", kGold);
        default: return "AGAIN";
    }
}

std::string FortuneWheel::SectorPicture(int sector) {
    const Configuration& config = Configuration::Data();
    auto skin = [&](PlayerType side, int from) -> std::string {
        const auto& skins = config.GetPlayerSkins(side);
        // The next skin the sector gives; the first of the range once all are owned.
        int id = FreeSkin(side, from);
        if (id < 0) id = from;
        // The size check gives an empty path when a side has fewer presets than the start of its
        // range.
        return id >= 0 && id < int(skins.size()) ? skins[size_t(id)].Preview : std::string();
    };
    switch (sector) {
        case 0: return config.GetStoreWeapon(kFirstWeapon).Icon;
        case 1: return "Textures/UI/Icon_Human";
        case 2: return config.GetStoreWeapon(kSecondWeapon).Icon;
        case 3: return skin(PlayerType::Nextbot, kFirstNextbotSkin);
        case 4: return skin(PlayerType::Human, kFirstHumanSkin);
        case 5: return "Textures/UI/Icon_Nextbot";
        case 6: return "Textures/UI/Icon_Coin";
        default: return "";
    }
}

// The amounts 50 and 200 are spelled out in these texts, while SectorCaption formats them from
// kLadderPoints and kGold; a change of either constant has to be made here as well.
std::string FortuneWheel::PrizeText(const Prize& p) {
    switch (p.kind) {
        case PrizeKind::Weapon: return "YOU WON THE " + WeaponTitle(LootType(p.value));
        case PrizeKind::NextbotSkin: return "YOU WON A NEXTBOT SKIN";
        case PrizeKind::HumanSkin: return "YOU WON A HUMAN SKIN";
        case PrizeKind::HumanPoints: return "+50 ON THE HUMAN RANKS";
        case PrizeKind::NextbotPoints: return "+50 ON THE NEXTBOT RANKS";
        case PrizeKind::Gold: return "YOU WON 200 GOLD";
        case PrizeKind::Nothing: break;
    }
    return "ALREADY YOURS: NO PRIZE";
}

}  // namespace game
