#pragma once
/// Generated content for the match's bodies and faces, shared between every
/// object that shows it: GPU-side pictures and model meshes by resource name,
/// cached for the life of the program. A missing file gives nullptr (the
/// loader logs one line) and the caller shows a plain shape instead.
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace game {

/// The picture "Textures/..." as a texture for sprites and materials, or nullptr.
engine::TexturePtr MatchTexture(const std::string& name);
/// The model "Models/..." with its parts merged into one mesh, or nullptr.
engine::MeshPtr MatchMesh(const std::string& name);

}  // namespace game
