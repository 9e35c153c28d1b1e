// The store driven by taps on its real buttons: gold and video purchases, the
// counters kept per weapon, owned cells, the bought weapon carried into the
// match, and purchases that survive (or are cleanly lost) across a relaunch.
#include <map>

#include "engine/render/ImageFile.h"
#include "game/data/JsonFile.h"
#include "game/data/PlayerPrefs.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/ui/MenuTestSupport.h"
#include "game/ui/menu/StoreWindow.h"

using namespace menutest;

namespace {

/// The game scene with a player holding `coins` gold, saved, and the store's helpers.
struct StoreScene : GameScene {
    explicit StoreScene(int coins) {
        Saves::EnsureLoaded();
        Saves::State().Coins = coins;
        EXPECT_TRUE(Saves::Save());
    }
    StoreWindow& Store() { return *UI().Windows().Store.Get(); }
    /// The menu's STORE, then a weapon category's tab.
    void OpenTab(StoreWeaponType type) {
        if (!Store().Opened()) Tap(ButtonLabelled("STORE"));
        ASSERT_TRUE(Store().Opened());
        Tap(Store().TabButton(StoreWindow::TabOf(type)));
    }
    void Preview(LootType weapon) {
        Tap(Store().CellOf(weapon));
        ASSERT_NE(Store().Previewed(), nullptr);
        ASSERT_EQ(Store().Previewed()->Weapon, weapon);
    }
    void WatchBreakToTheEnd() {
        ASSERT_NE(Break(), nullptr);
        ASSERT_TRUE(Break()->Showing());
        h.StepSeconds(SponsorBreak::kDurationSeconds + 0.2f);
        Tap(Break()->CloseButton());
    }
    /// A new launch of the app reading the disk: (coins, owned weapon kinds).
    std::pair<int, std::vector<LootType>> Relaunch() {
        Saves::Unload();
        PlayerPrefs::Reset();
        SetDataDir(h.DataDir());
        Saves::EnsureLoaded();
        std::vector<LootType> owned;
        for (const auto& w : Saves::State().Data.Store.BoughtWeapons) owned.push_back(w.Type);
        return {Saves::State().Coins, owned};
    }
};

constexpr LootType kFieldRifle = LootType::Weapon_4;  // 900 gold
constexpr LootType kStormRifle = LootType::Weapon_7;  // 1500 gold
constexpr LootType kLongEye = LootType::Weapon_8;     // 3 videos

}  // namespace

TEST(Store, GoldBuysAWeaponThatIsEquippedAndCarriedIntoTheMatch) {
    StoreScene f(1000);
    int reports = 0;
    Actions::Quests::OnTaskComplete = [&reports](QuestType kind, const std::any& value) {
        if (kind == QuestType::BuyWeapon && std::any_cast<int>(value) == int(kFieldRifle)) ++reports;
    };
    f.OpenTab(StoreWeaponType::Rifle);
    EXPECT_EQ(f.ButtonLabelled("STORE"), nullptr) << "the menu's panels are hidden under the store";

    // Too little gold: nothing is taken and the gold tab shows.
    f.Preview(kStormRifle);
    f.Tap(f.Store().BuyButton());
    EXPECT_FALSE(f.Store().PreviewOpened());
    EXPECT_EQ(f.Store().CurrentTab(), StoreWindow::kGoldTab);
    EXPECT_EQ(Saves::State().Coins, 1000);
    EXPECT_FALSE(StoreWindow::IsWeaponBought(kStormRifle));

    // Enough: the gold goes, the weapon is owned and becomes the starting weapon.
    f.Tap(f.Store().TabButton(StoreWindow::TabOf(StoreWeaponType::Rifle)));
    f.Preview(kFieldRifle);
    EXPECT_EQ(f.Store().PreviewPriceLabel()->GetText(), "900 GOLD");
    f.Tap(f.Store().BuyButton());
    EXPECT_EQ(Saves::State().Coins, 100);
    EXPECT_TRUE(StoreWindow::IsWeaponBought(kFieldRifle));
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons.size(), 1u);
    EXPECT_EQ(Saves::State().PlayerSelectedWeapon, int(kFieldRifle));
    EXPECT_EQ(f.Menu().StartingWeapon(), kFieldRifle);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(f.Store().PreviewOpened()) << "back on the weapon's tab";
    EXPECT_EQ(f.Store().CurrentTab(), StoreWindow::TabOf(StoreWeaponType::Rifle));
    EXPECT_EQ(f.Store().GoldLabel()->GetText(), "GOLD 100");

    // Owned: its cell says so and a press opens nothing, so nothing is paid twice.
    ui::Button* owned = f.Store().CellOf(kFieldRifle);
    ASSERT_NE(owned, nullptr);
    bool saysOwned = false;
    for (ui::Text* t : owned->GetGameObject()->GetComponentsInChildren<ui::Text>()) saysOwned |= t->GetText() == "OWNED";
    EXPECT_TRUE(saysOwned);
    f.Tap(owned);
    EXPECT_FALSE(f.Store().PreviewOpened());
    EXPECT_EQ(Saves::State().Coins, 100);
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons.size(), 1u);

    // BACK, PLAY, START: the bought weapon is in the human's hands.
    f.Tap(f.Store().GetGameObject()->GetComponentInChildren<ui::Button>());
    EXPECT_FALSE(f.Store().Opened());
    f.Tap(f.Tile(MapType::DeDust2)->GetButton());
    f.OpenPlayerPanel();
    f.Tap(f.ButtonLabelled("START"));
    for (int i = 0; i < 60 * 30 && !f.UI().HudOpen(); ++i) f.h.Step();
    f.h.StepSeconds(1.0f);
    ASSERT_NE(Player::Instance(), nullptr);
    EXPECT_EQ(Player::Instance()->CharacterCore()->CurrentWeaponId(), WeaponIndexOf(kFieldRifle));

    // The purchase was on disk already.
    const auto [coins, weapons] = f.Relaunch();
    EXPECT_EQ(coins, 100);
    EXPECT_EQ(weapons, std::vector<LootType>{kFieldRifle});
    EXPECT_EQ(Saves::State().PlayerSelectedWeapon, int(kFieldRifle));
}

TEST(Store, VideosCountPerWeaponUntilItsTargetAndFreeGoldPays) {
    StoreScene f(40);
    const StoreWeaponPreset longEye = Configuration::Data().GetStoreWeapon(kLongEye);
    ASSERT_EQ(longEye.AdsCount, 3);
    f.OpenTab(StoreWeaponType::Sniper);
    f.Preview(kLongEye);
    EXPECT_EQ(f.Store().PreviewPriceLabel()->GetText(), "0/3 VIDEOS");

    // A video skipped before its end counts for nothing.
    f.Tap(f.Store().BuyButton());
    ASSERT_TRUE(f.Break()->Showing());
    f.h.StepSeconds(1.0f);
    f.Tap(f.Break()->SkipButton());
    EXPECT_EQ(StoreWindow::WatchedVideos(longEye), 0);

    for (int watched = 1; watched <= 2; ++watched) {
        f.Tap(f.Store().BuyButton());
        f.WatchBreakToTheEnd();
        EXPECT_EQ(StoreWindow::WatchedVideos(longEye), watched);
        EXPECT_FALSE(StoreWindow::IsWeaponBought(kLongEye));
        ASSERT_NE(f.Store().Previewed(), nullptr) << "the preview stays with the new count";
        EXPECT_EQ(f.Store().PreviewPriceLabel()->GetText(), std::to_string(watched) + "/3 VIDEOS");
    }
    // Other weapons keep their own counters.
    EXPECT_EQ(StoreWindow::WatchedVideos(Configuration::Data().GetStoreWeapon(LootType::Weapon_12)), 0);

    // The third completed video: owned and chosen at once, no gold taken.
    f.Tap(f.Store().BuyButton());
    f.WatchBreakToTheEnd();
    EXPECT_TRUE(StoreWindow::IsWeaponBought(kLongEye));
    EXPECT_EQ(Saves::State().PlayerSelectedWeapon, int(kLongEye));
    EXPECT_EQ(f.Menu().SelectedWeapon, kLongEye);
    EXPECT_EQ(Saves::State().Coins, 40);
    EXPECT_FALSE(f.Store().PreviewOpened());

    // The gold tab's free video.
    f.Tap(f.Store().TabButton(StoreWindow::kGoldTab));
    f.Tap(f.Store().FreeGoldButton());
    f.WatchBreakToTheEnd();
    EXPECT_EQ(Saves::State().Coins, 40 + StoreWindow::kFreeGold);

    const auto [coins, weapons] = f.Relaunch();
    EXPECT_EQ(coins, 40 + StoreWindow::kFreeGold);
    EXPECT_EQ(weapons, std::vector<LootType>{kLongEye});
    EXPECT_EQ(PlayerPrefs::GetInt("WeaponBuyAds_" + longEye.Title), 3);
}

TEST(Store, APurchaseInterruptedWhileSavingLeavesNeitherHalfOnDisk) {
    // okWrites: writes that go through before the failing one (0: the keys with the
    // gold fail; 1: the keys are on disk, the owned-items file fails); bytes: where it stops.
    struct Case { int okWrites; long bytes; };
    for (Case c : {Case{0, 0}, Case{0, 10}, Case{1, 0}, Case{1, 10}}) {
        StoreScene f(1000);
        f.OpenTab(StoreWeaponType::Rifle);
        f.Preview(kFieldRifle);
        const int failed = Saves::SavesFailed();
        SetWriteFailureForTests(c.bytes, c.okWrites);
        f.Tap(f.Store().BuyButton());
        SetWriteFailureForTests(-1);
        EXPECT_EQ(Saves::SavesFailed(), failed + 1) << Saves::SavesWritten();
        EXPECT_TRUE(StoreWindow::IsWeaponBought(kFieldRifle)) << "owned for the rest of the session";
        // The game stops here: the next launch sees the save before the purchase, whole.
        const auto [coins, weapons] = f.Relaunch();
        EXPECT_EQ(coins, 1000) << c.okWrites << "/" << c.bytes;
        EXPECT_TRUE(weapons.empty()) << c.okWrites << "/" << c.bytes;
    }
}

namespace {

/// The texts shown on a cell (its price or OWNED).
std::vector<std::string> TextsOn(ui::Button* cell) {
    std::vector<std::string> out;
    if (!cell) return out;
    for (ui::Text* t : cell->GetGameObject()->GetComponentsInChildren<ui::Text>()) out.push_back(t->GetText());
    return out;
}

bool Owns(int skin) {
    const auto& owned = Saves::State().Data.Store.BoughtNextbotSkins.Skins;
    return std::count(owned.begin(), owned.end(), skin) == 1;
}

}  // namespace

TEST(Store, SkinsTabSellsNextbotSkinsForGoldOneByOneOrAllAtOnce) {
    StoreScene f(700);
    Saves::State().Data.Store.BoughtNextbotSkins.Skins.clear();
    f.Tap(f.ButtonLabelled("STORE"));
    f.Tap(f.Store().TabButton(StoreWindow::kSkinsTab));
    ASSERT_EQ(f.Store().CurrentTab(), StoreWindow::kSkinsTab);

    // On sale: every nextbot skin but the cheapest and the sandbox-only ones.
    const std::vector<NextbotInfoPreset> all = Configuration::Data().Nextbots();
    // The cheapest: the first of the lowest price in configuration order.
    const int cheapest = std::min_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.Price < b.Price; })->StoreId;
    const std::vector<NextbotInfoPreset> sale = StoreWindow::SkinsOnSale();
    ASSERT_GE(sale.size(), 2u);
    for (const NextbotInfoPreset& p : all)
        EXPECT_EQ(f.Store().SkinCellOf(p.StoreId) != nullptr, p.StoreId != cheapest && !p.OnlySandbox) << p.Name;
    const NextbotInfoPreset first = sale[0], dearer = sale[1];
    ASSERT_LE(first.Price, 700);
    ASSERT_GT(dearer.Price, 700);

    // Too little gold: the gold tab, nothing taken.
    f.Tap(f.Store().SkinCellOf(dearer.StoreId));
    EXPECT_EQ(f.Store().CurrentTab(), StoreWindow::kGoldTab);
    EXPECT_EQ(Saves::State().Coins, 700);
    EXPECT_FALSE(Owns(dearer.StoreId));

    // Enough: the gold goes and the skin is owned; its cell says so and a second tap takes nothing.
    f.Tap(f.Store().TabButton(StoreWindow::kSkinsTab));
    f.Tap(f.Store().SkinCellOf(first.StoreId));
    EXPECT_EQ(Saves::State().Coins, 700 - first.Price);
    EXPECT_TRUE(Owns(first.StoreId));
    EXPECT_EQ(f.Store().CurrentTab(), StoreWindow::kSkinsTab);
    EXPECT_EQ(TextsOn(f.Store().SkinCellOf(first.StoreId)), std::vector<std::string>{"OWNED"});
    f.Tap(f.Store().SkinCellOf(first.StoreId));
    EXPECT_EQ(Saves::State().Coins, 700 - first.Price);
    EXPECT_TRUE(Owns(first.StoreId));
    EXPECT_EQ(f.Relaunch().first, 700 - first.Price);
    EXPECT_TRUE(Owns(first.StoreId)) << "the purchase was saved";

    // Buy-all: refused below its price, then every skin (the unsold ones too), none twice.
    f.Tap(f.Store().BuyAllSkinsCell());
    EXPECT_EQ(f.Store().CurrentTab(), StoreWindow::kGoldTab);
    EXPECT_EQ(Saves::State().Coins, 700 - first.Price);
    Saves::State().Coins = StoreWindow::kBuyAllPrice + 5;
    f.Tap(f.Store().TabButton(StoreWindow::kSkinsTab));
    f.Tap(f.Store().BuyAllSkinsCell());
    EXPECT_EQ(Saves::State().Coins, 5);
    for (const NextbotInfoPreset& p : all) EXPECT_TRUE(Owns(p.StoreId)) << p.Name;
    // Everything owned: no buy-all cell, and the grid ends with an empty one.
    EXPECT_EQ(f.Store().BuyAllSkinsCell(), nullptr);
    std::vector<std::string> cells;
    for (ui::Button* b : f.Store().GetGameObject()->GetComponentsInChildren<ui::Button>())
        if (b->GetGameObject()->Name().rfind("Cell", 0) == 0) cells.push_back(b->GetGameObject()->Name());
    ASSERT_EQ(cells.size(), sale.size() + 1);
    EXPECT_EQ(cells.back(), "CellEmpty");
    EXPECT_EQ(f.Relaunch().first, 5);
    EXPECT_EQ(Saves::State().Data.Store.BoughtNextbotSkins.Skins.size(), all.size());
}

// Gold that is exactly the price buys: a weapon, one skin, every skin at once, each
// leaving no gold.
TEST(Store, ExactlyThePriceInGoldBuys) {
    enum class What { Weapon, Skin, AllSkins };
    for (What what : {What::Weapon, What::Skin, What::AllSkins}) {
        SCOPED_TRACE(int(what));
        const NextbotInfoPreset skin = StoreWindow::SkinsOnSale().at(0);
        const int price = what == What::Weapon ? 900 : what == What::Skin ? skin.Price : StoreWindow::kBuyAllPrice;
        StoreScene f(price);
        Saves::State().Data.Store.BoughtNextbotSkins.Skins.clear();
        if (what == What::Weapon) {
            f.OpenTab(StoreWeaponType::Rifle);
            f.Preview(kFieldRifle);
            f.Tap(f.Store().BuyButton());
            EXPECT_TRUE(StoreWindow::IsWeaponBought(kFieldRifle));
        } else {
            f.Tap(f.ButtonLabelled("STORE"));
            f.Tap(f.Store().TabButton(StoreWindow::kSkinsTab));
            f.Tap(what == What::Skin ? f.Store().SkinCellOf(skin.StoreId) : f.Store().BuyAllSkinsCell());
            EXPECT_TRUE(Owns(skin.StoreId));
        }
        EXPECT_EQ(Saves::State().Coins, 0);
        EXPECT_NE(f.Store().CurrentTab(), StoreWindow::kGoldTab);
    }
}

TEST(Store, ThePreviewReadsEachWeaponsDamageRateMagazineAndRunSpeed) {
    StoreScene f(0);
    const struct {
        StoreWeaponType tab;
        LootType weapon;
        std::vector<std::string> figures;
    } cases[] = {
        {StoreWeaponType::Rifle, kFieldRifle, {"DAMAGE 20", "RATE 600/MIN", "MAGAZINE 30", "RUN 6.3 M/S"}},
        {StoreWeaponType::Shotgun, LootType::Weapon_5, {"DAMAGE 8 x 20", "RATE 70/MIN", "MAGAZINE 6", "RUN 6.1 M/S"}},
        {StoreWeaponType::Launcher, LootType::Weapon_2, {"DAMAGE 250 BLAST", "RATE 40/MIN", "MAGAZINE 1", "RUN 5.4 M/S"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.weapon));
        f.OpenTab(c.tab);
        f.Preview(c.weapon);
        std::vector<std::string> shown;
        for (int i = 0; i < 4; ++i) shown.push_back(f.Store().PreviewFigure(i)->GetText());
        EXPECT_EQ(shown, c.figures);
        f.Store().ClosePreview();
    }
    // Every weapon on sale has figures (those built on another's model read as that one).
    for (const StoreWeaponPreset& p : Configuration::Data().GetStoreWeapons())
        EXPECT_NE(StoreWindow::FiguresOf(p.Weapon).damage, "-") << p.Title;
}

TEST(Store, EachWeaponOfACategoryHasAPictureOfItsOwn) {
    // The generated icons of one category differ from each other in a good part of their pixels.
    std::map<StoreWeaponType, std::vector<std::pair<std::string, ImageData>>> byType;
    for (const StoreWeaponPreset& p : Configuration::Data().GetStoreWeapons()) {
        ImageData img = LoadImageFile(std::string(FLATFACE_BINARY_DIR) + "/assets/" + p.Icon + ".png");
        ASSERT_TRUE(img.IsValid()) << p.Icon;
        byType[p.Type].emplace_back(p.Title, std::move(img));
    }
    for (const auto& [type, icons] : byType)
        for (size_t i = 0; i < icons.size(); ++i)
            for (size_t j = i + 1; j < icons.size(); ++j) {
                const ImageData& a = icons[i].second;
                const ImageData& b = icons[j].second;
                ASSERT_EQ(a.pixels.size(), b.pixels.size());
                int differ = 0;
                for (size_t k = 0; k < a.pixels.size(); k += 4)
                    differ += std::abs(a.pixels[k] - b.pixels[k]) + std::abs(a.pixels[k + 1] - b.pixels[k + 1]) +
                                  std::abs(a.pixels[k + 2] - b.pixels[k + 2]) + std::abs(a.pixels[k + 3] - b.pixels[k + 3]) >
                              96;
                EXPECT_GT(differ, a.width * a.height / 100) << icons[i].first << " and " << icons[j].first << " look alike";
            }
}

TEST(Store, EveryWeaponTabSellsEveryWeaponAtOnceFor20000Gold) {
    StoreScene f(StoreWindow::kBuyAllPrice - 1);
    ASSERT_EQ(StoreWindow::kBuyAllPrice, 20000);
    // One weapon owned already: it is not granted twice.
    Saves::State().Data.Store.BoughtWeapons = {{kFieldRifle, {StoreWeaponSkinType::Skin_0}}};
    f.OpenTab(StoreWeaponType::Sniper);
    ASSERT_NE(f.Store().BuyAllWeaponsCell(), nullptr);
    EXPECT_EQ(TextsOn(f.Store().BuyAllWeaponsCell()), (std::vector<std::string>{"ALL WEAPONS", "20K GOLD"}));

    // Too little gold: the gold tab, nothing taken.
    f.Tap(f.Store().BuyAllWeaponsCell());
    EXPECT_EQ(f.Store().CurrentTab(), StoreWindow::kGoldTab);
    EXPECT_EQ(Saves::State().Coins, StoreWindow::kBuyAllPrice - 1);
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons.size(), 1u);

    Saves::State().Coins = StoreWindow::kBuyAllPrice + 7;
    f.OpenTab(StoreWeaponType::Sniper);
    f.Tap(f.Store().BuyAllWeaponsCell());
    EXPECT_EQ(Saves::State().Coins, 7);
    const auto& presets = Configuration::Data().GetStoreWeapons();
    ASSERT_EQ(Saves::State().Data.Store.BoughtWeapons.size(), presets.size()) << "each weapon once";
    for (const StoreWeaponPreset& p : presets) EXPECT_TRUE(StoreWindow::IsWeaponBought(p.Weapon)) << p.Title;
    EXPECT_EQ(Saves::State().Data.Store.BoughtWeapons.back().Skins, std::vector<StoreWeaponSkinType>{StoreWeaponSkinType::Skin_0});
    // Everything owned: the tab shows again without the cell, its weapons owned.
    EXPECT_EQ(f.Store().CurrentTab(), StoreWindow::TabOf(StoreWeaponType::Sniper));
    EXPECT_EQ(f.Store().BuyAllWeaponsCell(), nullptr);
    EXPECT_EQ(TextsOn(f.Store().CellOf(kLongEye)).back(), "OWNED");
    // Saved together: a relaunch finds the gold and the weapons.
    const auto [coins, owned] = f.Relaunch();
    EXPECT_EQ(coins, 7);
    EXPECT_EQ(owned.size(), presets.size());
}

namespace {

/// The angles of a rotation as (x, y, z) each in (-180, 180].
Vector3 Signed(const Quaternion& q) {
    const Vector3 e = Quat::EulerAngles(q);
    return {Mathf::DeltaAngle(0, e.x), Mathf::DeltaAngle(0, e.y), Mathf::DeltaAngle(0, e.z)};
}

ui::Button* Labelled(GameObject* under, const std::string& label) {
    for (ui::Button* b : under->GetComponentsInChildren<ui::Button>())
        if (auto* t = b->GetGameObject()->GetComponentInChildren<ui::Text>(); t && t->GetText() == label) return b;
    return nullptr;
}

}  // namespace

TEST(Store, PreviewShowsTheWeaponsModelBeforeTheCameraAndADragTurnsIt) {
    StoreScene f(0);
    f.OpenTab(StoreWeaponType::Rifle);
    f.Preview(kFieldRifle);
    Transform* root = f.Store().PreviewWeaponRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->GetGameObject()->ActiveInHierarchy());
    ASSERT_EQ(root->ChildCount(), 1);
    Transform* model = root->GetChild(0);
    EXPECT_EQ(model->GetGameObject()->Name(), EnumName(kFieldRifle));
    EXPECT_FALSE(model->GetGameObject()->GetComponentsInChildren<MeshRenderer>().empty());
    EXPECT_LT(Vec3::Magnitude(model->LocalPosition()), 1e-4f);
    EXPECT_LT(Vec3::Distance(Signed(root->LocalRotation()), Vector3(0, -90, 0)), 0.01f);
    // Seen by the menu's camera through the middle of the preview area.
    const ui::Rect area = f.Store().PreviewArea()->ScreenRect();
    const Vector3 seen = Camera::Main()->WorldToScreenPoint(root->Position());
    EXPECT_GT(seen.z, 0.0f);
    EXPECT_NEAR(seen.x, area.x + area.width * 0.5f, 2.0f);
    EXPECT_NEAR(seen.y, area.y + area.height * 0.5f, 2.0f);

    // A drag across the area through the pointer path: each frame's horizontal movement,
    // times the screen width and the factor, comes off the yaw; released, it stops.
    PointerEvent e;
    e.id = 9;
    e.position = Vector2(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
    e.phase = PointerPhase::Down;
    Input::FeedPointer(e);
    f.h.Step();
    float expected = -90;
    for (float dx : {40.0f, 25.0f, -10.0f}) {
        e.phase = PointerPhase::Move;
        e.delta = Vector2(dx, 3);
        e.position = e.position + e.delta;
        Input::FeedPointer(e);
        f.h.Step();
        expected -= dx * 1920 * StoreWindow::kRotateFactor;
        EXPECT_NEAR(Mathf::DeltaAngle(expected, Signed(root->Rotation()).y), 0.0f, 0.01f) << dx;
    }
    e.phase = PointerPhase::Up;
    Input::FeedPointer(e);
    f.h.Step();
    // The same finger again, elsewhere (on the price): the model stays as it was left.
    const ui::Rect price = f.Store().PreviewPriceLabel()->GetComponent<ui::RectTransform>()->ScreenRect();
    e.position = Vector2(price.x + price.width * 0.5f, price.y + price.height * 0.5f);
    for (PointerPhase phase : {PointerPhase::Down, PointerPhase::Move, PointerPhase::Up}) {
        e.phase = phase;
        e.delta = Vector2(phase == PointerPhase::Move ? 50.0f : 0.0f, 0);
        Input::FeedPointer(e);
        f.h.Step();
    }
    EXPECT_NEAR(Mathf::DeltaAngle(expected, Signed(root->Rotation()).y), 0.0f, 0.01f);

    // The next weapon replaces the model and faces the same way as every new one.
    f.Tap(f.Store().PreviewArrow(true));
    ASSERT_NE(f.Store().Previewed(), nullptr);
    const LootType next = f.Store().Previewed()->Weapon;
    ASSERT_NE(next, kFieldRifle);
    ASSERT_EQ(root->ChildCount(), 1);
    EXPECT_EQ(root->GetChild(0)->GetGameObject()->Name(), EnumName(next));
    EXPECT_LT(Vec3::Distance(Signed(root->LocalRotation()), Vector3(0, -90, 0)), 0.01f);

    // CLOSE takes the model away; so does hiding the store from an open preview.
    f.Tap(Labelled(f.Store().GetGameObject(), "CLOSE"));
    EXPECT_FALSE(f.Store().PreviewOpened());
    EXPECT_FALSE(root->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(root->ChildCount(), 0);
    f.Preview(kFieldRifle);
    EXPECT_EQ(root->ChildCount(), 1);
    f.Store().Hide();
    f.h.Step();
    EXPECT_FALSE(root->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(root->ChildCount(), 0);
}

TEST(Store, PreviewWithoutAModelShowsThePicture) {
    StoreScene f(0);
    Resources::UnregisterTemplate(StoreWindow::PreviewModelPath(kFieldRifle));
    f.OpenTab(StoreWeaponType::Rifle);
    f.Preview(kFieldRifle);
    EXPECT_FALSE(f.Store().PreviewWeaponRoot()->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(f.Store().PreviewWeaponRoot()->ChildCount(), 0);
    bool picture = false;
    for (ui::Image* i : f.Store().PreviewArea()->GetTransform()->Parent()->GetGameObject()->GetComponentsInChildren<ui::Image>())
        picture |= i->GetGameObject()->ActiveInHierarchy() && i->sprite &&
                   i->sprite == Resources::LoadSprite(Configuration::Data().GetStoreWeapon(kFieldRifle).Icon);
    EXPECT_TRUE(picture);
    // A weapon that has its model still shows it.
    f.Store().ShowPreview(Configuration::Data().GetStoreWeapon(kStormRifle));
    EXPECT_EQ(f.Store().PreviewWeaponRoot()->ChildCount(), 1);
}
