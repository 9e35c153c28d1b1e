#pragma once
/// The game's interface look, generated in code: rounded panels with soft
/// shading and outlines, chunky cartoon buttons with a darker lip (and a pressed
/// variant without it), round badges, bar tracks and fills, check boxes, marks
/// and slider knobs. Sprites are white-based so an Image colour tints them.
#include <memory>

#include "engine/core/MeshData.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

struct UISkin {
    std::shared_ptr<UISprite> panel;          ///< rounded panel, 9-sliced
    std::shared_ptr<UISprite> panelInset;     ///< darker sunken area (lists, fields)
    std::shared_ptr<UISprite> button;         ///< raised button with a lip
    std::shared_ptr<UISprite> buttonPressed;  ///< the same pushed down
    std::shared_ptr<UISprite> badge;          ///< round counter badge
    std::shared_ptr<UISprite> barTrack;       ///< progress bar background
    std::shared_ptr<UISprite> barFill;        ///< progress bar fill with highlight
    std::shared_ptr<UISprite> checkBox;
    std::shared_ptr<UISprite> checkMark;
    std::shared_ptr<UISprite> knob;           ///< slider handle
    std::shared_ptr<UISprite> circle;         ///< plain disc (radial fills, icons)
    std::shared_ptr<UISprite> ring;           ///< outlined disc

    /// The shared skin, generated on first use (no GL needed).
    static const UISkin& Default();
};

/// Pixel generators behind the skin (also used by content sheets).
namespace SkinPainter {
/// A rounded rectangle: fill with a vertical shade, outline, optional bottom lip.
ImageData RoundedBox(int width, int height, float radius, float outline, float lip, float shade);
ImageData Disc(int size, float outline, bool ringOnly);
ImageData CheckMark(int size);
}

}  // namespace engine::ui
