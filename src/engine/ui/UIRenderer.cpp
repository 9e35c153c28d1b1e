/*
 * Turns canvas object trees into batched GL triangles. A pass picks the root canvases of one kind
 * and walks their trees parent first, carrying transform, opacity and clip rectangle down.
 * Graphics fill a shared scratch mesh, whose vertices are moved to world or pixel space and
 * appended to the current batch. A change of texture, clip, matrix, depth test or fill draws the
 * pending batch first, so paint order holds. World canvases are drawn when the main camera
 * finishes, or in Render if that did not happen this frame; screen canvases follow. Textures are
 * uploaded when their batch is drawn.
 */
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

// The inverse of the view matrix is the camera's own placement in the world, so its rotation part
// is the camera's orientation. World canvases are skipped until this has run once and set `valid`.
void UICamera::Set(const Matrix4x4& view, const Matrix4x4& projection) {
    viewProjection = projection * view;
    rotation = glm::quat_cast(glm::inverse(view));
    valid = true;
}

namespace {

// Shared by the three programs below. The attribute locations 0 to 3 must match the pointers set
// in Gl::Init, and `uMvp` is looked up by name in Link.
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

// Interleaved vertex as sent to GL: 28 bytes, with colour packed into four of them. Init derives
// its attribute offsets from this struct, so a changed field needs its pointer changed too.
struct GlVertex {
    float x, y, z;
    float u, v;
    uint8_t rgba[4];
    float edge;
};

// Clamps first, so values outside 0 to 1 cannot wrap around; 0.5 gives 127.5, which rounds to 128.
uint8_t Byte(float v) { return uint8_t(std::lround(Mathf::Clamp01(v) * 255.0f)); }

bool GlReady() { return SDL_GL_GetCurrentContext() != nullptr; }

}  // namespace

// Zero means no texture and is ignored. Without a current context there is nothing to call GL on,
// so the name is simply dropped.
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
    // Kept as the texture object and resolved to a GL name in Flush, so pixels added while the
    // batch is being filled are still uploaded before it is drawn.
    UITexture* textureSource = nullptr;
    bool scissor = false;
    Rect clip;
    Matrix4x4 mvp{1.0f};
    bool depth = false;
    Fill fill = Fill::Texels;
    // Counts for the current DrawCanvases pass, reset at its start and added to the renderer's
    // totals at its end.
    int drawCalls = 0;
    int drawnVertices = 0;
    int64_t uploadedBytes = 0;  // texture bytes sent to GL, ever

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
        // A default Program has id 0, which Init takes as failure.
        if (!p.id) return {};
        p.mvp = glGetUniformLocation(p.id, "uMvp");
        p.tex = glGetUniformLocation(p.id, "uTex");
        return p;
    }

    // Runs its work once. A failure is remembered too, so a broken shader is not rebuilt on later
    // frames.
    bool Init() {
        if (program || failed) return !failed;
        text = Link(kTextFragment, "UI text");
        plain = Link(kPlainFragment, "UI");
        solid = Link(kSolidFragment, "UI solid");
        if (!text.id || !plain.id || !solid.id) {
            // One or two programs may have linked before another failed; they are released here,
            // as `program` stays 0 and the destructor would skip them.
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
        // The vertex array must be bound first: it records the index buffer binding and, through
        // each attribute pointer, the vertex buffer bound at that moment.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex), (void*)offsetof(GlVertex, x));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), (void*)offsetof(GlVertex, u));
        glEnableVertexAttribArray(2);
        // Normalised, so the shader reads bytes as 0 to 1: 255 arrives as 1.0 and 128 as about
        // 0.502.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex), (void*)offsetof(GlVertex, rgba));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(GlVertex), (void*)offsetof(GlVertex, edge));
        glBindVertexArray(0);
        // One white texel stands in when a texture is absent or not ready: multiplied by the
        // vertex colour, it leaves that colour unchanged.
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return true;
    }

    // Returns the GL name to bind, sending pixels if they changed. An external handle wins, then
    // an engine texture, then the object's own pixels; whatever cannot be resolved falls back to
    // white. Leaves GL_TEXTURE_2D bound to the texture when it uploads, so callers bind
    // afterwards.
    GLuint Upload(UITexture* t) {
        if (!t) return white;
        if (t->externalHandle) return t->externalHandle;
        if (t->source) {
            const uint32_t h = t->source->NativeHandle();
            return h ? h : white;
        }
        t->EnsurePixels();
        // GL would read past the end of a pixel buffer shorter than width x height x channels, so
        // such a texture is drawn white.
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
        // Rows are tightly packed. With GL's default alignment of 4, a one-channel image 5 texels
        // wide would be read as 8 bytes per row and come out skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLenum format = t->channels == 1 ? GL_RED : GL_RGBA;
        if (t->glHandle && t->glPixels.size() == bytes) {
            // Only the rows that changed since the last upload (new glyphs fill a few).
            int top = 0, bottom = t->height;
            // Narrows to the half-open row range [top, bottom). If rows 40 and 55 of 512 differ,
            // top stops at 40 and bottom at 56, so 16 rows are sent, including unchanged ones
            // between.
            while (top < bottom && std::memcmp(&t->pixels[size_t(top) * rowBytes], &t->glPixels[size_t(top) * rowBytes], rowBytes) == 0)
                ++top;
            while (bottom > top &&
                   std::memcmp(&t->pixels[size_t(bottom - 1) * rowBytes], &t->glPixels[size_t(bottom - 1) * rowBytes], rowBytes) == 0)
                --bottom;
            // An empty range means the version moved but the bytes did not; recording the new
            // version below is then enough.
            if (bottom > top) {
                glBindTexture(GL_TEXTURE_2D, t->glHandle);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, t->width, bottom - top, format, GL_UNSIGNED_BYTE,
                                &t->pixels[size_t(top) * rowBytes]);
                // The copy must follow what GL now holds, or the next comparison would miss or
                // repeat rows.
                std::copy(t->pixels.begin() + std::ptrdiff_t(size_t(top) * rowBytes),
                          t->pixels.begin() + std::ptrdiff_t(size_t(bottom) * rowBytes),
                          t->glPixels.begin() + std::ptrdiff_t(size_t(top) * rowBytes));
                uploadedBytes += int64_t(size_t(bottom - top) * rowBytes);
            }
            t->glVersion = t->version;
            return t->glHandle;
        }
        // Read before a name is made below, so it is true only for a re-upload. A four-channel
        // texture is thus sent whole the first time without a copy, whole again with a copy on its
        // first change, and by rows from then on.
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
        // GL's default minifying filter expects mipmaps; with one level uploaded, the texture
        // would be incomplete unless this is set.
        const GLint filter = t->linearFilter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t->glVersion = t->version;
        return t->glHandle;
    }

    // Draws the pending triangles with the stored state and empties both arrays. The state itself
    // stays, so more geometry can be appended under it; with nothing queued it does nothing.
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
        // Depth writes are off during a pass, so this test hides elements behind scenery while
        // overlap between elements is still settled by draw order.
        if (depth) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Respecifying the whole buffer for each batch lets the driver hand out fresh storage
        // instead of waiting for the previous draw to finish reading.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GlVertex)), vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
        drawnVertices += int(vertices.size());
        vertices.clear();
        indices.clear();
    }

    // Call before appending geometry. If the wanted state equals the current one, the batch simply
    // continues; otherwise the queued triangles are drawn first.
    void SetState(UITexture* source, bool useScissor, const Rect& clipRect, const Matrix4x4& m, bool depthTest,
                  Fill f) {
        if (f == Fill::Solid || f == Fill::SolidOpaque) source = nullptr;  // no texture: any batch of colour will do
        // The clip rectangle counts only when scissoring is on, so unclipped meshes share a batch
        // whatever rectangle they pass along.
        const bool same = source == textureSource && useScissor == scissor && (!useScissor || clipRect == clip) &&
                          m == mvp && depthTest == depth && f == fill;
        if (same) return;
        // Must come before the assignments: the queued triangles belong to the old state.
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

// The callback captures `this`, so the destructor has to unsubscribe it. Other cameras are
// ignored, which keeps world canvases from being drawn once per camera.
UIRenderer::UIRenderer() : _gl(std::make_unique<Gl>()) {
    _afterCamera = Renderer::AfterCameraDrawn.Subscribe([this](Camera& camera) {
        if (&camera == Camera::Main()) DrawWorldCanvases(camera);
    });
}
UIRenderer::~UIRenderer() {
    Renderer::AfterCameraDrawn.Unsubscribe(_afterCamera);
    // `program` is set only when Init succeeded, so this also tells whether the other GL names
    // exist.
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

namespace {

struct DrawContext {
    UIRenderer* renderer;
    Matrix4x4 mvp;
    Matrix4x4 canvasToWorld;  // canvas units -> the space mvp expects
    bool depth;
    bool screenSpace;
    float scale;  // canvas -> pixels for clip rectangles
};

}  // namespace

// Adds one graphic's mesh to the batch, choosing the cheapest fill that gives the right pixels. A
// single vertex with a positive edge sends the whole mesh through the glyph shader; otherwise
// untextured or plain parts use solid colour and the rest samples the texture.
static void DrawMesh(UIRenderer::Gl& gl, const UIMesh& mesh, UITexture* texture, const Affine2& toCanvas,
                     const DrawContext& ctx, float alpha, bool clipped, const Rect& clip) {
    if (mesh.indices.empty()) return;
    // A mesh whose every vertex rounds to alpha 0 changes no pixel: hit areas and
    // faded elements keep taking pointers but cost no fill.
    bool visible = false, glyphMesh = false, anyPlain = false, plainOpaque = true;
    for (const UIVertex& v : mesh.vertices) {
        // Same rounding as the colour written to the batch, so the visible and opaque decisions
        // match the final bytes: an alpha of 0.999 becomes 255 and counts as opaque.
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
        // Must precede the vertex lambda's use: it may flush and empty the vertex array, and batch
        // indices are taken from that array's size.
        gl.SetState(texture, clipped, clip, ctx.mvp, ctx.depth, fill);
        // Reset for each part, since a flush between the two parts makes earlier batch indices
        // meaningless.
        remap.assign(mesh.vertices.size(), UINT32_MAX);
        const auto vertex = [&](uint32_t i) {
            // Vertices are copied on first use, so those of skipped triangles are not sent. With
            // 40 vertices already queued, the first one used becomes index 40 and later triangles
            // reuse it.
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
        // Stops before an incomplete last triangle.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            if (part != 0) {
                // A triangle is plain only if its three corners are; a mixed one goes with the
                // textured part, so the two parts together cover the mesh exactly once.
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

// Draws an object, then its children in order, so children land on top. `clip` and the alpha are
// passed by value, which keeps one branch's mask or fade from reaching its siblings.
static void Visit(UIRenderer::Gl& gl, GameObject& o, const Affine2& parentToCanvas, const DrawContext& ctx,
                  float parentAlpha, bool clipped, Rect clip, UIMesh& scratch) {
    if (!o.ActiveInHierarchy() || o.IsDestroying()) return;
    RectTransform* rt = o.GetComponent<RectTransform>();
    // Without a RectTransform there is no placement to pass on, so the children are left out as
    // well.
    if (!rt) return;
    const bool isRoot = rt->OwnCanvas() != nullptr;
    // The local matrix is applied first, then the parent's. An element with its own canvas starts
    // from its own mapping instead of the inherited one.
    const Affine2 toCanvas = isRoot ? rt->LocalToCanvas() : parentToCanvas * rt->LocalMatrix();
    float alpha = parentAlpha;
    // Group opacities multiply down the tree: 0.5 above and 0.4 here give 0.2, or 0.4 if this
    // group ignores its parents.
    if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->Enabled())
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    if (alpha <= 0.001f) return;
    const Mask* mask = o.GetComponent<Mask>();
    const bool masking = (mask && mask->Enabled()) || (o.GetComponent<RectMask2D>() && o.GetComponent<RectMask2D>()->Enabled());
    // A mask may hide its own graphic and still clip its children below.
    if (Graphic* g = o.GetComponent<Graphic>(); g && g->Enabled() && !(mask && mask->Enabled() && !mask->showMaskGraphic)) {
        // One scratch mesh serves the whole walk, so it has to be drawn before the children are
        // visited and clear it.
        scratch.Clear();
        g->PopulateMesh(scratch);
        DrawMesh(gl, scratch, g->MainTexture(), toCanvas, ctx, alpha, clipped, clip);
        // The caret belongs to the input field on the parent but is drawn here, right after the
        // field's text, with that text's transform, opacity and clip. It has no texture, so it
        // uses a solid fill.
        if (const InputField* field = o.Parent() ? o.Parent()->GetComponent<InputField>() : nullptr;
            field && field->textComponent.Get() == g) {
            scratch.Clear();
            field->PopulateCaret(scratch);
            DrawMesh(gl, scratch, nullptr, toCanvas, ctx, alpha, clipped, clip);
        }
    }
    // Set after the object's own graphic, so a mask clips its children and not itself. Nested
    // masks intersect. The scissor works in window pixels, so this applies to screen canvases.
    if (masking && ctx.screenSpace) {
        const Rect r = rt->ScreenRect();
        clip = clipped ? Rect::Intersect(clip, r) : r;
        clipped = true;
    }
    for (GameObject* child : o.Children()) Visit(gl, *child, toCanvas, ctx, alpha, clipped, clip, scratch);
}

// Layout comes first because the meshes are built from the resulting rectangles. The counters
// restart here, and Render then adds the screen pass to them.
void UIRenderer::DrawWorldCanvases(Camera& camera) {
    Engine* engine = Engine::Current();
    if ((engine && engine->Headless()) || !GlReady() || !Scene::Current() || !_gl->Init()) return;
    EventSystem::LayoutAllCanvases(*Scene::Current());
    UICamera::Set(camera.ViewMatrix(), camera.ProjectionMatrix());
    _drawCalls = _vertices = 0;
    DrawCanvases(true);
    // Tells Render that this frame's world pass is done, so it neither repeats it nor resets the
    // counters.
    _worldDrawnFrame = Time::frameCount;
}

void UIRenderer::Render() {
    Engine* engine = Engine::Current();
    if ((engine && engine->Headless()) || !GlReady()) return;
    Scene* scene = Scene::Current();
    if (!scene || !_gl->Init()) return;
    EventSystem::LayoutAllCanvases(*scene);
    // False when the main camera did not draw this frame; the world canvases are then drawn here
    // over the full window.
    const bool worldDone = _worldDrawnFrame == Time::frameCount;
    if (!worldDone) {
        _drawCalls = _vertices = 0;
        if (Camera* cam = Camera::Main()) UICamera::Set(cam->ViewMatrix(), cam->ProjectionMatrix());
        glViewport(0, 0, Screen::width, Screen::height);
        DrawCanvases(true);
    }
    DrawCanvases(false);
}

void UIRenderer::DrawCanvases(bool worldSpace) {

    std::vector<Canvas*> canvases;
    // A canvas with another canvas above it is skipped, since the walk from the outer one reaches
    // it; listing it too would draw it twice.
    for (Canvas* c : Canvas::Enabled())
        if (!(c->GetGameObject()->Parent() && c->GetGameObject()->Parent()->GetComponentInParent<Canvas>()) &&
            (c->renderMode == CanvasRenderMode::WorldSpace) == worldSpace)
            canvases.push_back(c);
    if (canvases.empty()) return;
    // Stable, so canvases with equal sorting order keep the order in which they were listed.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        const bool wa = a->renderMode == CanvasRenderMode::WorldSpace, wb = b->renderMode == CanvasRenderMode::WorldSpace;
        if (wa != wb) return wa;
        return a->sortingOrder < b->sortingOrder;
    });

    // World canvases keep the viewport of the camera that just drew (it may be the
    // smaller target of the render scale); screen canvases cover the window.
    if (!worldSpace) glViewport(0, 0, Screen::width, Screen::height);
    glEnable(GL_BLEND);
    // Alpha has its own factors so translucent elements do not thin the target's alpha: 0.5 over
    // an opaque pixel gives 0.5 + 1 x 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Mirrored elements, or a world canvas seen from behind, have reversed winding and would
    // vanish with culling on.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    _gl->drawCalls = 0;
    _gl->drawnVertices = 0;
    glDisable(GL_SCISSOR_TEST);  // a camera may have left its viewport scissor on
    UIMesh scratch;
    for (Canvas* canvas : canvases) {
        DrawContext ctx{this, Matrix4x4(1.0f), Matrix4x4(1.0f), false, true, 1.0f};
        RectTransform* rt = canvas->GetComponent<RectTransform>();
        if (!rt) continue;
        if (canvas->renderMode == CanvasRenderMode::WorldSpace) {
            if (!UICamera::valid) continue;
            const Rect r = rt->GetRect();
            ctx.mvp = UICamera::viewProjection;
            // Canvas coordinates start at the rectangle's lower corner, while the transform works
            // around its pivot. Canvas point (0, 0) is therefore moved to (r.x, r.y) before going
            // to world space.
            ctx.canvasToWorld = canvas->GetTransform()->LocalToWorldMatrix() *
                                glm::translate(Matrix4x4(1.0f), Vector3(r.x, r.y, 0));
            ctx.depth = canvas->worldDepthTest;
            ctx.screenSpace = false;
        } else {
            const float s = canvas->ScaleFactor();
            ctx.scale = s;
            // One unit is one window pixel, with the origin at the bottom left. At scale 2, canvas
            // x 100 becomes pixel 200, which in an 800-pixel window is -0.5 in clip space.
            ctx.mvp = glm::ortho(0.0f, float(Screen::width), 0.0f, float(Screen::height), -1.0f, 1.0f);
            ctx.canvasToWorld = glm::scale(Matrix4x4(1.0f), Vector3(s, s, 1));
        }
        Visit(*_gl, *canvas->GetGameObject(), Affine2(1.0f), ctx, 1.0f, false, Rect{}, scratch);
        // The walk leaves its last batch queued; drawing it here keeps canvases in order and
        // leaves nothing pending when the pass ends.
        _gl->Flush();
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);  // an opaque batch turned it off; what follows expects it as it was
    glDepthMask(GL_TRUE);
    _drawCalls += _gl->drawCalls;
    _vertices += _gl->drawnVertices;
}

}  // namespace engine::ui
