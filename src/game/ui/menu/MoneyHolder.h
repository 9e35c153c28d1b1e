#pragma once
/// The gold counter of the menus: a coin and the player's gold (Saves::State().Coins)
/// in money format. One at a time (a singleton); whoever changes the gold calls
/// Redraw, and the counter also redraws by itself on the frame after the gold
/// changed some other way, so it never shows a stale amount.
#include <cstdint>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

class MoneyHolder : public engine::Singleton<MoneyHolder> {
public:
    /// Builds the counter under `parent` (its rectangle is the caller's to place) and
    /// draws the current gold.
    static MoneyHolder* Create(engine::ui::RectTransform* parent);

    /// Writes the current gold into the label.
    void Redraw();
    /// What the label shows now.
    std::string Shown() const { return _valueLabel ? _valueLabel->GetText() : std::string(); }

    void Update() override;

private:
    engine::Ref<engine::ui::Text> _valueLabel;
    int64_t _drawn = -1;
};

}  // namespace game
