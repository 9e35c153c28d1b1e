#pragma once
/// The fortune wheel's pictures, painted when first needed (no files, no GL):
/// the face (one coloured sector per prize, sector 0 centred at the top and the
/// others clockwise, as FortuneWheel::SectorAngle places them, with a studded
/// rim and a hub), the highlight of one sector (sector 0's place: turn it to
/// light another) and the pointer over the top.
#include <memory>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace game {

struct WheelArt {
    /// The sectors' colours in order (the palette repeats past its end).
    static engine::Color SectorColor(int sector);
    /// Square pictures `size` pixels wide.
    static engine::ImageData Face(int size, int sectors);
    static engine::ImageData SectorHighlight(int size, int sectors);
    /// A downward arrow, `width` x `width` * 1.25 pixels.
    static engine::ImageData Pointer(int width);
    /// The same as sprites, painted on first use and shared.
    static std::shared_ptr<engine::ui::UISprite> FaceSprite(int sectors);
    static std::shared_ptr<engine::ui::UISprite> HighlightSprite(int sectors);
    static std::shared_ptr<engine::ui::UISprite> PointerSprite();
    /// Where the face's parts end, as fractions of its radius.
    static constexpr float kHubRadius = 0.17f;
    static constexpr float kRimInner = 0.9f;
};

}  // namespace game
