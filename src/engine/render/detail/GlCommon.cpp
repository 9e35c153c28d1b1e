/*
 * Shared GL groundwork: detects CPU rendering, packs colours, describes vertex layouts and builds
 * shader programs. The pieces meet in the attribute slots: BuildProgram ties shader input names to
 * fixed slots, and the Bind methods point those same slots into the vertex buffer, so a layout
 * works with programs built here without looking up locations. PackColor produces the four bytes
 * that both layouts read back as a normalized colour.
 */
#include "engine/render/detail/GlCommon.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine::gl {

bool SoftwareRasterizer() {
    // The answer is cached for one graphics generation. While the generation is 0 no GL call is
    // made and the result is false.
    static uint32_t generation = 0;
    static bool software = false;
    if (generation != Platform::GraphicsGeneration()) {
        generation = Platform::GraphicsGeneration();
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string name = renderer ? renderer : "";
        software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                   name.find("SwiftShader") != std::string::npos || name.find("Software") != std::string::npos;
#ifdef __EMSCRIPTEN__
        // A browser names its WebGL "WebKit WebGL"; the device behind it, where the browser
        // tells, is the unmasked renderer (a software one draws as slowly as llvmpipe).
        software = software || EM_ASM_INT({
            var gl = GL.currentContext && GL.currentContext.GLctx;
            var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
            var unmasked = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : String();
            return /llvmpipe|softpipe|SwiftShader|Software/i.test(unmasked) ? 1 : 0;
        }) != 0;
#endif
    }
    return software;
}

uint32_t PackColor(const Color& c) {
    // Clamps, then rounds to the nearest byte; red lands in the lowest one. Colour (1, 0.5, 0, 1)
    // gives 255, 128, 0, 255 and packs to 0xFF0080FF, which a little-endian machine stores in the
    // order r, g, b, a.
    auto b = [](float v) { return uint32_t(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void MeshVertex::Bind() {
    const GLsizei s = sizeof(MeshVertex);
    glEnableVertexAttribArray(APosition);
    // With a buffer bound, the last argument is a byte offset into it, not an address. The call
    // records the buffer bound right now, so the vertex buffer must be bound before Bind.
    glVertexAttribPointer(APosition, 3, GL_FLOAT, GL_FALSE, s, (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(ANormal);
    glVertexAttribPointer(ANormal, 3, GL_FLOAT, GL_FALSE, s, (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(AUv);
    glVertexAttribPointer(AUv, 2, GL_FLOAT, GL_FALSE, s, (void*)offsetof(MeshVertex, uv));
    glEnableVertexAttribArray(AColor);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0 and undoes PackColor.
    glVertexAttribPointer(AColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, (void*)offsetof(MeshVertex, color));
}

void QuadVertex::Bind() {
    const GLsizei s = sizeof(QuadVertex);
    glEnableVertexAttribArray(APosition);
    glVertexAttribPointer(APosition, 3, GL_FLOAT, GL_FALSE, s, (void*)offsetof(QuadVertex, position));
    // Quads carry no normal. Left enabled, the slot would keep fetching through whatever pointer a
    // mesh layout set earlier.
    glDisableVertexAttribArray(ANormal);
    glEnableVertexAttribArray(AUv);
    glVertexAttribPointer(AUv, 2, GL_FLOAT, GL_FALSE, s, (void*)offsetof(QuadVertex, uv));
    glEnableVertexAttribArray(AColor);
    glVertexAttribPointer(AColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, (void*)offsetof(QuadVertex, color));
}

namespace {
// Returns 0 after logging the driver's message and deleting the shader, so a failed compile leaves
// no object behind.
GLuint Compile(GLenum type, const std::string& src, const char* name) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("Shader ") + name + " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

uint32_t BuildProgram(const std::string& vertex, const std::string& fragment, const char* name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name), fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    if (!vs || !fs) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Slot bindings take effect only at link time, so they must come before glLinkProgram. A name
    // the shader does not use is harmless. aModel is bound at its first column and, as a 4x4
    // matrix, takes slots 4 to 7.
    glBindAttribLocation(p, APosition, "aPosition");
    glBindAttribLocation(p, ANormal, "aNormal");
    glBindAttribLocation(p, AUv, "aUv");
    glBindAttribLocation(p, AColor, "aColor");
    glBindAttribLocation(p, AModel0, "aModel");
    glBindAttribLocation(p, AInstanceColor, "aInstanceColor");
    glLinkProgram(p);
    // The shaders are still attached, so this only marks them; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("Shader ") + name + " does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine::gl
