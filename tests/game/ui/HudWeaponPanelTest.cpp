// The HUD's weapon panel in a match, driven by fingers on the HUD: the picture follows the
// weapon in the hands, the counters follow every shot, reload and rewarded magazine; and the
// skinned weapon chosen in the menu worn in the match.
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/data/PlayerPrefs.h"
#include "game/match/MatchFixture.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/weapons/PlayerWeapon.h"
#include "game/player/weapons/Weapon.h"
#include "game/ui/Interface.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/HudWeaponPanel.h"
#include "game/ui/menu/MenuWindow.h"

using namespace engine;
using namespace game;

namespace {

struct HudMatch : MatchFixture {
    /// A match on Backrooms; `weapon` is the menu's choice of starting weapon (None: keep it).
    explicit HudMatch(PlayerType side = PlayerType::Human, LootType weapon = LootType::None) {
        StartDirectMatch(MapType::Backrooms, side);
        if (weapon != LootType::None) Interface::Instance()->Windows().Menu->SelectedWeapon = weapon;
        harness.Step();
        hud = Interface::Instance()->Windows().Game.Get();
        harness.Step();
        if (Player* p = Player::Instance()) p->IsInvulnerable = true;
    }
    static Vector2 CentreOf(ui::Button* b) { return b->GetComponent<ui::RectTransform>()->ScreenRect().Center(); }
    void Finger(ui::Button* b, PointerPhase phase) {
        PointerEvent e;
        e.id = 3;
        e.phase = phase;
        e.position = CentreOf(b);
        Input::FeedPointer(e);
    }
    Weapon* Equipped() const {
        Player* p = Player::Instance();
        return p && p->CharacterCore() ? p->CharacterCore()->GetEquippedWeapon() : nullptr;
    }
    /// The two counters as the player reads them.
    std::pair<int, int> Shown() const {
        HudWeaponPanel* panel = hud->WeaponView();
        const std::string reserve = panel->ReserveText();
        return {std::stoi(panel->CurrentText()), std::stoi(reserve.substr(reserve.find_first_of("0123456789")))};
    }
    GameWindow* hud = nullptr;
};

}  // namespace

TEST(HudWeaponPanel, CountersFollowShotsReloadsAndTheRewardedMagazine) {
    PlayerPrefs::DeleteKey(GameWindow::kAddAmmoAdKey);  // the first magazine is free
    HudMatch m;
    Player::Instance()->PickUpLoot(LootType::Weapon_16);  // a two-round shotgun: quick to empty
    m.harness.StepSeconds(0.6f);
    Weapon* w = m.Equipped();
    ASSERT_NE(w, nullptr);
    HudWeaponPanel* panel = m.hud->WeaponView();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Shown());
    EXPECT_EQ(panel->PictureName(), w->GetSpriteBody());
    const int total = w->GetAmmunitionTotal();
    ASSERT_EQ(total, 2);
    EXPECT_EQ(m.Shown(), std::make_pair(total, w->GetBulletCountExceptCurrent()));
    EXPECT_EQ(panel->CurrentColor(), Color::White());

    // Every shot and reload shows as it happens, until the last magazine is spent.
    std::vector<std::pair<int, int>> seen{m.Shown()};
    m.Finger(m.hud->FireButton(), PointerPhase::Down);
    for (int i = 0; i < 400 && !m.hud->AddAmmoHighlightShown(); ++i) {
        m.harness.StepSeconds(0.05f);
        const auto now = m.Shown();
        EXPECT_EQ(now, std::make_pair(w->GetAmmunitionCurrent(), w->GetBulletCountExceptCurrent()));
        if (now != seen.back()) seen.push_back(now);
    }
    m.Finger(m.hud->FireButton(), PointerPhase::Up);
    m.harness.Step();
    ASSERT_TRUE(m.hud->AddAmmoHighlightShown());
    EXPECT_EQ(m.Shown(), std::make_pair(0, 0));
    EXPECT_EQ(panel->CurrentColor(), panel->emptyColor) << "an empty magazine shows in the empty colour";
    // Each change is one of three: a shot (a round less), a reload taking a spare off the
    // reserve while the magazine is empty, or the reload filling the magazine.
    int reloads = 0;
    for (size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        const auto [was, wasReserve] = seen[i - 1];
        const auto [now, reserve] = seen[i];
        if (reserve != wasReserve) {
            EXPECT_EQ(reserve, wasReserve - total);
            EXPECT_EQ(now, 0);
        } else if (now > was) {
            ++reloads;
            EXPECT_EQ(now, total);
        } else {
            EXPECT_EQ(now, was - 1);
        }
        EXPECT_GE(reserve, 0);
    }
    EXPECT_GE(reloads, 2);

    // The AMMO button's magazine shows in the reserve; the next press loads it.
    m.Finger(m.hud->AddAmmoButton(), PointerPhase::Down);
    m.harness.Step();
    m.Finger(m.hud->AddAmmoButton(), PointerPhase::Up);
    m.harness.StepSeconds(0.5f);
    EXPECT_FALSE(m.hud->AddAmmoHighlightShown());
    EXPECT_EQ(m.Shown().second, w->GetBulletCountExceptCurrent());
    EXPECT_GT(m.Shown().second, 0);
    m.Finger(m.hud->FireButton(), PointerPhase::Down);
    m.harness.StepSeconds(0.1f);
    m.Finger(m.hud->FireButton(), PointerPhase::Up);
    m.harness.StepSeconds(3.0f);
    EXPECT_EQ(m.Shown().first, total);

    // Another weapon: its picture and its counters.
    Player::Instance()->PickUpLoot(LootType::Weapon_4);
    m.harness.Step();
    EXPECT_EQ(panel->PictureName(), m.Equipped()->GetSpriteBody());
    EXPECT_EQ(m.Shown(), std::make_pair(m.Equipped()->GetAmmunitionTotal(), m.Equipped()->GetBulletCountExceptCurrent()));
}

TEST(HudWeaponPanel, HiddenForTheTitansInvisibleLauncherAndForNextbots) {
    for (PlayerType side : {PlayerType::SuperTitan, PlayerType::Nextbot}) {
        SCOPED_TRACE(EnumName(side));
        HudMatch m(side);
        m.harness.StepSeconds(1.0f);
        ASSERT_NE(m.hud->WeaponView(), nullptr);
        EXPECT_FALSE(m.hud->WeaponView()->Shown());
    }
}

// The skinned variant chosen in the menu reaches the match: the model it is made on wears
// the variant's skin in first person, and the HUD shows that model's picture.
TEST(WeaponSkins, TheVariantChosenInTheMenuIsWornInTheMatch) {
    HudMatch m(PlayerType::Human, LootType::Weapon_19);
    m.harness.StepSeconds(1.5f);
    Character* c = Player::Instance()->CharacterCore();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CurrentWeaponId(), 3) << "the SMG model the variant is made on";
    const StoreWeaponPreset store = Configuration::Data().GetStoreWeapon(LootType::Weapon_19);
    ASSERT_GE(store.Skins.size(), 2u);
    EXPECT_EQ(c->WeaponSkinName(), store.Skins[1].Name);
    auto* dress = m.Equipped()->GetComponent<PlayerWeapon>();
    ASSERT_NE(dress, nullptr);
    ASSERT_FALSE(dress->_skinRenderers.empty());
    const auto& paint = dress->_skinRenderers[0]->materials.at(0);
    EXPECT_EQ(paint->name, store.Skins[1].GetRenderer()[0].Materials[0]);
    EXPECT_TRUE(paint->texture) << "the candy stripes";
    EXPECT_EQ(m.hud->WeaponView()->PictureName(), m.Equipped()->GetSpriteBody());
}
