#pragma once
/// Stylised pictures of a map drawn in software from its layout (no GPU):
/// the menu thumbnail (straight from above) and the loading-screen preview
/// (a three-quarter view from high up). Roofs and ceilings are left out so
/// indoor maps show their rooms. The content generator writes them as PNGs.
#include "engine/core/Core.h"
#include "game/maps/MapLayout.h"

namespace game {

enum class MapPictureKind { Thumbnail, Preview };

/// Draws the layout into a width x height RGBA picture (both 16..4096; other
/// sizes give an empty picture). Deterministic: the same layout gives the same pixels.
engine::ImageData RenderMapPicture(const MapLayout& layout, MapPictureKind kind, int width, int height);

}  // namespace game
