#pragma once
/// The wave bar of a mission map: one icon per wave in a row, each joined to the
/// next by a segment that fills as the wave goes (kills of a counted wave, time
/// of a timed one). The last icon has no segment after it.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

/// How a wave's icon is drawn.
enum class WaveState { Passed = 0, Current = 1, Future = 2, Finish = 3 };

/// The segment that leads from a wave to the next: a filled image, 0 to 1.
class WayToWaveImage : public engine::Component {
public:
    engine::Ref<engine::ui::Image> fillBar;
    /// Stops a running fill animation; `isPermanent` sets the fill at once, otherwise it
    /// is animated there over 0.1 s.
    void SetProgress(float p, bool isPermanent);
    float Fill() const;

private:
    engine::Routine FillTo(float from, float to);
    engine::RoutineHandle _fillTween;
};

/// One wave's icon and the segment after it.
class WaveImage : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _waveIcon;
    std::string _passedIcon, _currentIcon, _futureIcon, _finishIcon;
    engine::Ref<WayToWaveImage> wayToWaveImage;

    /// Shows the default picture of `state` (tinted for it); Finish also hides the
    /// segment. False (nothing changed) for a value outside the enumeration.
    bool SetIcon(WaveState state);
    /// Shows `picture` in place of the default one.
    void SetIcon(const std::string& picture);
    /// Multiplies the icon's scale.
    void SetWaveImageSize(float factor);
    /// Hides the segment.
    void TurnOffProgress();
    void SetProgress(float p, bool isPermanent);
    /// The segment shows (not the last icon, not finished).
    bool ProgressShown() const;
    WaveState State() const { return _state; }
    std::string Picture() const { return _picture; }

private:
    WaveState _state = WaveState::Future;
    std::string _picture;
};

class WavesFillBar : public engine::Component {
public:
    /// Builds the bar (hidden) under `parent`, a row centred on `position`.
    static WavesFillBar* Create(engine::ui::RectTransform* parent, engine::Vector2 position);

    /// Keeps the lists, creates `wavesCount` elements and shows the bar.
    void Init(int wavesCount, const std::vector<std::string>& icons, const std::vector<float>& size);
    /// Destroys every created element and empties the lists.
    void Clear();
    /// Clears, then creates element 0 as Current and every other as Future.
    void CreateElements(int count);
    /// Wave i becomes the current one: its segment empty at once (earlier ones passed).
    void SetCurrentWave(int i);
    /// Wave i is passed: its segment full at once.
    void SetPassedWave(int i);
    /// Wave i's segment shows p at once.
    void SetProgress2(int i, float p);
    /// Hides the bar.
    void Hide();
    bool Shown() const;

    int Count() const { return int(_waveImages.size()); }
    WaveImage* Element(int i) const;

    engine::Ref<engine::ui::RectTransform> _holder;

private:
    void CreateElement(int i, WaveState state);

    std::vector<engine::Ref<engine::GameObject>> _waveObjects;
    std::vector<engine::Ref<WaveImage>> _waveImages;
    std::vector<std::string> _icons;
    std::vector<float> _size;
};

/// Pulses its object's scale between its scale and `scale` times it, `time` seconds
/// each way, for as long as the object lives (the current wave's highlight).
class SizeWave : public engine::Component {
public:
    float scale = 1.3f;
    float time = 1.2f;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine Pulse();
};

}  // namespace game
