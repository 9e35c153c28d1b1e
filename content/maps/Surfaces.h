#pragma once
// Tileable surface pictures for the maps ("Textures/Surfaces/<Name>"): light,
// mostly grey patterns that the map materials tint.
#include <string>

#include "engine/core/MeshData.h"

namespace mapgen {

/// The picture for a surface name ("Brick", "Tiles", ...); unknown names get a plain speckle.
engine::ImageData SurfacePicture(const std::string& name, int size = 128);

}  // namespace mapgen
