#pragma once
/// The renderer's public header: picture files, textures, meshes and shapes,
/// materials, cameras, renderers of meshes, sprites, lines and particles,
/// outlines, the scene's light and fog, and the Renderer system that draws them
/// with OpenGL ES 3.0. Game code includes only this header; GL stays in the .cpp files.
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDemo.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"
