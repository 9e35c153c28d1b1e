#pragma once
/// One map tile of the menu's lobby panel: the map's rendered thumbnail, its
/// name and a border in the selection colour. Every real map is open; only a
/// tile without a map would be locked (its video opens it for one match, and
/// closing the video early puts the selection back on the first map).
#include "engine/ui/UI.h"
#include "game/data/Enums.h"

namespace game {

class MenuWindow;

class MapItem : public engine::Component {
public:
    /// Scene data, set by the menu when it builds the tile.
    struct Parts {
        MapType map = MapType::None;
        bool locked = false;
        engine::ui::Button* button = nullptr;
        engine::ui::Image* preview = nullptr;
        engine::ui::Text* title = nullptr;
        engine::ui::Image* borders = nullptr;
        engine::GameObject* lockedPanel = nullptr;
        engine::GameObject* oneTimePanel = nullptr;
    };
    void Setup(MenuWindow* menu, const Parts& parts);

    MapType Map() const { return _map; }
    /// Locked behind a rewarded video (opened again for one match by each video).
    bool IsLocked() const { return _locked; }
    /// The tile's map was opened by a video for the coming match.
    bool OpenedForMatch() const { return _openedForMatch; }
    /// The tile is the current choice.
    bool IsOn() const { return _lastIsOnStatus; }
    engine::ui::Button* GetButton() const { return _button.Get(); }

    /// The map was opened by a rank reward (the preference "Map_{0}_Opened" holds 1).
    bool Opened() const;
    /// Writes the preference and redraws the tile.
    void SetOpened(bool opened);
    /// Writes the preference for a map whose tile is not built.
    static void MarkOpened(MapType map, bool opened = true);

    /// Draws the thumbnail, the name and the lock state.
    void Redraw();
    /// The tile was switched on (pressed) or off (another tile was chosen).
    void OnSelectionChange(bool isOn);
    /// The selection stands: colours the border and, when on, makes this the menu's map.
    void Callback_OnSelectionChangeSuccess();
    /// The video of a locked tile closed: unless it was watched, the selection goes back.
    void Callback_OnSelectionChangeCancel();
    /// Back to locked (every menu opening: a video opens a map for one match only).
    void Relock();

    void Update() override;

private:
    engine::Ref<MenuWindow> _menu;
    MapType _map = MapType::None;
    bool _locked = false;
    bool _openedForMatch = false;
    bool _lastIsOnStatus = false;
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Image> _preview;
    engine::Ref<engine::ui::Text> _titleLabel;
    engine::Ref<engine::ui::Image> _borders;
    engine::Ref<engine::GameObject> _lockedPanel;
    engine::Ref<engine::GameObject> _oneTimePanel;
};

}  // namespace game
