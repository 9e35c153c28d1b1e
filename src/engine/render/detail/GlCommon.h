#pragma once
/// Internal to the engine's drawing (included by .cpp files only): vertex layouts,
/// attribute slots and shader helpers shared by meshes and the Renderer; the UI
/// renderer builds its program with BuildProgram too.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine::gl {

/// Attribute slots shared by every program.
enum Attribute : uint32_t {
    APosition = 0, ANormal = 1, AUv = 2, AColor = 3,
    AModel0 = 4,  ///< 4..7: per-instance model matrix columns
    AInstanceColor = 8
};

uint32_t PackColor(const Color& c);

/// Static mesh vertex: 36 bytes.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    uint32_t color;
    /// Sets the attribute pointers of the bound GL_ARRAY_BUFFER.
    static void Bind();
};

/// Dynamic world-space vertex of sprites, particles and lines: 24 bytes.
struct QuadVertex {
    Vector3 position;
    Vector2 uv;
    uint32_t color;
    static void Bind();
};

/// True when the current context draws on the CPU (llvmpipe, softpipe, SwiftShader):
/// fill, not geometry, is what costs there. Read once per GL context.
bool SoftwareRasterizer();

/// Compiles and links; 0 and one log line on failure.
uint32_t BuildProgram(const std::string& vertex, const std::string& fragment, const char* name);

}  // namespace engine::gl
