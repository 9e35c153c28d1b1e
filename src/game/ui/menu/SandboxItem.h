#pragma once
/// One cell of the sandbox spawner: a nextbot (or toilet), an ally, a car or a
/// building piece. It shows the thing's picture and name, an ad panel while the
/// thing is locked behind a rewarded video, a video counter for allies that
/// need several, and a "new" badge until the thing is first spawned. Tapping it
/// spawns the thing, or asks for the video that unlocks it.
#include <string>

#include "engine/ui/UI.h"
#include "game/data/Configuration.h"

namespace game {

class SandboxWindow;

class SandboxItem : public engine::Component {
public:
    enum class Kind { Nextbot, Ally, Car, Construct };

    /// Builds an empty cell under `row` (the window's row of five).
    static SandboxItem* Create(engine::ui::RectTransform* row, SandboxWindow* window);

    void Set(const NextbotInfoPreset& preset);
    void Set(const AlliesInfoPreset& preset);
    void Set(const CarInfoPreset& preset);
    void Set(const ConstructObjectPreset& preset);

    /// The cell's button (spawn, or the video that unlocks).
    void Click();
    /// A rewarded video of this cell finished.
    void ClickCallback();

    Kind ItemKind() const { return _kind; }
    /// The name shown and stored (a toilet's without the word "Toilet").
    const std::string& DisplayedName() const { return _name; }
    /// The preference key of the "new" badge.
    std::string BadgeKey() const;
    bool AdPanelShown() const;
    bool NewBadgeShown() const;
    bool AdCountShown() const;
    std::string AdCountText() const;
    engine::ui::Button* ClickButton() const { return _button.Get(); }

    /// The name with every "Toilet" taken out, trimmed.
    static std::string WithoutToilet(const std::string& name);

private:
    bool AdOnly() const;
    bool Unlocked() const;
    void Redraw();
    void MarkUsed();
    void Spawn();

    Kind _kind = Kind::Nextbot;
    std::string _name;
    bool _markAsNew = false;
    NextbotInfoPreset _nextbot;
    AlliesInfoPreset _ally;
    CarInfoPreset _car;
    ConstructObjectPreset _construct;
    engine::Ref<SandboxWindow> _window;
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Text> _titleLabel;
    engine::Ref<engine::ui::Image> _iconHolder;
    engine::Ref<engine::GameObject> _adPanel;
    engine::Ref<engine::ui::Text> _adCount;
    engine::Ref<engine::GameObject> _newIcon;
};

}  // namespace game
