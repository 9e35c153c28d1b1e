// Tab buttons over the menu's lobby, pressed by taps: a press switches the
// siblings off, shows the button's own objects, colours the images and leaves
// the button's own map tile chosen.
#include <gtest/gtest.h>

#include "game/ui/MenuTestSupport.h"
#include "game/ui/menu/ImagedSwitchButton.h"

using namespace menutest;

namespace {

const Color kOn = Color::Bytes(250, 200, 40);
const Color kOff = Color::Bytes(70, 70, 90);

struct Tab {
    ImagedSwitchButton* button = nullptr;
    GameObject* mark = nullptr;  // shown when on
    GameObject* dim = nullptr;   // shown when off
    Color Colour() const { return button->GetButton()->GetComponent<ui::Image>()->color; }
    bool ShowsOn() const { return mark->ActiveSelf() && !dim->ActiveSelf(); }
    bool ShowsOff() const { return !mark->ActiveSelf() && dim->ActiveSelf(); }
};

struct Tabs : GameScene {
    std::vector<Tab> tabs;
    /// One tab per entry: the tile it selects (None: no tile), and whether it starts off.
    Tabs(std::initializer_list<std::pair<MapType, bool>> entries) {
        ui::RectTransform* row = ui::UIFactory::Element("Tabs", Menu().GetComponent<ui::RectTransform>());
        row->StretchToParent();
        float x = -600;
        for (const auto& [map, startsOff] : entries) {
            ui::Button* b = ui::UIFactory::TextButton(row, "TAB", kOff);
            b->GetComponent<ui::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 250}, {260, 130});
            x += 400;
            Tab t;
            t.mark = ui::UIFactory::Panel(b->GetComponent<ui::RectTransform>(), kOn)->GetGameObject();
            t.dim = ui::UIFactory::Panel(b->GetComponent<ui::RectTransform>(), kOff)->GetGameObject();
            t.mark->GetComponent<ui::Image>()->raycastTarget = false;
            t.dim->GetComponent<ui::Image>()->raycastTarget = false;
            t.button = b->GetGameObject()->AddComponent<ImagedSwitchButton>();
            t.button->SetImage(b->GetComponent<ui::Image>(), kOn, kOff);
            SwitchButton::Parts parts;
            parts.button = b;
            parts.activeObjects = {t.mark};
            parts.inactiveObjects = {t.dim};
            parts.deactivateOnAwake = startsOff;
            parts.activateMapItem = map == MapType::None ? nullptr : Tile(map);
            parts.menu = &Menu();
            t.button->Setup(parts);
            tabs.push_back(t);
        }
        Menu().Show();  // the choice back on the first tile, as each opening does
        h.Step();
    }
    /// Exactly `on` shows as on; every other tab shows as off, in its objects and its colour.
    void ExpectOnly(size_t on) {
        for (size_t i = 0; i < tabs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tabs[i].button->IsOn(), i == on);
            EXPECT_TRUE(i == on ? tabs[i].ShowsOn() : tabs[i].ShowsOff());
            EXPECT_EQ(tabs[i].Colour(), i == on ? kOn : kOff);
        }
    }
    /// Exactly the tile of `map` is on, and it is the menu's choice.
    void ExpectChosen(MapType map) {
        EXPECT_EQ(Menu().SelectedMap, map);
        for (auto& ref : Menu().MapItems()) EXPECT_EQ(ref->IsOn(), ref->Map() == map) << EnumName(ref->Map());
    }
};

}  // namespace

TEST(SwitchButton, APressSwitchesTheSiblingsOffAndLeavesItsOwnTileChosen) {
    // Switching a tab off never starts a video, whatever its tile.
    Tabs s({{MapType::BigCity, false}, {MapType::DeDust2, true}, {MapType::None, false}, {MapType::Construct, false}});
    const Tab& second = s.tabs[1];
    EXPECT_TRUE(second.ShowsOff()) << "starts off";
    EXPECT_EQ(second.Colour(), kOff);
    ASSERT_EQ(s.Menu().SelectedMap, MapType::Labyrinth);

    s.Tap(second.button->GetButton());
    s.ExpectOnly(1);
    s.ExpectChosen(MapType::DeDust2);

    s.Tap(s.tabs[0].button->GetButton());
    s.ExpectOnly(0);
    s.ExpectChosen(MapType::BigCity);

    // A tab without a tile puts the choice back on the first shown tile.
    s.Tap(s.tabs[2].button->GetButton());
    s.ExpectOnly(2);
    s.ExpectChosen(MapType::Labyrinth);

    EXPECT_EQ(AdManager::Instance()->Counts().requested, 0) << "no tab started a video";
}
