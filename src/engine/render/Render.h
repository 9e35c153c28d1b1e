#pragma once
/// The renderer's public header: textures, picture files, meshes, materials,
/// cameras, renderers of meshes, sprites, lines and particles, outlines, the
/// scene's light and fog, and the Renderer system that draws them with
/// OpenGL ES 3.0. Game code includes only this header; GL stays in the .cpp files.
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/render/RenderDemo.h"
