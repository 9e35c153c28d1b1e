#include "game/ui/menu/MenuWindow.h"

#include "game/data/Analytics.h"
#include "engine/resources/Resources.h"
#include "game/maps/MapKinds.h"
#include "game/data/Configuration.h"
#include "game/data/Saves.h"
#include "game/shell/Interface.h"
#include "game/shell/Map.h"
#include "game/shell/MatchStart.h"
#include "game/shell/Settings.h"
#include "game/ui/menu/ProfileWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

MenuWindow* MenuWindow::Create(RectTransform* canvasRoot) {
    RectTransform* root = UIFactory::Element("MenuWindow", canvasRoot);
    root->StretchToParent();
    auto* menu = root->GetGameObject()->AddComponent<MenuWindow>();

    Text* title = UIFactory::Label(root, "FLATFACE", 120, true);
    title->color = Color::Bytes(255, 214, 60);
    title->outline = true;
    title->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {0, 160});

    Image* panel = UIFactory::Panel(root, Color::Bytes(40, 48, 92));
    panel->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {1100, 720});
    auto* prt = panel->GetComponent<RectTransform>();

    Image* preview = UIFactory::Panel(prt, Color::White());
    preview->GetComponent<RectTransform>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {640, 360});
    menu->_mapPreview.Reset(preview);
    Text* mapLabel = UIFactory::Label(prt, "", 56, true);
    mapLabel->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -410}, {0, 80});
    mapLabel->color = Color::White();
    menu->_mapLabel.Reset(mapLabel);

    Button* prev = UIFactory::TextButton(prt, "<", Color::Bytes(90, 120, 230));
    prev->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {40, -180}, {120, 120});
    prev->onClick.Subscribe([menu] { menu->ChangeMap(false); });
    Button* next = UIFactory::TextButton(prt, ">", Color::Bytes(90, 120, 230));
    next->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {-40, -180}, {120, 120});
    next->onClick.Subscribe([menu] { menu->ChangeMap(true); });

    const std::pair<PlayerType, const char*> sides[] = {
        {PlayerType::Human, "HUMAN"}, {PlayerType::Nextbot, "NEXTBOT"}, {PlayerType::SuperTitan, "TITAN"}};
    float x = -340;
    for (const auto& [side, label] : sides) {
        Button* b = UIFactory::TextButton(prt, label, Color::Bytes(230, 120, 60));
        b->GetComponent<RectTransform>()->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 150}, {300, 100});
        const PlayerType s = side;
        b->onClick.Subscribe([menu, s] { menu->SelectPlayer(s); });
        menu->_sideButtons[int(s) - 1].Reset(b);
        x += 340;
    }
    Text* sideLabel = UIFactory::Label(prt, "", 40);
    sideLabel->GetComponent<RectTransform>()->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 250}, {0, 60});
    sideLabel->color = Color::Bytes(255, 230, 160);
    menu->_sideLabel.Reset(sideLabel);

    Button* play = UIFactory::TextButton(root, "PLAY", Color::Bytes(70, 200, 90));
    play->GetComponent<RectTransform>()->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {420, 130});
    play->onClick.Subscribe([menu] { menu->StartGame(); });

    // Shown only when progress cannot be saved this session (an unreadable save file).
    Text* notice = UIFactory::Label(root, "", 34);
    notice->GetComponent<RectTransform>()->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 12}, {0, 50});
    notice->color = Color::Bytes(255, 120, 100);
    menu->_saveNotice.Reset(notice);

    // The player's name (opens the profile) and the settings, in the top corners.
    Button* profile = UIFactory::TextButton(root, "", Color::Bytes(60, 70, 130));
    profile->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {30, -30}, {460, 144});
    profile->onClick.Subscribe([menu] {
        if (ProfileWindow* w = menu->_profileWindow.Get()) w->Show();
    });
    menu->_profileButton.Reset(profile);
    menu->_playerNameTitle.Reset(profile->GetComponentInChildren<Text>());
    Button* settings = UIFactory::TextButton(root, "SETTINGS", Color::Bytes(60, 70, 130));
    settings->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {-30, -30}, {360, 144});
    settings->onClick.Subscribe([] {
        if (Settings* s = Settings::Instance()) s->Show();
    });
    menu->_settingsButton.Reset(settings);

    root->GetGameObject()->SetActive(false);
    return menu;
}

void MenuWindow::Show() {
    // Back from a match: a safe point to keep what was earned, whatever happens next.
    if (Interface* ui = Interface::Instance(); ui && ui->GameStatus() != StatusOfGame::Menu) Saves::Save();
    WindowCore::Show();
    if (Map* map = Map::Instance()) map->ShowLobby(true);
    Redraw();
    Analytics::OnMenuOpen.Raise();
}

void MenuWindow::Hide() { WindowCore::Hide(); }

void MenuWindow::StartGame() { StartMatch(true); }

void MenuWindow::ChangeMap(bool next) {
    const auto& maps = Configuration::Data().Maps();
    if (maps.empty()) return;
    int index = 0;
    for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i].Type == SelectedMap) index = int(i);
    index = (index + (next ? 1 : -1) + int(maps.size())) % int(maps.size());
    SelectedMap = maps[size_t(index)].Type;
    Redraw();
}

void MenuWindow::SelectPlayer(PlayerType side) {
    if (!MapOffersSide(SelectedMap, side)) return;
    SelectedPlayer = side;
    Redraw();
}

void MenuWindow::UpdatePlayerName() {
    Saves::EnsureLoaded();
    if (Text* t = _playerNameTitle.Get()) t->SetText(Saves::PlayerName);
}

void MenuWindow::SetProfileWindow(ProfileWindow* window) { _profileWindow.Reset(window); }

engine::ui::Button* MenuWindow::SideButton(PlayerType side) const {
    const int i = int(side) - 1;
    return i >= 0 && i < 3 ? _sideButtons[i].Get() : nullptr;
}

void MenuWindow::Redraw() {
    // A side the map cannot hold is greyed out, and a choice of it falls back to the human.
    if (!MapOffersSide(SelectedMap, SelectedPlayer)) SelectedPlayer = PlayerType::Human;
    for (PlayerType side : {PlayerType::Human, PlayerType::Nextbot, PlayerType::SuperTitan})
        if (engine::ui::Button* b = SideButton(side)) b->SetInteractable(MapOffersSide(SelectedMap, side));
    UpdatePlayerName();
    const MapInfoPreset info = Configuration::Data().GetMapInfo(SelectedMap);
    if (Text* t = _mapLabel.Get()) t->SetText(info.Name);
    if (Image* img = _mapPreview.Get()) img->sprite = engine::Resources::LoadSprite(info.Thumbnail);
    if (Text* t = _sideLabel.Get()) t->SetText("Side: " + EnumName(SelectedPlayer));
    if (Text* t = _saveNotice.Get()) t->SetText(Saves::Problem());
}

}  // namespace game
