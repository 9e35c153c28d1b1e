/*
 * Runs a map tile's selection and lock. A press enters OnSelectionChange: an open tile is
 * confirmed at once, while a locked one first shows a rewarded video and continues in one of two
 * callbacks. The confirmed choice is written to the menu's SelectedMap before the menu's listener
 * is told, and Redraw then brings border and lock panels in line with the flags. `_openedForMatch`
 * lasts until Relock and is separate from the stored "opened" preference.
 */
#include "game/ui/menu/MapItem.h"

#include "engine/resources/Resources.h"
#include "game/data/Configuration.h"
#include "game/data/PlayerPrefs.h"
#include "game/services/AdManager.h"
#include "game/ui/menu/MenuWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

void MapItem::Setup(MenuWindow* menu, const Parts& parts) {
    _menu.Reset(menu);
    _map = parts.map;
    _locked = parts.locked;
    _button.Reset(parts.button);
    _preview.Reset(parts.preview);
    _titleLabel.Reset(parts.title);
    _borders.Reset(parts.borders);
    _lockedPanel.Reset(parts.lockedPanel);
    _oneTimePanel.Reset(parts.oneTimePanel);
    if (Button* b = parts.button) {
        // The handler holds a handle instead of `this`, so a click after the tile is destroyed
        // does nothing.
        Ref<MapItem> self(this);
        b->onClick.Subscribe([self] {
            if (MapItem* item = self.Get()) item->OnSelectionChange(true);
        });
    }
    Redraw();
}

namespace {
// The key contains the enumerator's name, so renaming a MapType value loses what was stored under
// the old one.
std::string OpenedKey(MapType map) { return "Map_" + EnumName(map) + "_Opened"; }
}  // namespace

bool MapItem::Opened() const { return PlayerPrefs::GetInt(OpenedKey(_map), 0) == 1; }

void MapItem::MarkOpened(MapType map, bool opened) { PlayerPrefs::SetInt(OpenedKey(map), opened ? 1 : 0); }

void MapItem::SetOpened(bool opened) {
    MarkOpened(_map, opened);
    Redraw();
}

void MapItem::Redraw() {
    const MapInfoPreset info = Configuration::Data().GetMapInfo(_map);
    if (Image* img = _preview.Get()) img->sprite = Resources::LoadSpriteWhenDrawn(info.Thumbnail);
    if (Text* t = _titleLabel.Get()) t->SetText(info.Name);
    // At most one of the two panels shows: the lock while a locked tile is unopened, the one-time
    // panel once a video has opened it. An unlocked tile shows neither.
    if (GameObject* o = _lockedPanel.Get()) o->SetActive(_locked && !_openedForMatch);
    if (GameObject* o = _oneTimePanel.Get()) o->SetActive(_locked && _openedForMatch);
    if (Image* b = _borders.Get()) b->color = Configuration::Data().GetMapSelectionColor(_lastIsOnStatus);
}

void MapItem::Update() {
    // A locked tile can be pressed only while a video is there to open it.
    if (Button* b = _button.Get()) {
        AdManager* ads = AdManager::Instance();
        const bool canOpen = _openedForMatch || (ads && ads->IsRewardedReady());
        b->SetInteractable(!_locked || canOpen);
    }
}

void MapItem::OnSelectionChange(bool isOn) {
    // Set before the video starts, because the success callback reads it later to decide whether
    // the menu gets this map.
    _lastIsOnStatus = isOn;
    if (_locked && isOn && !_openedForMatch) {
        AdManager* ads = AdManager::Instance();
        if (!ads || !ads->IsRewardedReady()) {
            // Nothing to watch: the tile stays locked and the choice stays where it was.
            _lastIsOnStatus = false;
            return;
        }
        Ref<MapItem> self(this);
        ads->ShowRewardedVideo(
            "MapPlayForAds",
            [self] {
                if (MapItem* item = self.Get()) {
                    // The flag goes up before the callback, whose Redraw uses it to swap the lock
                    // panel for the one-time panel.
                    item->_openedForMatch = true;
                    item->Callback_OnSelectionChangeSuccess();
                }
            },
            [self] {
                if (MapItem* item = self.Get()) item->Callback_OnSelectionChangeCancel();
            });
        return;
    }
    Callback_OnSelectionChangeSuccess();
    if (isOn)
        if (MenuWindow* menu = _menu.Get()) menu->MapChangedListener(this);
}

void MapItem::Callback_OnSelectionChangeSuccess() {
    if (_lastIsOnStatus)
        if (MenuWindow* menu = _menu.Get()) {
            menu->SelectedMap = _map;
            // After a video, OnSelectionChange has long returned, so the menu's listener is told
            // from here; for an unlocked tile OnSelectionChange does it.
            if (_locked) menu->MapChangedListener(this);
        }
    Redraw();
}

void MapItem::Callback_OnSelectionChangeCancel() {
    AdManager* ads = AdManager::Instance();
    if (ads && ads->LastVideoWatched()) return;
    // Covers a close reported after the reward has already opened the tile: the choice then
    // stands.
    if (_openedForMatch) return;
    _lastIsOnStatus = false;
    if (MenuWindow* menu = _menu.Get()) menu->ResetMapSelection();
    Redraw();
}

// Leaves the selection flag alone, so a tile that was the current choice keeps its border colour.
void MapItem::Relock() {
    _openedForMatch = false;
    Redraw();
}

}  // namespace game
