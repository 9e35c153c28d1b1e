// One sandbox cell (CellSize square):
//   SandboxItem_*          Button over a dark tile
//     Icon                 the thing's picture
//     Title                its name along the bottom (hidden for nextbots, toilets and allies)
//     AdPanel              "AD" veil while locked behind a video
//     AdCount              "n/m" videos watched (allies that need several)
//     New                  "NEW" badge until first spawned
#include "game/ui/menu/SandboxItem.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "game/data/PlayerPrefs.h"
#include "game/services/AdManager.h"
#include "game/ui/menu/SandboxWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

// Moves the kept characters forward and cuts off the tail. Just the plain space goes, so "Big Bob"
// gives "BigBob" while a tab would stay.
std::string WithoutSpaces(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

void LightTap() { Platform::Vibrate(0.02f, 0.3f); }

}  // namespace

// Each cut restarts the search from the front, so a word that forms when two halves meet is taken
// out too: "ToiToiletlet" becomes "Toilet" and then an empty string. The match is case-sensitive,
// and 6 is the length of "Toilet". Blanks are trimmed at the ends but not inside, so "Big Toilet
// Bob" keeps two spaces. A name with nothing else in it gives an empty string.
std::string SandboxItem::WithoutToilet(const std::string& name) {
    std::string out = name;
    for (size_t at = out.find("Toilet"); at != std::string::npos; at = out.find("Toilet")) out.erase(at, 6);
    const size_t first = out.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = out.find_last_not_of(" \t");
    return out.substr(first, last - first + 1);
}

// The cell stays blank until one of the Set overloads fills it, and its place in the row is left
// to the caller. The picture, labels and veil have raycastTarget off so that a tap anywhere
// reaches the button under them.
SandboxItem* SandboxItem::Create(RectTransform* row, SandboxWindow* window) {
    Button* button = UIFactory::TextButton(row, "", Color::Bytes(40, 46, 66));
    GameObject* go = button->GetGameObject();
    auto* item = go->AddComponent<SandboxItem>();
    item->_window.Reset(window);
    item->_button.Reset(button);
    auto* rt = go->GetComponent<RectTransform>();

    Image* icon = UIFactory::Panel(rt, Color::White());
    icon->GetGameObject()->SetName("Icon");
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    // Stretched over the cell and shrunk by 30 by 50, then raised by 10. In a 250 cell the picture
    // gets 220 by 200, with 35 free below for the title and 15 above.
    icon->GetComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 10}, {-30, -50});
    item->_iconHolder.Reset(icon);

    Text* title = UIFactory::Label(rt, "", 30, true);
    title->GetComponent<RectTransform>()->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-10, 44});
    title->color = Color::White();
    title->raycastTarget = false;
    item->_titleLabel.Reset(title);

    Image* ad = UIFactory::Panel(rt, Color(0.05f, 0.05f, 0.08f, 0.6f));
    ad->GetGameObject()->SetName("AdPanel");
    ad->raycastTarget = false;
    ad->GetComponent<RectTransform>()->StretchToParent();
    Text* adLabel = UIFactory::Label(ad->GetComponent<RectTransform>(), "AD", 64, true);
    adLabel->color = Color::Bytes(255, 210, 70);
    adLabel->raycastTarget = false;
    adLabel->GetComponent<RectTransform>()->StretchToParent();
    item->_adPanel.Reset(ad->GetGameObject());

    Text* count = UIFactory::Label(rt, "", 34, true);
    count->GetGameObject()->SetName("AdCount");
    count->color = Color::White();
    count->raycastTarget = false;
    count->GetComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-10, 44});
    item->_adCount.Reset(count);

    Image* badge = UIFactory::Badge(rt, "NEW", Color::Bytes(230, 60, 60));
    badge->GetGameObject()->SetName("New");
    badge->raycastTarget = false;
    badge->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {-6, -6}, {96, 48});
    item->_newIcon.Reset(badge->GetGameObject());

    // The handler keeps a Ref instead of the bare pointer, because the window destroys its cells
    // on every tab switch.
    Ref<SandboxItem> self(item);
    button->onClick.Subscribe([self] { if (SandboxItem* i = self.Get()) i->Click(); });
    return item;
}

// Toilets come through here as well. The shortened name goes both into _name and into the stored
// preset, so the badge key, the unlock list and the spawn call agree on it. Redraw has to come
// last because it reads the kind, name and flag set above.
void SandboxItem::Set(const NextbotInfoPreset& preset) {
    _kind = Kind::Nextbot;
    _nextbot = preset;
    _nextbot.Name = _name = WithoutToilet(preset.Name);
    _markAsNew = preset.MarkAsNew;
    GetGameObject()->SetName("SandboxItem_Nextbot");
    if (Image* icon = _iconHolder.Get()) icon->sprite = Resources::LoadSprite(preset.Preview);
    Redraw();
}

void SandboxItem::Set(const AlliesInfoPreset& preset) {
    _kind = Kind::Ally;
    _ally = preset;
    _ally.Name = _name = WithoutToilet(preset.Name);
    _markAsNew = preset.MarkAsNew;
    GetGameObject()->SetName("SandboxItem_Allies");
    if (Image* icon = _iconHolder.Get()) icon->sprite = Resources::LoadSprite(preset.Preview);
    Redraw();
}

// The name is taken as it stands, as for building pieces; only nextbots, toilets and allies have
// "Toilet" cut out.
void SandboxItem::Set(const CarInfoPreset& preset) {
    _kind = Kind::Car;
    _car = preset;
    _name = preset.Name;
    _markAsNew = preset.MarkAsNew;
    GetGameObject()->SetName("SandboxItem_Car");
    if (Image* icon = _iconHolder.Get()) icon->sprite = Resources::LoadSprite(preset.Preview);
    Redraw();
}

void SandboxItem::Set(const ConstructObjectPreset& preset) {
    _kind = Kind::Construct;
    _construct = preset;
    _name = preset.Name;
    _markAsNew = preset.MarkAsNew;
    GetGameObject()->SetName("SandboxItem_Construct");
    if (Image* icon = _iconHolder.Get()) icon->sprite = Resources::LoadSprite(preset.Preview);
    Redraw();
}

// The prefix keeps equal names of different kinds apart, and a toilet counts as a nextbot: "Bob
// Toilet" gives "Enemy_Bob". The key is stored in the preferences, so a changed prefix would bring
// back badges already cleared.
std::string SandboxItem::BadgeKey() const {
    switch (_kind) {
        case Kind::Nextbot: return "Enemy_" + _name;
        case Kind::Ally: return "Allies_" + _name;
        case Kind::Car: return "Car_" + _name;
        case Kind::Construct: return "Construct_" + _name;
    }
    return _name;
}

// Each kind keeps its lock flag in its own preset; for nextbots it is TopSkin. Cars have none and
// are free from the start.
bool SandboxItem::AdOnly() const {
    switch (_kind) {
        case Kind::Nextbot: return _nextbot.TopSkin;
        case Kind::Ally: return _ally.AdOnly;
        case Kind::Construct: return _construct.AdOnly;
        case Kind::Car: return false;
    }
    return false;
}

// Looks up the shown name, the same string ClickCallback adds to the window's list. Without a
// window the answer is locked.
bool SandboxItem::Unlocked() const {
    const SandboxWindow* w = _window.Get();
    return w && w->IsUnlocked(_name);
}

bool SandboxItem::AdPanelShown() const { return _adPanel && _adPanel->ActiveSelf(); }
bool SandboxItem::NewBadgeShown() const { return _newIcon && _newIcon->ActiveSelf(); }
bool SandboxItem::AdCountShown() const { return _adCount && _adCount->GetGameObject()->ActiveSelf(); }
std::string SandboxItem::AdCountText() const { return _adCount ? _adCount->GetText() : std::string(); }

void SandboxItem::Redraw() {
    const bool locked = AdOnly() && !Unlocked();
    if (Text* title = _titleLabel.Get()) {
        title->SetText(_name);
        // Nextbots, toilets and allies are known by their pictures.
        title->GetGameObject()->SetActive(_kind == Kind::Car || _kind == Kind::Construct);
    }
    if (GameObject* ad = _adPanel.Get()) ad->SetActive(locked);
    if (Text* count = _adCount.Get()) {
        // One video unlocks at once, so a counter is shown just for allies that need two or more.
        bool show = _kind == Kind::Ally && locked && _ally.AdCount > 1;
        const SandboxWindow* w = _window.Get();
        // Without a window the iterator is a default one that must not be compared, hence the test
        // of w before the comparison with end().
        auto it = w ? w->AdItems.find(_name) : std::map<std::string, int>::const_iterator();
        if (show && w && it != w->AdItems.end()) {
            // With AdCount 3 and one video watched the label reads "1/3"; once the count reaches 3
            // it is hidden. An ally with no entry yet reads "0/3" from the other branch.
            show = it->second < _ally.AdCount;
            count->SetText(Format("{0}/{1}", it->second, _ally.AdCount));
        } else {
            count->SetText(Format("0/{0}", _ally.AdCount));
        }
        count->GetGameObject()->SetActive(show);
    }
    // A missing key reads as 0, so the badge stays on until MarkUsed stores 1.
    if (GameObject* badge = _newIcon.Get()) badge->SetActive(_markAsNew && PlayerPrefs::GetInt(BadgeKey(), 0) == 0);
}

// Things not marked as new leave the preferences untouched. Saving at once keeps the badge off
// after a restart.
void SandboxItem::MarkUsed() {
    if (!_markAsNew) return;
    if (GameObject* badge = _newIcon.Get()) badge->SetActive(false);
    PlayerPrefs::SetInt(BadgeKey(), 1);
    PlayerPrefs::Save();
}

void SandboxItem::Spawn() {
    SandboxWindow* w = _window.Get();
    if (!w) return;
    switch (_kind) {
        // Toilets and nextbots share one kind and preset type, so the open tab decides which of
        // the two is spawned.
        case Kind::Nextbot: w->SelectItem(_nextbot, w->CurrentTabId == SandboxWindow::ToiletsTab); break;
        case Kind::Ally: w->SelectItem(_ally); break;
        case Kind::Car: w->SelectItem(_car); break;
        case Kind::Construct: w->SelectItem(_construct); break;
    }
}

// A locked cell returns right after asking for the video: spawning and clearing the badge are then
// left to ClickCallback. Building pieces give no vibration.
void SandboxItem::Click() {
    if (_kind != Kind::Construct) LightTap();
    if (AdOnly() && !Unlocked()) {
        const std::string placement = "Sandbox_Spawn_" + WithoutSpaces(_name);
        Log::Info(placement);
        // The video outlasts this call, and the cell may be gone by the time it ends; the Ref lets
        // the callback notice that.
        Ref<SandboxItem> self(this);
        if (AdManager* ads = AdManager::Instance())
            ads->ShowRewardedVideo(placement, [self] { if (SandboxItem* i = self.Get()) i->ClickCallback(); });
        return;
    }
    Spawn();
    MarkUsed();
}

void SandboxItem::ClickCallback() {
    SandboxWindow* w = _window.Get();
    if (!w) return;
    if (_kind == Kind::Ally && _ally.AdCount > 1) {
        // The first video creates the entry at 0. With AdCount 3, the first and second videos
        // leave 1 and 2, redraw the counter and return; the third falls through to unlock and
        // spawn. The count lives in the window because cells are rebuilt on each tab switch.
        int& watched = w->AdItems[_name];
        watched += 1;
        if (watched < _ally.AdCount) {
            Redraw();
            return;
        }
        if (Text* count = _adCount.Get()) count->GetGameObject()->SetActive(false);
    }
    MarkUsed();
    // The test keeps a name from entering the list twice.
    if (!w->IsUnlocked(_name)) w->UnlockedAdItems.push_back(_name);
    Spawn();
    // Redraw is not called on this path, so the veil is taken off by hand, as the counter was
    // above.
    if (GameObject* ad = _adPanel.Get()) ad->SetActive(false);
}

}  // namespace game
