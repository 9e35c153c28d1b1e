#pragma once
/// The fortune wheel: a wheel of eight coloured sectors, each with its prize's picture,
/// under a pointer at the top; a spin for 300 gold or for
/// a rewarded video. The prize is drawn, paid and saved the moment the spin
/// starts; the highlight then runs round the sectors, slowing down, and stops on
/// that very sector. The close button is hidden while the highlight runs.
/// Registered in Interface::Windows(). The rules live in FortuneWheel.
#include <functional>
#include <vector>

#include "engine/ui/UI.h"
#include "game/ui/WindowCore.h"
#include "game/ui/menu/FortuneWheel.h"

namespace game {

class RouletteWindow : public WindowCore {
public:
    /// Builds the sectors, the spin buttons and the result line inside the frame's content.
    void Build(engine::ui::RectTransform* content);
    /// Does nothing while the store is open; otherwise hides the highlights and opens.
    void Show() override;
    /// Refused while a spin runs; otherwise hides and brings the menu's panels back.
    void Hide() override;
    /// The close button: hides only between spins.
    void TryToHide();
    /// The gold shown; the gold spin button is interactable exactly with at least the spin's price.
    void Redraw();
    /// The spin buttons: `ad` for the video one.
    void Spin(bool ad);
    void ShowSelections(bool active);
    /// Turns the wheel toward the highlighted sector, so that it stops under the pointer.
    void Update() override;
    /// The wheel's turn now and where it is heading (degrees counter-clockwise; the sector
    /// under the pointer at a turn of n sectors' span is sector n modulo the count).
    float WheelTurn() const { return _turn; }
    float WheelTurnTarget() const { return _turnTo; }

    bool Spinning() const { return _spinning; }
    /// The sector highlighted now (-1: none).
    int Highlighted() const { return _highlighted; }
    /// The sector the running or last spin was drawn to stop on (-1: none yet).
    int DrawnSector() const { return _drawnSector; }
    const FortuneWheel::Prize& LastPrize() const { return _lastPrize; }
    int SectorCount() const { return int(_sectors.size()); }
    engine::ui::Button* GoldSpinButton() const { return _goldSpinButton.Get(); }
    engine::ui::Button* VideoSpinButton() const { return _videoSpinButton.Get(); }
    const engine::ui::Text* ResultLabel() const { return _resultLabel.Get(); }
    const engine::ui::Text* GoldLabel() const { return _goldLabel.Get(); }
    /// The wheel (its face, the sectors' pictures and captions, the pointer at its top).
    engine::ui::RectTransform* WheelRect() const { return _wheel.Get(); }
    const engine::ui::Image* SectorIcon(int sector) const { return _sectors[size_t(sector)].icon.Get(); }
    const engine::GameObject* SectorHighlight(int sector) const { return _sectors[size_t(sector)].highlight.Get(); }
    /// The slowdown curve (scene data); FortuneWheel::SpeedCurve unless replaced.
    std::function<float(float)> speedCurve = FortuneWheel::SpeedCurve;

private:
    struct Sector {
        engine::Ref<engine::ui::Image> icon;
        engine::Ref<engine::GameObject> highlight;
    };
    /// Paints the wheel's pictures (once) and each sector's prize picture (each opening).
    void DrawWheel();
    void CallbackSpin();
    void Highlight(int sector);
    static engine::Routine SpinRoutine(engine::Ref<RouletteWindow> self, int steps);
    void SpinEnded();

    std::vector<Sector> _sectors;
    engine::Ref<engine::ui::Button> _goldSpinButton;
    engine::Ref<engine::ui::Button> _videoSpinButton;
    engine::Ref<engine::GameObject> _buttonsRoot;
    engine::Ref<engine::ui::Button> _closeButton;
    engine::Ref<engine::ui::Text> _resultLabel;
    engine::Ref<engine::ui::RectTransform> _content;
    engine::Ref<engine::ui::RectTransform> _wheel;
    engine::Ref<engine::ui::Image> _face;
    engine::Ref<engine::ui::Image> _pointer;
    engine::Ref<engine::ui::Text> _goldLabel;
    bool _spinning = false;
    bool _wheelPainted = false;
    /// The turn: from `_turnFrom` to `_turnTo` over `_turnFor` seconds of game time.
    float _turn = 0, _turnFrom = 0, _turnTo = 0, _turnFor = 0, _turnElapsed = 0;
    int _highlighted = -1;
    int _drawnSector = -1;
    FortuneWheel::Prize _lastPrize;
};

}  // namespace game
