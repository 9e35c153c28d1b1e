#include "engine/ui/UIRenderer.h"

#include <GLES3/gl3.h>
#include <SDL.h>


#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/GlCommon.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void UICamera::Set(const Matrix4x4& view, const Matrix4x4& projection) {
    viewProjection = projection * view;
    rotation = glm::quat_cast(glm::inverse(view));
    valid = true;
}

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aEdge;
uniform mat4 uMvp;
out vec2 vUV;
out vec4 vColor;
out float vEdge;
void main() {
    vUV = aUV;
    vColor = aColor;
    vEdge = aEdge;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Glyphs: a distance field turned into coverage. Everything else (images, panels,
// hit areas that show nothing are never sent) takes the plain texel path below,
// which a software rasterizer runs several times faster.
const char* kTextFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
in vec2 vUV;
in vec4 vColor;
in float vEdge;
out vec4 fragColor;
void main() {
    float d = texture(uTex, vUV).r;
    float w = max(fwidth(d) * 0.7, 0.004);
    float a = smoothstep(vEdge - w, vEdge + w, d);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

const char* kPlainFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
in vec2 vUV;
in vec4 vColor;
in float vEdge;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUV) * vColor;
}
)";

// Plain colour: panels' fills, carets, untextured graphics. No texture fetch; drawn
// without blending when opaque.
const char* kSolidFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
in float vEdge;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

/// How a batch's pixels are made.
enum class Fill : uint8_t {
    Texels,       ///< texture times colour, blended
    Glyphs,       ///< distance-field coverage, blended
    Solid,        ///< colour only, blended
    SolidOpaque,  ///< colour only, every vertex opaque: written without blending
};

struct GlVertex {
    float x, y, z;
    float u, v;
    uint8_t rgba[4];
    float edge;
};

uint8_t Byte(float v) { return uint8_t(std::lround(Mathf::Clamp01(v) * 255.0f)); }

bool GlReady() { return SDL_GL_GetCurrentContext() != nullptr; }

struct DrawContext {
    UIRenderer* renderer;
    Matrix4x4 mvp;
    Matrix4x4 canvasToWorld;  // canvas units -> the space mvp expects
    bool depth;
    bool screenSpace;
    float scale;  // canvas -> pixels for clip rectangles
};

/// Each walked canvas's context and the end of its items.
using CanvasEnds = std::vector<std::pair<DrawContext, size_t>>;


/// One graphic's mesh as the tree walk found it, drawn once every canvas is walked.
struct DrawItem {
    UIMesh mesh;
    UITexture* texture = nullptr;
    Affine2 toCanvas{1.0f};
    float alpha = 1;
    bool clipped = false;
    Rect clip;
    bool hidden = false;  ///< every pixel it would change is painted over by a later opaque fill
};

/// The frame's items; their meshes keep their storage from frame to frame.
struct DrawItems {
    std::vector<DrawItem> list;
    size_t count = 0;
    bool screenSpace = true;  ///< of the canvas being walked
    DrawItem& Next(UITexture* texture, const Affine2& toCanvas, float alpha, bool clipped, const Rect& clip) {
        if (count == list.size()) list.emplace_back();
        DrawItem& it = list[count++];
        it.mesh.Clear();
        it.texture = texture;
        it.toCanvas = toCanvas;
        it.alpha = alpha;
        it.clipped = clipped;
        it.clip = clip;
        it.hidden = false;
        return it;
    }
};

}  // namespace

void ReleaseUITexture(uint32_t handle) {
    if (handle && GlReady()) {
        GLuint h = handle;
        glDeleteTextures(1, &h);
    }
}

struct UIRenderer::Gl {
    GLuint program = 0;  // non-zero once both programs linked
    GLuint vao = 0, vbo = 0, ebo = 0, white = 0;
    bool failed = false;
    std::vector<GlVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<uint32_t> remap;  // mesh vertex -> batch vertex, while a mesh is added
    // Current batch state.
    GLuint texture = 0;
    UITexture* textureSource = nullptr;
    bool scissor = false;
    Rect clip;
    Matrix4x4 mvp{1.0f};
    bool depth = false;
    Fill fill = Fill::Texels;
    int drawCalls = 0;
    int drawnVertices = 0;
    int64_t uploadedBytes = 0;  // texture bytes sent to GL, ever
    DrawItems items;  // world canvases, walked after the main camera
    CanvasEnds worldEnds;
    DrawItems screenItems;  // screen canvases, walked before the world draws
    CanvasEnds screenEnds;

    /// One linked program and its uniforms.
    struct Program {
        GLuint id = 0;
        GLint mvp = -1, tex = -1;
    };
    Program text, plain, solid;

    static Program Link(const char* fragment, const char* name) {
        Program p;
        // The world renderer's shader builder (one log line naming the program on failure).
        p.id = gl::BuildProgram(kVertex, fragment, name);
        if (!p.id) return {};
        p.mvp = glGetUniformLocation(p.id, "uMvp");
        p.tex = glGetUniformLocation(p.id, "uTex");
        return p;
    }

    bool Init() {
        if (program || failed) return !failed;
        text = Link(kTextFragment, "UI text");
        plain = Link(kPlainFragment, "UI");
        solid = Link(kSolidFragment, "UI solid");
        if (!text.id || !plain.id || !solid.id) {
            if (text.id) glDeleteProgram(text.id);
            if (plain.id) glDeleteProgram(plain.id);
            if (solid.id) glDeleteProgram(solid.id);
            failed = true;
            return false;
        }
        program = plain.id;
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex), (void*)offsetof(GlVertex, x));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), (void*)offsetof(GlVertex, u));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex), (void*)offsetof(GlVertex, rgba));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(GlVertex), (void*)offsetof(GlVertex, edge));
        glBindVertexArray(0);
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return true;
    }

    GLuint Upload(UITexture* t) {
        if (!t) return white;
        if (t->externalHandle) return t->externalHandle;
        if (t->source) {
            const uint32_t h = t->source->NativeHandle();
            return h ? h : white;
        }
        t->EnsurePixels();
        if (t->width <= 0 || t->height <= 0 ||
            t->pixels.size() < size_t(t->width) * size_t(t->height) * size_t(t->channels))
            return white;
        if (t->glHandle && t->glGeneration != Platform::GraphicsGeneration()) {
            // Made under an earlier context (a test, a recreated window): that name means nothing here.
            t->glHandle = 0;
            t->glPixels.clear();
        }
        if (t->glHandle && t->glVersion == t->version) return t->glHandle;
        const size_t rowBytes = size_t(t->width) * size_t(t->channels);
        const size_t bytes = rowBytes * size_t(t->height);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLenum format = t->channels == 1 ? GL_RED : GL_RGBA;
        if (t->glHandle && t->glPixels.size() == bytes) {
            // Only the rows that changed since the last upload (new glyphs fill a few).
            int top = 0, bottom = t->height;
            while (top < bottom && std::memcmp(&t->pixels[size_t(top) * rowBytes], &t->glPixels[size_t(top) * rowBytes], rowBytes) == 0)
                ++top;
            while (bottom > top &&
                   std::memcmp(&t->pixels[size_t(bottom - 1) * rowBytes], &t->glPixels[size_t(bottom - 1) * rowBytes], rowBytes) == 0)
                --bottom;
            if (bottom > top) {
                glBindTexture(GL_TEXTURE_2D, t->glHandle);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, t->width, bottom - top, format, GL_UNSIGNED_BYTE,
                                &t->pixels[size_t(top) * rowBytes]);
                std::copy(t->pixels.begin() + std::ptrdiff_t(size_t(top) * rowBytes),
                          t->pixels.begin() + std::ptrdiff_t(size_t(bottom) * rowBytes),
                          t->glPixels.begin() + std::ptrdiff_t(size_t(top) * rowBytes));
                uploadedBytes += int64_t(size_t(bottom - top) * rowBytes);
            }
            t->glVersion = t->version;
            return t->glHandle;
        }
        const bool changedBefore = t->glHandle != 0;
        if (!t->glHandle) {
            GLuint h = 0;
            glGenTextures(1, &h);
            t->glHandle = h;
            t->glGeneration = Platform::GraphicsGeneration();
        }
        glBindTexture(GL_TEXTURE_2D, t->glHandle);
        glTexImage2D(GL_TEXTURE_2D, 0, t->channels == 1 ? GL_R8 : GL_RGBA8, t->width, t->height, 0, format,
                     GL_UNSIGNED_BYTE, t->pixels.data());
        uploadedBytes += int64_t(bytes);
        // Atlases grow glyph by glyph; other textures keep a copy once they change.
        if (t->channels == 1 || changedBefore) t->glPixels.assign(t->pixels.begin(), t->pixels.begin() + std::ptrdiff_t(bytes));
        else t->glPixels.clear();
        const GLint filter = t->linearFilter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t->glVersion = t->version;
        return t->glHandle;
    }

    void Flush() {
        if (indices.empty()) return;
        // The atlas may have grown while this batch was built.
        const bool solidFill = fill == Fill::Solid || fill == Fill::SolidOpaque;
        const Program& p = fill == Fill::Glyphs ? text : solidFill ? solid : plain;
        glUseProgram(p.id);
        glUniformMatrix4fv(p.mvp, 1, GL_FALSE, &mvp[0][0]);
        if (!solidFill) {
            GLuint tex = textureSource ? Upload(textureSource) : white;
            glUniform1i(p.tex, 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
        }
        if (fill == Fill::SolidOpaque) glDisable(GL_BLEND);
        else glEnable(GL_BLEND);
        if (scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(GLint(std::floor(clip.x)), GLint(std::floor(clip.y)), GLsizei(std::ceil(clip.width)),
                      GLsizei(std::ceil(clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (depth) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GlVertex)), vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
        drawnVertices += int(vertices.size());
        vertices.clear();
        indices.clear();
    }

    void SetState(UITexture* source, bool useScissor, const Rect& clipRect, const Matrix4x4& m, bool depthTest,
                  Fill f) {
        if (f == Fill::Solid || f == Fill::SolidOpaque) source = nullptr;  // no texture: any batch of colour will do
        const bool same = source == textureSource && useScissor == scissor && (!useScissor || clipRect == clip) &&
                          m == mvp && depthTest == depth && f == fill;
        if (same) return;
        Flush();
        fill = f;
        textureSource = source;
        scissor = useScissor;
        clip = clipRect;
        mvp = m;
        depth = depthTest;
    }
};

int64_t UIRenderer::UploadedTextureBytes() const { return _gl->uploadedBytes; }

UIRenderer::UIRenderer() : _gl(std::make_unique<Gl>()) {
    _afterCamera = Renderer::AfterCameraDrawn.Subscribe([this](Camera& camera) {
        if (&camera == Camera::Main()) DrawWorldCanvases(camera);
    });
    // The screen canvases are walked first: the world leaves out what their opaque fills cover.
    _covers = Renderer::CoversAfterWorld.Subscribe([this](std::vector<Vector4>& covers) {
        Engine* engine = Engine::Current();
        if ((engine && engine->Headless()) || !GlReady() || !Scene::Current() || !_gl->Init()) return;
        EventSystem::LayoutAllCanvases(*Scene::Current());
        CollectScreen(&covers);
    });
}
UIRenderer::~UIRenderer() {
    Renderer::AfterCameraDrawn.Unsubscribe(_afterCamera);
    Renderer::CoversAfterWorld.Unsubscribe(_covers);
    if (_gl && _gl->program && GlReady()) {
        glDeleteProgram(_gl->text.id);
        glDeleteProgram(_gl->plain.id);
        glDeleteProgram(_gl->solid.id);
        glDeleteBuffers(1, &_gl->vbo);
        glDeleteBuffers(1, &_gl->ebo);
        glDeleteVertexArrays(1, &_gl->vao);
        glDeleteTextures(1, &_gl->white);
    }
}


static void DrawMesh(UIRenderer::Gl& gl, const UIMesh& mesh, UITexture* texture, const Affine2& toCanvas,
                     const DrawContext& ctx, float alpha, bool clipped, const Rect& clip) {
    if (mesh.indices.empty()) return;
    // A mesh whose every vertex rounds to alpha 0 changes no pixel: hit areas and
    // faded elements keep taking pointers but cost no fill.
    bool visible = false, glyphMesh = false, anyPlain = false, plainOpaque = true;
    for (const UIVertex& v : mesh.vertices) {
        const uint8_t a = Byte(v.color.a * alpha);
        visible = visible || a > 0;
        glyphMesh = glyphMesh || v.sdfEdge > 0;
        const bool plain = !texture || v.plain;
        anyPlain = anyPlain || plain;
        if (plain) plainOpaque = plainOpaque && a == 255;
    }
    if (!visible) return;
    // part: 0 every triangle, 1 the plain ones, 2 the textured ones.
    std::vector<uint32_t>& remap = gl.remap;
    const auto put = [&](Fill fill, int part) {
        gl.SetState(texture, clipped, clip, ctx.mvp, ctx.depth, fill);
        remap.assign(mesh.vertices.size(), UINT32_MAX);
        const auto vertex = [&](uint32_t i) {
            if (remap[i] == UINT32_MAX) {
                const UIVertex& v = mesh.vertices[i];
                const Vector2 c = TransformPoint2(toCanvas, v.position);
                const glm::vec4 w = ctx.canvasToWorld * glm::vec4(c, 0, 1);
                remap[i] = uint32_t(gl.vertices.size());
                gl.vertices.push_back(GlVertex{w.x, w.y, w.z, v.uv.x, v.uv.y,
                                               {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a * alpha)},
                                               v.sdfEdge});
            }
            return remap[i];
        };
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            if (part != 0) {
                const bool plain = mesh.vertices[a].plain && mesh.vertices[b].plain && mesh.vertices[c].plain;
                if (plain != (part == 1)) continue;
            }
            const uint32_t ga = vertex(a), gb = vertex(b), gc = vertex(c);
            gl.indices.insert(gl.indices.end(), {ga, gb, gc});
        }
    };
    const Fill solid = plainOpaque ? Fill::SolidOpaque : Fill::Solid;
    if (glyphMesh) put(Fill::Glyphs, 0);
    else if (!texture) put(solid, 0);
    else if (!anyPlain) put(Fill::Texels, 0);
    else {
        // A panel: its plain centre, then its textured rim (they do not overlap).
        put(solid, 1);
        put(Fill::Texels, 2);
    }
}

namespace {

/// A window rectangle in pixels.
struct Box {
    float x0, y0, x1, y1;
};

/// Later opaque fills hide what lies under them: an item whose pixels all fall inside
/// one is left out, and the plain quads of colour (a veil over the window) lose the part
/// under one. Both are exact: whatever is left out is painted over, blending off.
/// Pixels are the window's (screen canvases only).
void HideCovered(DrawItems& items, const CanvasEnds& ends, std::vector<Vector4>* out) {
    std::vector<Box> covers;  // opaque plain quads of the items after the one looked at
    constexpr float kMinCover = 32.0f;  // smaller fills hide too little to be worth the test
    for (size_t c = ends.size(); c-- > 0;) {
        const DrawContext& ctx = ends[c].first;
        const size_t begin = c ? ends[c - 1].second : 0;
        for (size_t i = ends[c].second; i-- > begin;) {
            DrawItem& it = items.list[i];
            UIMesh& mesh = it.mesh;
            if (mesh.indices.empty()) continue;
            const auto pixel = [&](Vector2 p) {
                const glm::vec4 w = ctx.canvasToWorld * glm::vec4(TransformPoint2(it.toCanvas, p), 0, 1);
                return Vector2(w.x, w.y);
            };
            // The scissor a clipped item is drawn with.
            Box scissor{-1e30f, -1e30f, 1e30f, 1e30f};
            if (it.clipped) {
                const float x = std::floor(it.clip.x), y = std::floor(it.clip.y);
                scissor = {x, y, x + std::ceil(it.clip.width), y + std::ceil(it.clip.height)};
            }
            bool glyphs = false, plainOpaque = true;
            Box bounds{1e30f, 1e30f, -1e30f, -1e30f};
            for (const UIVertex& v : mesh.vertices) {
                glyphs = glyphs || v.sdfEdge > 0;
                if ((!it.texture || v.plain) && Byte(v.color.a * it.alpha) != 255) plainOpaque = false;
                const Vector2 p = pixel(v.position);
                bounds = {std::min(bounds.x0, p.x), std::min(bounds.y0, p.y), std::max(bounds.x1, p.x),
                          std::max(bounds.y1, p.y)};
            }
            bounds = {std::max(bounds.x0, scissor.x0), std::max(bounds.y0, scissor.y0), std::min(bounds.x1, scissor.x1),
                      std::min(bounds.y1, scissor.y1)};
            // Pixel centres an item changes lie in its bounds; strictly inside a cover they
            // are the cover's (the margin allows for the rasterizer's vertex snapping).
            constexpr float kMargin = 0.05f;
            const auto inside = [&](const Box& b, const Box& cover) {
                return b.x0 >= cover.x0 + kMargin && b.y0 >= cover.y0 + kMargin && b.x1 <= cover.x1 - kMargin &&
                       b.y1 <= cover.y1 - kMargin;
            };
            if (std::any_of(covers.begin(), covers.end(), [&](const Box& cv) { return inside(bounds, cv); })) {
                it.hidden = true;
                continue;
            }
            // The mesh's axis-aligned plain quads (as UIMesh::AddQuad lays them out).
            const size_t quadIndices = mesh.indices.size();
            const size_t newCovers = covers.size();
            for (size_t k = 0; k + 5 < quadIndices && !glyphs; k += 6) {
                const uint32_t b = mesh.indices[k];
                if (b + 3 >= mesh.vertices.size() || mesh.indices[k + 1] != b + 1 || mesh.indices[k + 2] != b + 2 ||
                    mesh.indices[k + 3] != b || mesh.indices[k + 4] != b + 2 || mesh.indices[k + 5] != b + 3)
                    continue;
                const UIVertex* q = &mesh.vertices[b];
                if (it.texture && !(q[0].plain && q[1].plain && q[2].plain && q[3].plain)) continue;
                if (q[0].position.x != q[1].position.x || q[1].position.y != q[2].position.y ||
                    q[2].position.x != q[3].position.x || q[3].position.y != q[0].position.y)
                    continue;
                const Vector2 p0 = pixel(q[0].position), p1 = pixel(q[1].position), p2 = pixel(q[2].position),
                              p3 = pixel(q[3].position);
                if (p0.x != p1.x || p1.y != p2.y || p2.x != p3.x || p3.y != p0.y || p0.x == p2.x || p0.y == p2.y)
                    continue;  // turned, or flat
                const Box quad{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::max(p0.x, p2.x), std::max(p0.y, p2.y)};
                // Its own fill becomes a cover for what came before.
                if (plainOpaque) {
                    const Box cv{std::max(quad.x0, scissor.x0), std::max(quad.y0, scissor.y0),
                                 std::min(quad.x1, scissor.x1), std::min(quad.y1, scissor.y1)};
                    if (cv.x1 - cv.x0 >= kMinCover && cv.y1 - cv.y0 >= kMinCover) {
                        covers.push_back(cv);
                        if (out) out->push_back({cv.x0, cv.y0, cv.x1, cv.y1});
                    }
                    continue;
                }
                // A blended quad of colour shaded only from bottom to top: cut out the part
                // under a later cover, a pixel inside its edges so no seam shows.
                if (!(q[0].color == q[3].color && q[1].color == q[2].color)) continue;
                for (size_t n = 0; n < newCovers; ++n) {
                    const Box hole{std::max(quad.x0, covers[n].x0 + 1), std::max(quad.y0, covers[n].y0 + 1),
                                   std::min(quad.x1, covers[n].x1 - 1), std::min(quad.y1, covers[n].y1 - 1)};
                    if (hole.x1 - hole.x0 < kMinCover || hole.y1 - hole.y0 < kMinCover) continue;
                    // The hole in the quad's own terms: 0 at its first corner, 1 at its opposite one.
                    float tx0 = (hole.x0 - p0.x) / (p2.x - p0.x), tx1 = (hole.x1 - p0.x) / (p2.x - p0.x);
                    float ty0 = (hole.y0 - p0.y) / (p2.y - p0.y), ty1 = (hole.y1 - p0.y) / (p2.y - p0.y);
                    if (tx0 > tx1) std::swap(tx0, tx1);
                    if (ty0 > ty1) std::swap(ty0, ty1);
                    const UIVertex v0 = q[0], v1 = q[1], v2 = q[2];  // the quad's corners move when vertices grow
                    const auto mix = [](float a, float b, float t) { return t <= 0 ? a : t >= 1 ? b : a + (b - a) * t; };
                    const auto at = [&](float tx, float ty) {
                        UIVertex v = v0;
                        v.position = {mix(v0.position.x, v2.position.x, tx), mix(v0.position.y, v2.position.y, ty)};
                        v.uv = {mix(v0.uv.x, v2.uv.x, tx), mix(v0.uv.y, v2.uv.y, ty)};
                        v.color = Color(mix(v0.color.r, v1.color.r, ty), mix(v0.color.g, v1.color.g, ty),
                                        mix(v0.color.b, v1.color.b, ty), mix(v0.color.a, v1.color.a, ty));
                        return v;
                    };
                    const auto band = [&](float ax, float ay, float bx, float by) {
                        if (bx <= ax || by <= ay) return;
                        const uint32_t base = uint32_t(mesh.vertices.size());
                        mesh.vertices.push_back(at(ax, ay));
                        mesh.vertices.push_back(at(ax, by));
                        mesh.vertices.push_back(at(bx, by));
                        mesh.vertices.push_back(at(bx, ay));
                        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                    };
                    band(0, 0, 1, ty0);
                    band(0, ty1, 1, 1);
                    band(0, ty0, tx0, ty1);
                    band(tx1, ty0, 1, ty1);
                    // The whole quad's two triangles give way to the bands.
                    std::fill(mesh.indices.begin() + std::ptrdiff_t(k), mesh.indices.begin() + std::ptrdiff_t(k + 6), b);
                    break;
                }
            }
        }
    }
}

}  // namespace

static void Visit(DrawItems& items, GameObject& o, const Affine2& parentToCanvas, float parentAlpha, bool clipped,
                  Rect clip) {
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt) return;
    const bool isRoot = rt->OwnCanvas() != nullptr;
    const Affine2 toCanvas = isRoot ? rt->LocalToCanvas() : parentToCanvas * rt->LocalMatrix();
    float alpha = parentAlpha;
    if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->Enabled())
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    if (alpha <= 0.001f) return;
    const Mask* mask = o.GetComponent<Mask>();
    const bool masking = (mask && mask->Enabled()) || (o.GetComponent<RectMask2D>() && o.GetComponent<RectMask2D>()->Enabled());
    if (Graphic* g = o.GetComponent<Graphic>(); g && g->Enabled() && !(mask && mask->Enabled() && !mask->showMaskGraphic)) {
        g->PopulateMesh(items.Next(g->MainTexture(), toCanvas, alpha, clipped, clip).mesh);
        if (const InputField* field = o.Parent() ? o.Parent()->GetComponent<InputField>() : nullptr;
            field && field->textComponent.Get() == g)
            field->PopulateCaret(items.Next(nullptr, toCanvas, alpha, clipped, clip).mesh);
    }
    if (masking && items.screenSpace) {
        const Rect r = rt->ScreenRect();
        clip = clipped ? Rect::Intersect(clip, r) : r;
        clipped = true;
    }
    for (GameObject* child : o.Children()) Visit(items, *child, toCanvas, alpha, clipped, clip);
}

void UIRenderer::DrawWorldCanvases(Camera& camera) {
    Engine* engine = Engine::Current();
    if ((engine && engine->Headless()) || !GlReady() || !Scene::Current() || !_gl->Init()) return;
    EventSystem::LayoutAllCanvases(*Scene::Current());
    UICamera::Set(camera.ViewMatrix(), camera.ProjectionMatrix());
    _drawCalls = _vertices = 0;
    DrawCanvases(true);
    _worldDrawnFrame = Time::frameCount;
}

void UIRenderer::Render() {
    Engine* engine = Engine::Current();
    if ((engine && engine->Headless()) || !GlReady()) return;
    Scene* scene = Scene::Current();
    if (!scene || !_gl->Init()) return;
    EventSystem::LayoutAllCanvases(*scene);
    const bool worldDone = _worldDrawnFrame == Time::frameCount;
    if (!worldDone) {
        _drawCalls = _vertices = 0;
        if (Camera* cam = Camera::Main()) UICamera::Set(cam->ViewMatrix(), cam->ProjectionMatrix());
        glViewport(0, 0, Screen::width, Screen::height);
        DrawCanvases(true);
    }
    DrawCanvases(false);
}

namespace {

/// The enabled root canvases of one kind in drawing order.
std::vector<Canvas*> RootCanvases(bool worldSpace) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::Enabled())
        if (!(c->GetGameObject()->Parent() && c->GetGameObject()->Parent()->GetComponentInParent<Canvas>()) &&
            (c->renderMode == CanvasRenderMode::WorldSpace) == worldSpace)
            canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

/// Walks `canvases` into `items`; `ends` gets each canvas's context and its items' end.
void Collect(UIRenderer* self, const std::vector<Canvas*>& canvases, DrawItems& items, CanvasEnds& ends) {
    items.count = 0;
    ends.clear();
    for (Canvas* canvas : canvases) {
        DrawContext ctx{self, Matrix4x4(1.0f), Matrix4x4(1.0f), false, true, 1.0f};
        RectTransform* rt = canvas->GetComponent<RectTransform>();
        if (!rt) continue;
        if (canvas->renderMode == CanvasRenderMode::WorldSpace) {
            if (!UICamera::valid) continue;
            const Rect r = rt->GetRect();
            ctx.mvp = UICamera::viewProjection;
            ctx.canvasToWorld = canvas->GetTransform()->LocalToWorldMatrix() *
                                glm::translate(Matrix4x4(1.0f), Vector3(r.x, r.y, 0));
            ctx.depth = canvas->worldDepthTest;
            ctx.screenSpace = false;
        } else {
            const float s = canvas->ScaleFactor();
            ctx.scale = s;
            ctx.mvp = glm::ortho(0.0f, float(Screen::width), 0.0f, float(Screen::height), -1.0f, 1.0f);
            ctx.canvasToWorld = glm::scale(Matrix4x4(1.0f), Vector3(s, s, 1));
        }
        items.screenSpace = ctx.screenSpace;
        Visit(items, *canvas->GetGameObject(), Affine2(1.0f), 1.0f, false, Rect{});
        ends.emplace_back(ctx, items.count);
    }
}

}  // namespace

void UIRenderer::CollectScreen(std::vector<Vector4>* covers) {
    Gl& gl = *_gl;
    Collect(this, RootCanvases(false), gl.screenItems, gl.screenEnds);
    HideCovered(gl.screenItems, gl.screenEnds, covers);
    _screenCollectedFrame = Time::frameCount;
}

void UIRenderer::DrawCanvases(bool worldSpace) {
    // Screen canvases were walked before the world drew (what they cover is left out
    // of it), unless the world renderer did not ask this frame.
    if (!worldSpace && _screenCollectedFrame != Time::frameCount) CollectScreen(nullptr);
    _screenCollectedFrame = -1;
    DrawItems& items = worldSpace ? _gl->items : _gl->screenItems;
    CanvasEnds& ends = worldSpace ? _gl->worldEnds : _gl->screenEnds;
    if (worldSpace) Collect(this, RootCanvases(true), items, ends);
    if (ends.empty()) return;

    // World canvases keep the viewport of the camera that just drew (it may be the
    // smaller target of the render scale); screen canvases cover the window.
    if (!worldSpace) glViewport(0, 0, Screen::width, Screen::height);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    _gl->drawCalls = 0;
    _gl->drawnVertices = 0;
    glDisable(GL_SCISSOR_TEST);  // a camera may have left its viewport scissor on
    size_t begin = 0;
    for (const auto& [ctx, end] : ends) {
        for (size_t i = begin; i < end; ++i) {
            const DrawItem& it = items.list[i];
            if (!it.hidden) DrawMesh(*_gl, it.mesh, it.texture, it.toCanvas, ctx, it.alpha, it.clipped, it.clip);
        }
        begin = end;
        _gl->Flush();
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);  // an opaque batch turned it off; what follows expects it as it was
    glDepthMask(GL_TRUE);
    _drawCalls += _gl->drawCalls;
    _vertices += _gl->drawnVertices;
}

}  // namespace engine::ui
