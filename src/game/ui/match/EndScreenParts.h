#pragma once
/// Pieces the small end-of-life windows share (spectating, mission complete,
/// mission failed): a full-screen window element with a veil, centred text lines
/// and buttons, and the haptic pulses they play.
#include <functional>
#include <string>

#include "engine/ui/UI.h"

namespace game {

/// A full-screen element named `name` under `canvasRoot` with a veil of `veilAlpha`.
engine::ui::RectTransform* EndScreenRoot(engine::ui::RectTransform* canvasRoot, const std::string& name,
                                         float veilAlpha);
/// A centred text line at `position` (reference units from the centre).
engine::ui::Text* EndScreenLine(engine::ui::RectTransform* parent, float size, engine::Color color,
                                engine::Vector2 position, engine::Vector2 extent);
/// A button named `name` whose click runs `onClick`.
engine::ui::Button* EndScreenButton(engine::ui::RectTransform* parent, const char* name, const std::string& label,
                                    engine::Color color, engine::Vector2 position, engine::Vector2 extent,
                                    std::function<void()> onClick);

/// Haptic pulses of the end screens (only while haptics are on).
enum class HapticPulse { Light, Success, Failure };
void PlayHaptic(HapticPulse pulse);

}  // namespace game
