// The Renderer system. Index:
//   registration lists ........ ComponentList
//   GL resources and shaders ... Impl::Init
//   per camera ................. DrawCamera: cull, instanced opaque batches, quads
//                                (sprites, lines, particles), transparent, outlines
//   render scale ............... SceneTarget: the world drawn smaller, stretched to the window
//   after the cameras .......... the colour filter
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderScale.h"
#include "engine/render/detail/GlCommon.h"

namespace engine {

// Falls back to a function-local scratch object when no Renderer is current. It is reset to
// defaults on each such call, so callers can read and write without a null check, but what they
// write there is gone by the next call.
RenderSettings& RenderSettings::Current() {
    if (Renderer* r = Renderer::Current()) return r->settings;
    static RenderSettings scratch;
    scratch = RenderSettings{};
    return scratch;
}

namespace {

/// Components that registered in OnEnable; entries that died or went inactive
/// are dropped while iterating, so a component re-registers on its next OnEnable.
template <typename T>
struct ComponentList {
    // `items` keeps registration order and `ids` holds the keys of the same entries. The two must
    // change together: a key left behind in `ids` would make a later Add of that component return
    // early and leave it undrawn.
    std::vector<Ref<T>> items;
    std::unordered_set<uint64_t> ids;
    // Packs index and generation into one number, so a slot reused by a newer object gives a
    // different key. Index 5 with generation 2 becomes 0x0000000500000002.
    static uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
    size_t pruneAt = 64;  ///< the size at which Add sweeps out destroyed entries
    // Registering twice is harmless, because the key insert fails and the list stays as it is. The
    // sweep here drops just the entries whose object is gone. Inactive ones stay until ForEach
    // meets them.
    void Add(T* c) {
        if (!ids.insert(Key(c->Id())).second) return;
        items.emplace_back(c);
        // Drawing sweeps the list each frame; without drawing (headless) nothing would, and
        // every renderer ever made would stay listed. Amortised: the next sweep waits for
        // as many additions as there are live entries.
        if (items.size() >= pruneAt) {
            size_t w = 0;
            for (size_t i = 0; i < items.size(); ++i) {
                if (!items[i].Get()) {
                    ids.erase(Key(items[i].Id()));
                    continue;
                }
                items[w++] = items[i];
            }
            items.resize(w);
            // With 100 live entries after a sweep the next one comes at 200, and with 10 it comes
            // at the floor of 64. Sweeping therefore costs a constant amount per Add on average.
            pruneAt = std::max<size_t>(64, 2 * w);
        }
    }
    // Compacts in place while visiting: `w` trails `i`, kept entries slide down over dropped ones,
    // and the tail is cut at the end. Order is preserved, which matters to the stable sorts that
    // break ties by registration order.
    template <typename F>
    void ForEach(F&& f) {
        size_t w = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            T* c = items[i].Get();
            if (!c || !c->IsActiveAndEnabled()) {
                // Forgetting the key is what lets the component's next OnEnable put it back in the
                // list.
                ids.erase(Key(items[i].Id()));
                continue;
            }
            items[w++] = items[i];
            f(*c);
        }
        items.resize(w);
    }
};

// Shared by all four program variants. The instance colour multiplies the material and vertex
// colours, so a caller that supplies colour one way must set the others to white. `uFog` holds
// start, end and an on/off factor: with start 10 and end 50, a vertex 30 away gets f = 0.5. The
// clip offset is multiplied by w so that it survives the perspective divide as a fixed distance on
// screen.
const char* kVertexShader = R"(
in vec3 aPosition; in vec3 aNormal; in vec2 aUv; in vec4 aColor; in mat4 aModel; in vec4 aInstanceColor;
uniform mat4 uViewProj; uniform vec3 uCamPos; uniform vec3 uLightDir; uniform vec3 uLightColor;
uniform vec3 uAmbient; uniform vec4 uColor; uniform vec3 uEmission; uniform float uLit; uniform vec4 uUvST;
uniform vec3 uFog; uniform vec3 uFogColor; uniform vec2 uClipOffset;
out vec4 vColor;
#ifdef TEXTURED
out vec3 vAdd; out vec2 vUv;
#endif
void main() {
    vec4 wp = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProj * wp;
    gl_Position.xy += uClipOffset * gl_Position.w;
    // Light and fog per vertex: a software rasterizer pays for every fragment instruction.
    // Fog mix(t * c, fog, f) is split into t * (c * (1 - f)) + fog * f.
    vec3 n = normalize(mat3(aModel) * aNormal);
    float d = max(dot(n, -uLightDir), 0.0);
    vec3 light = mix(vec3(1.0), uAmbient + uLightColor * d, uLit);
    vec4 base = uColor * aColor * aInstanceColor;
    float f = uFog.z * clamp((distance(wp.xyz, uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    vec3 lit = (base.rgb * light + uEmission) * (1.0 - f);
#ifdef TEXTURED
    vColor = vec4(lit, base.a);
    vAdd = uFogColor * f;
    vUv = aUv * uUvST.xy + uUvST.zw;
#else
    vColor = vec4(lit + uFogColor * f, base.a);
#endif
}
)";

// The fog part is added after the texture multiply, since fog must not be tinted by the texture.
// In the cutout variant the test uses the final alpha, texture times colours, so fading a
// material's colour also cuts away more of its pixels.
const char* kFragmentShader = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
in vec3 vAdd; in vec2 vUv;
uniform sampler2D uTex;
#endif
uniform float uCutoff;
out vec4 oColor;
void main() {
#ifdef TEXTURED
    vec4 c = texture(uTex, vUv) * vColor;
    c.rgb += vAdd;
#else
    vec4 c = vColor;
#endif
#ifdef CUTOUT
    if (c.a < uCutoff) discard;
#endif
    oColor = c;
}
)";

struct Program {
    GLuint id = 0;
    // Locations are filled in by Build and mean something only while `id` is non-zero. A uniform
    // that a variant does not use, such as the sampler in the untextured ones, gets location -1,
    // which glUniform calls ignore, so the same setup code serves each variant.
    GLint viewProj, camPos, lightDir, lightColor, ambient, color, emission, lit, uvST, fog, clipOffset, tex, cutoff,
        fogColor;
    void Build(bool cutout, bool textured) {
        // The version directive has to come first in GLSL ES source, so the defines are placed
        // between it and the shared shader text.
        const std::string head = std::string("#version 300 es\n") + (cutout ? "#define CUTOUT 1\n" : "") +
                                 (textured ? "#define TEXTURED 1\n" : "");
        id = gl::BuildProgram(head + kVertexShader, head + kFragmentShader, cutout ? "cutout" : "opaque");
        // On failure the id stays 0 and the locations stay unset. Init and Cutout check the id
        // before they hand the program out.
        if (!id) return;
        auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
        viewProj = u("uViewProj"); camPos = u("uCamPos"); lightDir = u("uLightDir"); lightColor = u("uLightColor");
        ambient = u("uAmbient"); color = u("uColor"); emission = u("uEmission"); lit = u("uLit"); uvST = u("uUvST");
        fog = u("uFog"); clipOffset = u("uClipOffset"); tex = u("uTex"); cutoff = u("uCutoff"); fogColor = u("uFogColor");
    }
};

/// Everything of a material that a draw's uniforms carry, except its colour: materials
/// equal in this share one instanced draw, the colour going per instance.
auto DrawState(const Material& m) {
    // Tuples compare element by element, so this one value serves for sorting, removing duplicates
    // and equality. A new material property that is sent as a uniform must be added here, or
    // materials that differ in it would be merged into one draw with the first one's value.
    return std::make_tuple(m.mode, m.texture.get(), m.lit, m.doubleSided, m.fog, m.alphaCutoff, m.emission.r,
                           m.emission.g, m.emission.b, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                           m.textureOffset.y);
}

struct InstanceData {
    Matrix4x4 model;
    uint32_t color;
};
// The buffer is filled straight from this struct, and BindInstances reads the colour at byte 64,
// right after the matrix. Padding or a new field would change the stride and offsets that the GPU
// sees.
static_assert(sizeof(InstanceData) == 68);

// Holds plain pointers into components, materials and transforms. Items are gathered and drawn
// within one DrawCamera call, and nothing may destroy or move those objects in between.
struct MeshItem {
    Mesh* mesh;
    int submesh;
    Material* material;
    const Matrix4x4* model;
    float distance;
    // The longest side of the world bounds. DrawOpaqueMeshes takes the largest value in a batch to
    // order the batches.
    float extent;  // size of the world bounds: big things (ground, walls) draw last
    int state = 0;  // index of the material's draw state among this frame's distinct ones
};

struct Quad {
    std::array<gl::QuadVertex, 4> v;
    Texture* texture;
    RenderMode mode;
    float cutoff;
    // Depth along the camera's forward axis, used to sort blended quads from back to front.
    float distance;
};

bool Blended(RenderMode m) { return m == RenderMode::Transparent || m == RenderMode::Additive; }


// Six clip planes taken from a view-projection matrix, with their inner sides positive. They are
// not normalised, which is enough for sign tests but not for measuring distances.
struct Frustum {
    std::array<Vector4, 6> planes;
    explicit Frustum(const Matrix4x4& m) {
        // glm stores columns, so the transpose makes t[0] to t[3] the rows. Clip x is row 0 times
        // the point and clip w is row 3, so the condition x >= -w becomes (row 3 + row 0) · p >=
        // 0, and the other five planes follow in the same way.
        const Matrix4x4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    }
    bool Visible(const Vector3& mn, const Vector3& mx) const {
        for (const Vector4& p : planes) {
            // Picks the box corner furthest along the plane's normal. If even that corner lies
            // behind the plane, the whole box does. A box outside the frustum but not wholly
            // behind any single plane still counts as visible, so the test may keep too much but
            // does not drop a visible box.
            const Vector3 far(p.x >= 0 ? mx.x : mn.x, p.y >= 0 ? mx.y : mn.y, p.z >= 0 ? mx.z : mn.z);
            if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
        }
        return true;
    }
};

ImageData SoftDot() {
    ImageData img;
    img.width = img.height = 32;
    img.pixels.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = (float(x) + 0.5f) / 16.0f - 1.0f, dy = (float(y) + 0.5f) / 16.0f - 1.0f;
            const float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            img.SetPixel(x, y, Color(1, 1, 1, a * a * (3.0f - 2.0f * a)));
        }
    return img;
}

}  // namespace

struct Renderer::Impl {
    ComponentList<Camera> cameras;
    ComponentList<MeshRenderer> meshes;
    ComponentList<SpriteRenderer> sprites;
    ComponentList<LineRenderer> lines;
    ComponentList<ParticleSystem> particles;
    ComponentList<FrameAnimation> animations;
    ComponentList<Outline> outlines;

    // `ready` means that the GL objects below exist in the context numbered `generation`. `broken`
    // is set when the basic shaders fail and stops Init from compiling them again each frame.
    bool ready = false, broken = false;
    uint32_t generation = 0;
    Program opaque, cutout;                // textured
    Program opaquePlain, cutoutPlain;      // untextured materials: no texture fetch at all
    // The cutout programs are built when a cutout material is first drawn (many scenes
    // have none: a start-up need not pay for them); false once a build failed.
    bool cutoutTried = false, cutoutPlainTried = false;
    GLuint instanceBuffer = 0, quadVao = 0, quadBuffer = 0, quadIndices = 0;
    size_t quadIndexCapacity = 0;
    TexturePtr white, dot;
    bool software = false;  // a software rasterizer draws (llvmpipe and the like)
    // The world's own target while the render scale is below 1.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;
    RenderScaleController scaleController;
    float scale = 1.0f;  // of this frame's world

    // Working lists kept between frames so that their memory is reused. They are refilled for each
    // camera and hold nothing of value after it.
    std::vector<MeshItem> items, transparentItems;
    struct Batch { size_t first, end; float extent; };
    std::vector<Batch> batches;
    std::vector<InstanceData> instances;
    std::vector<Quad> quads, blendedQuads;
    std::vector<gl::QuadVertex> quadVerts;
    RenderStats* stats = nullptr;
    const RenderSettings* settings = nullptr;  // the owning renderer's, set for each frame

    // Per-camera state.
    Matrix4x4 viewProj{1.0f};
    Vector3 camPos{0}, camRight{1, 0, 0}, camUp{0, 1, 0}, camForward{0, 0, 1};
    Vector4 viewport{0};

    // GL names are deleted only in the context that made them. After a context change the same
    // numbers could belong to other objects. Cutout programs that were never built have id 0,
    // which glDeleteProgram ignores.
    ~Impl() {
        if (!ready || !Platform::HasGraphics() || generation != Platform::GraphicsGeneration()) return;
        for (GLuint p : {opaque.id, cutout.id, opaquePlain.id, cutoutPlain.id}) glDeleteProgram(p);
        GLuint b[3] = {instanceBuffer, quadBuffer, quadIndices};
        glDeleteBuffers(3, b);
        glDeleteVertexArrays(1, &quadVao);
        ReleaseSceneTarget();
    }

    // Zeroing the names and the size makes a second call harmless and makes the next
    // BindSceneTarget build a fresh target.
    void ReleaseSceneTarget() {
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        if (sceneColor) glDeleteTextures(1, &sceneColor);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        sceneFbo = sceneColor = sceneDepth = 0;
        sceneWidth = sceneHeight = 0;
    }

    /// Binds an offscreen colour + depth/stencil target of w x h pixels (made or
    /// resized on demand). False when the driver cannot make one: draw full size then.
    bool BindSceneTarget(int w, int h) {
        // Storage made by glTexStorage2D cannot be resized, so a new size means deleting the
        // target and making another. This happens when the window or the render scale changes, not
        // on each frame.
        if (sceneFbo && (w != sceneWidth || h != sceneHeight)) ReleaseSceneTarget();
        if (!sceneFbo) {
            glGenFramebuffers(1, &sceneFbo);
            glGenTextures(1, &sceneColor);
            glGenRenderbuffers(1, &sceneDepth);
            glBindTexture(GL_TEXTURE_2D, sceneColor);
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
            // The stencil part is needed because outlines are drawn through the stencil, and
            // cameras may draw them into this target as well as into the window.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
            const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (!complete) {
                Log::Error("Renderer: no offscreen target for the render scale; drawing at full size");
                ReleaseSceneTarget();
                // Remembered so that Render stays at scale 1 from the next frame on, instead of
                // trying and logging again each time.
                brokenTarget = true;
                return false;
            }
            sceneWidth = w;
            sceneHeight = h;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        return true;
    }
    bool brokenTarget = false;

    // Run at the start of each Render. It returns at once when the objects of the current context
    // exist, builds them on the first frame, and builds them again when the platform reports a new
    // graphics generation.
    bool Init() {
        if (ready && generation != Platform::GraphicsGeneration()) {
            ready = false;  // a new context: the old GL names mean nothing there
            // The capacity describes the contents of an index buffer that is about to be replaced
            // by an empty one. Without this reset EnsureQuadIndices would skip the upload and
            // quads would draw from an empty buffer.
            quadIndexCapacity = 0;
            sceneFbo = sceneColor = sceneDepth = 0;
            sceneWidth = sceneHeight = 0;
            scaleController.Reset();
            cutout.id = cutoutPlain.id = 0;
            cutoutTried = cutoutPlainTried = false;
        }
        if (ready) return true;
        if (broken) return false;
        opaque.Build(false, true);
        opaquePlain.Build(false, false);
        if (!opaque.id || !opaquePlain.id) {
            broken = true;
            Log::Error("Renderer: shaders failed, nothing will be drawn");
            return false;
        }
        glGenBuffers(1, &instanceBuffer);
        glGenBuffers(1, &quadBuffer);
        glGenBuffers(1, &quadIndices);
        glGenVertexArrays(1, &quadVao);
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
        // The attribute layout is recorded in the vertex array together with the buffer bound at
        // this moment, so both must be bound before this call. Later uploads to the same buffer
        // need no new setup.
        gl::QuadVertex::Bind();
        glBindVertexArray(0);
        software = gl::SoftwareRasterizer();
        white = Texture::White();
        dot = Texture::FromImage(SoftDot(), {FilterMode::Bilinear, WrapMode::Clamp, false, false});
        // Set last, after each object has been made, so that an early return above leaves the
        // renderer not ready.
        ready = true;
        generation = Platform::GraphicsGeneration();
        return true;
    }

    // The index pattern is the same for any quads, so one static buffer serves them all and is
    // rebuilt only when it is too small. Capacity starts at 1024 and doubles: 3000 quads give
    // 4096.
    void EnsureQuadIndices(size_t quadCount) {
        if (quadCount <= quadIndexCapacity) return;
        size_t cap = std::max<size_t>(1024, quadIndexCapacity);
        while (cap < quadCount) cap *= 2;
        std::vector<uint32_t> idx(cap * 6);
        for (size_t q = 0; q < cap; ++q) {
            const uint32_t b = uint32_t(q * 4);
            // Corners run bottom left, bottom right, top right, top left, so 0-2-1 and 0-3-2 are
            // both clockwise, matching the front face that Render sets. Quad 1 gets 4, 6, 5, 4, 7,
            // 6.
            const uint32_t k[6] = {b, b + 2, b + 1, b, b + 3, b + 2};
            std::copy(k, k + 6, &idx[q * 6]);
        }
        glBindVertexArray(quadVao);
        // The element buffer binding is part of the vertex array's state, so it must be made while
        // quadVao is bound. DrawQuads and BindScreenQuad then get the indices just by binding the
        // vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        quadIndexCapacity = cap;
    }

    /// The cutout program, built on first use; the opaque one of the same kind if it
    /// cannot be built (drawn without the cut, one log line from the build).
    const Program& Cutout(bool textured) {
        Program& p = textured ? cutout : cutoutPlain;
        bool& tried = textured ? cutoutTried : cutoutPlainTried;
        if (!tried) {
            // Marked before building, so that a failing shader is compiled and logged once instead
            // of on each draw.
            tried = true;
            p.Build(true, textured);
        }
        if (p.id) return p;
        return textured ? opaque : opaquePlain;
    }

    const Program& ProgramFor(const Material& m) {
        const bool cut = m.mode == RenderMode::Cutout;
        if (cut) return Cutout(m.texture != nullptr);
        return m.texture ? opaque : opaquePlain;
    }

    // Uniforms belong to a program and keep their values, so this must run after each switch to a
    // program within a pass, and again for each camera because the view changes. It also zeroes
    // the clip offset that outlines use.
    void SetFrameUniforms(const Program& p, bool fog) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3fv(p.camPos, 1, &camPos[0]);
        const RenderSettings& rs = *settings;
        const Vector3 l = Vec3::Normalized(rs.lightDirection);
        const Vector3 lc = Vector3(rs.lightColor.r, rs.lightColor.g, rs.lightColor.b) * rs.lightIntensity;
        glUniform3f(p.lightDir, l.x, l.y, l.z);
        glUniform3f(p.lightColor, lc.x, lc.y, lc.z);
        glUniform3f(p.ambient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
        glUniform3f(p.fog, rs.fogStart, rs.fogEnd, fog && rs.fog ? 1.0f : 0.0f);
        glUniform3f(p.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
        glUniform2f(p.clipOffset, 0, 0);
        glUniform1i(p.tex, 0);
    }

    // Expects SetFrameUniforms to have made `p` current. It writes the fog uniform again because a
    // material can opt out of fog; the scene's own switch must be on as well.
    void SetMaterial(const Program& p, const Material& m) {
        glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform3f(p.emission, m.emission.r, m.emission.g, m.emission.b);
        glUniform1f(p.lit, m.lit ? 1.0f : 0.0f);
        glUniform4f(p.uvST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
        glUniform3f(p.fog, settings->fogStart, settings->fogEnd, m.fog && settings->fog ? 1.0f : 0.0f);
        glUniform1f(p.cutoff, m.alphaCutoff);
        if (m.texture) glBindTexture(GL_TEXTURE_2D, m.texture->NativeHandle());
        if (m.doubleSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
    }

    // Blended modes test against depth but do not write it, so that one transparent surface does
    // not hide another drawn after it. The alpha factors zero and one leave the target's alpha as
    // it was. Callers go back to Opaque after a blended pass, because a disabled depth mask would
    // also block later depth clears.
    void SetBlend(RenderMode mode) {
        if (mode == RenderMode::Transparent) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
        } else if (mode == RenderMode::Additive) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }

    /// Per-instance attributes from the instance buffer at `first` instances in.
    static void BindInstances(size_t first) {
        const GLsizei s = sizeof(InstanceData);
        const size_t base = first * sizeof(InstanceData);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(gl::AModel0 + c);
            glVertexAttribPointer(gl::AModel0 + c, 4, GL_FLOAT, GL_FALSE, s, (void*)(base + size_t(c) * 16));
            glVertexAttribDivisor(gl::AModel0 + c, 1);
        }
        glEnableVertexAttribArray(gl::AInstanceColor);
        glVertexAttribPointer(gl::AInstanceColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, (void*)(base + 64));
        glVertexAttribDivisor(gl::AInstanceColor, 1);
    }

    /// One model matrix for a whole draw (quads, outlines): constant attributes.
    static void ConstantModel(const Matrix4x4& m) {
        for (int c = 0; c < 4; ++c) {
            glDisableVertexAttribArray(gl::AModel0 + c);
            glVertexAttrib4fv(gl::AModel0 + c, &m[c][0]);
        }
        glDisableVertexAttribArray(gl::AInstanceColor);
        glVertexAttrib4f(gl::AInstanceColor, 1, 1, 1, 1);
    }

    // `triangles` is the count for one instance and is multiplied here. The index offset is in
    // bytes, four for each 32-bit index.
    void Draw(GLsizei indexCount, uint32_t firstIndex, GLsizei instances, int triangles) {
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, (void*)(size_t(firstIndex) * 4), instances);
        ++stats->drawCalls;
        stats->triangles += triangles * instances;
    }

    /// `depthReadLater`: a later pass reads this camera's depth where it drew nothing.
    void DrawCamera(Camera& cam, bool depthReadLater);
    // Screen rectangle (viewport pixels) that this camera's meshes cover, gathered while
    // collecting them when a depth-only clear may be narrowed to it.
    bool trackCover = false, coverUnbounded = false, coverEmpty = true;
    Vector4 cover{0};  // x0, y0, x1, y1
    void CollectMeshes(Camera& cam, const Frustum& frustum);
    void DrawOpaqueMeshes();
    void DrawTransparentMeshes();
    void CollectQuads(Camera& cam);
    void DrawQuads(std::vector<Quad>& list, bool sortBackToFront);
    void DrawOutlines(Camera& cam);
    void DrawColorFilter(const Color& c);
    /// Binds one quad covering the whole target in clip space (identity model), ready to draw.
    void BindScreenQuad();
    void DrawSceneTarget();

    /// Grows `cover` by the screen rectangle of a world box (unbounded when the box
    /// reaches behind the camera).
    void AddCover(const Vector3& mn, const Vector3& mx) {
        // The three bits of k choose min or max on each axis, which visits the eight corners. In a
        // 1920 x 1080 viewport at the origin, a corner at normalised (0.5, 0) lands on pixel
        // (1440, 540).
        for (int k = 0; k < 8; ++k) {
            const Vector4 c = viewProj * Vector4(k & 1 ? mx.x : mn.x, k & 2 ? mx.y : mn.y, k & 4 ? mx.z : mn.z, 1.0f);
            // At or behind the camera plane the divide by w gives no usable screen position, so
            // the box cannot be bounded.
            if (c.w < 1e-4f) {
                coverUnbounded = true;
                return;
            }
            const float x = viewport.x + (c.x / c.w * 0.5f + 0.5f) * viewport.z;
            const float y = viewport.y + (c.y / c.w * 0.5f + 0.5f) * viewport.w;
            if (coverEmpty) cover = {x, y, x, y};
            coverEmpty = false;
            cover = {std::min(cover.x, x), std::min(cover.y, y), std::max(cover.z, x), std::max(cover.w, y)};
        }
    }
};

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

Renderer* Renderer::Current() {
    Scene* s = Scene::Current();
    return s ? &s->System<Renderer>() : nullptr;
}
void Renderer::SetColorFilter(const Color& filter) {
    if (Renderer* r = Current()) r->colorFilter = filter;
}
Color Renderer::ColorFilter() {
    Renderer* r = Current();
    return r ? r->colorFilter : Color::White();
}
RenderStats Renderer::Stats() {
    Renderer* r = Current();
    return r ? r->stats : RenderStats{};
}

void Renderer::Register(Camera* c) { _impl->cameras.Add(c); }
void Renderer::Register(MeshRenderer* r) { _impl->meshes.Add(r); }
void Renderer::Register(SpriteRenderer* r) { _impl->sprites.Add(r); }
void Renderer::Register(LineRenderer* r) { _impl->lines.Add(r); }
void Renderer::Register(ParticleSystem* p) { _impl->particles.Add(p); }
void Renderer::Register(FrameAnimation* a) { _impl->animations.Add(a); }
void Renderer::Register(Outline* o) { _impl->outlines.Add(o); }

// Counts list entries, including destroyed or inactive ones that no sweep has removed yet, so the
// number can be higher than what would be drawn.
size_t Renderer::ListedComponents() const {
    const Impl& i = *_impl;
    return i.cameras.items.size() + i.meshes.items.size() + i.sprites.items.size() + i.lines.items.size() +
           i.particles.items.size() + i.animations.items.size() + i.outlines.items.size();
}

std::vector<Camera*> Renderer::Cameras() {
    std::vector<Camera*> out;
    _impl->cameras.ForEach([&](Camera& c) { out.push_back(&c); });
    return out;
}

// Makes no GL calls of its own, so it also works without graphics. Particles follow scaled time,
// while each frame animation chooses its own clock. Components that are disabled at this point are
// dropped by ForEach and do not advance.
void Renderer::Animate(float dt, float unscaledDt) {
    _impl->particles.ForEach([&](ParticleSystem& p) { p.Simulate(dt); });
    _impl->animations.ForEach([&](FrameAnimation& a) { a.Advance(a.unscaledTime ? unscaledDt : dt); });
}

// Draws one frame: cameras in depth order into the window or the smaller target, then the stretch
// to the window, then the colour filter, and at the end a neutral GL state. Statistics are reset
// before the first early return, so a frame that draws nothing reports zeros instead of the
// previous numbers.
void Renderer::Render() {
    stats = RenderStats{};
    if (!Platform::HasGraphics()) return;
    Impl& im = *_impl;
    if (!im.Init()) return;
    im.stats = &stats;
    im.settings = &settings;
    std::vector<Camera*> cams = Cameras();
    // Lower depth draws first, so higher ones end up on top. The sort is stable, so cameras of
    // equal depth keep their registration order from frame to frame.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // The automatic scale needs a measured work time, so it is not fed until the platform has one.
    // Fixed mode does not depend on timing and is updated regardless, so its scale applies from
    // the first frame.
    if (Platform* platform = Platform::Instance(); platform && platform->LastFrameWorkSeconds() > 0.0f)
        im.scaleController.Update(platform->LastFrameWorkSeconds(), im.software);
    else if (RenderScaleSettings::mode == RenderScaleMode::Fixed)
        im.scaleController.Update(0.0f, im.software);
    im.scale = im.brokenTarget ? 1.0f : im.scaleController.Scale();
    // At scale 0.75 a 1920 x 1080 window gives a target of 1440 x 810. The lower limit of 1 avoids
    // a target without pixels when the window has no size.
    const int sceneW = std::max(1, int(std::lround(float(Screen::width) * im.scale)));
    const int sceneH = std::max(1, int(std::lround(float(Screen::height) * im.scale)));
    const bool scaled = !cams.empty() && im.scale < 1.0f && im.BindSceneTarget(sceneW, sceneH);
    // Covers a target that could not be made this frame. DrawCamera and the outlines read `scale`,
    // so it must say 1 when the window itself is drawn to.
    if (!scaled) im.scale = 1.0f;
    stats.renderScale = im.scale;
    stats.targetWidth = scaled ? sceneW : Screen::width;
    stats.targetHeight = scaled ? sceneH : Screen::height;
    glActiveTexture(GL_TEXTURE0);
    glFrontFace(GL_CW);  // left-handed space: outward faces wind clockwise on screen
    glCullFace(GL_BACK);
    if (cams.empty()) {
        // Nothing to draw (menus without a 3D view): the UI still needs a clean picture.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, Screen::width, Screen::height);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (size_t i = 0; i < cams.size(); ++i) {
        Camera* c = cams[i];
        // The main camera's depth also serves the world canvases drawn right after it.
        bool depthReadLater = c == Camera::Main();
        for (size_t j = i + 1; j < cams.size(); ++j)
            depthReadLater = depthReadLater || cams[j]->clearFlags == CameraClearFlags::Nothing;
        im.DrawCamera(*c, depthReadLater);
        // Raised while this camera's framebuffer is still bound, which is the smaller scene target
        // when the world is scaled.
        if (AfterCameraDrawn.HasSubscribers()) {
            AfterCameraDrawn.Raise(*c);
            // Listeners draw with their own state; restore what the cameras rely on.
            glActiveTexture(GL_TEXTURE0);
            glFrontFace(GL_CW);
            glCullFace(GL_BACK);
        }
    }
    stats.cameras = int(cams.size());
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, Screen::width, Screen::height);
        im.DrawSceneTarget();
    }
    glViewport(0, 0, Screen::width, Screen::height);
    // White multiplies by one, so the extra full-screen pass is skipped. The filter runs after the
    // stretch and therefore also covers window areas that no camera drew.
    if (!(colorFilter == Color::White())) im.DrawColorFilter(colorFilter);
    // Leaves plain state for whatever draws next. The write masks matter most, since a mask left
    // off would silently limit later clears as well.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// ---- One camera ------------------------------------------------------------------------------

void Renderer::Impl::DrawCamera(Camera& cam, bool depthReadLater) {
    viewport = cam.PixelRect();
    // Rounds the two edges instead of the size, so that neighbouring viewports still meet. In a
    // window 1366 wide split at 683, scale 0.75 puts the shared edge at 512 for both halves: the
    // left is 512 wide and the right runs from 512 to 1025, 513 wide.
    if (scale < 1.0f) {
        const float x0 = std::round(viewport.x * scale), y0 = std::round(viewport.y * scale);
        viewport = {x0, y0, std::max(1.0f, std::round((viewport.x + viewport.z) * scale) - x0),
                    std::max(1.0f, std::round((viewport.y + viewport.w) * scale) - y0)};
    }
    const GLint vx = GLint(viewport.x), vy = GLint(viewport.y);
    const GLsizei vw = GLsizei(viewport.z), vh = GLsizei(viewport.w);
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor and the write masks. The scissor keeps
    // this camera's clears inside its own rectangle, and the masks are opened first so that each
    // buffer is really cleared.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const Color c = cam.clearFlags == CameraClearFlags::Skybox ? settings->skyColor : cam.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            // An overlay camera (the weapon view) draws over a small part of the picture:
            // its depth is cleared only there, once its meshes are known.
            if (depthReadLater) glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing: break;
    }
    const Transform* t = cam.GetTransform();
    camPos = t->Position();
    const Quaternion q = t->Rotation();
    camRight = q * Vec3::Right;
    camUp = q * Vec3::Up;
    camForward = q * Vec3::Forward;
    viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();
    const Frustum frustum(viewProj);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Set before CollectMeshes, which gathers the covered rectangle while it culls. If a later
    // pass needs the depth, the full clear above has already happened and no tracking is needed.
    trackCover = cam.clearFlags == CameraClearFlags::Depth && !depthReadLater;
    coverUnbounded = false;
    coverEmpty = true;
    CollectMeshes(cam, frustum);
    CollectQuads(cam);
    if (trackCover) {
        // Quads add nothing to the cover rectangle, so one sprite, particle or line is enough to
        // require the full clear. With neither meshes nor quads, no depth is cleared at all.
        if (coverUnbounded || !quads.empty() || !blendedQuads.empty()) {
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        } else if (!coverEmpty) {
            // The two-pixel margin allows for rounding at the edges, and the result is clipped to
            // the viewport. A cover from x = 700.4 to 900.2 becomes 698 to 903.
            const GLint x0 = std::max(vx, GLint(std::floor(cover.x)) - 2), y0 = std::max(vy, GLint(std::floor(cover.y)) - 2);
            const GLint x1 = std::min(vx + vw, GLint(std::ceil(cover.z)) + 2), y1 = std::min(vy + vh, GLint(std::ceil(cover.w)) + 2);
            if (x1 > x0 && y1 > y0) {
                glScissor(x0, y0, x1 - x0, y1 - y0);
                glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                glScissor(vx, vy, vw, vh);
            }
        }
        trackCover = false;
    }
    // Solid things come first so that their depth hides the blended ones behind them. Blended
    // quads follow the transparent meshes as a group, so the two kinds are sorted by distance
    // within themselves but not against each other. Outlines come last because they ignore depth
    // and must lie on top.
    DrawOpaqueMeshes();
    DrawQuads(quads, false);
    DrawTransparentMeshes();
    DrawQuads(blendedQuads, true);
    DrawOutlines(cam);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Sorts the visible submeshes of this camera's layers into solid and blended lists. The layer test
// comes before the bounds, which are the costlier step. The counters add up over cameras, so a
// renderer seen by two cameras counts twice.
void Renderer::Impl::CollectMeshes(Camera& cam, const Frustum& frustum) {
    items.clear();
    transparentItems.clear();
    const uint32_t mask = cam.cullingMask;
    meshes.ForEach([&](MeshRenderer& r) {
        if (!r.mesh || r.materials.empty()) return;
        GameObject* o = r.GetGameObject();
        if (!(mask & (1u << (o->Layer() & 31)))) return;
        Vector3 mn, mx;
        r.WorldBounds(mn, mx);
        if (!frustum.Visible(mn, mx)) {
            ++stats->culledMeshRenderers;
            return;
        }
        ++stats->visibleMeshRenderers;
        if (trackCover && !coverUnbounded) AddCover(mn, mx);
        const Matrix4x4* model = &r.GetTransform()->LocalToWorldMatrix();
        // Depth of the bounds' centre along the view direction, not the straight-line distance. It
        // is the same for each submesh of a renderer.
        const float dist = Vec3::Dot((mn + mx) * 0.5f - camPos, camForward);
        const Vector3 size = mx - mn;
        const float extent = std::max(size.x, std::max(size.y, size.z));
        Mesh* mesh = r.mesh.get();
        for (int s = 0; s < mesh->SubmeshCount(); ++s) {
            // The last material is repeated for the remaining submeshes: with three submeshes and
            // two materials the indices used are 0, 1, 1. A null entry skips just its own submesh.
            Material* m = r.materials[size_t(std::min<int>(s, int(r.materials.size()) - 1))].get();
            if (!m) continue;
            (Blended(m->mode) ? transparentItems : items).push_back({mesh, s, m, model, dist, extent});
        }
    });
}

void Renderer::Impl::DrawOpaqueMeshes() {
    if (items.empty()) return;
    // Same mesh + submesh + material -> one instanced draw; near instances first for early depth rejection.
    // Same mesh + submesh + draw state -> one instanced draw (colours per instance),
    // near instances first for early depth rejection.
    // Few materials serve many items: look each one up once, and give each distinct
    // draw state a small number, ordered like the states themselves.
    using State = decltype(DrawState(std::declval<const Material&>()));
    // Collects one state for each distinct material, then sorts and removes duplicates, so a
    // material's number is its state's position in the sorted list. Three materials, two of them
    // differing only in colour, give two states, and items of those two can share a draw.
    // Comparing small numbers is also much cheaper in the sort below than comparing whole states.
    std::vector<State> states;
    std::unordered_map<const Material*, int> stateOf;
    for (const MeshItem& it : items)
        if (stateOf.emplace(it.material, 0).second) states.push_back(DrawState(*it.material));
    std::sort(states.begin(), states.end());
    states.erase(std::unique(states.begin(), states.end()), states.end());
    for (auto& [material, index] : stateOf)
        index = int(std::lower_bound(states.begin(), states.end(), DrawState(*material)) - states.begin());
    for (MeshItem& it : items) it.state = stateOf[it.material];
    auto sameBatch = [](const MeshItem& a, const MeshItem& b) {
        return a.mesh == b.mesh && a.submesh == b.submesh && a.state == b.state;
    };
    // State, mesh and submesh come first so that items of one batch end up next to each other, and
    // distance orders them within it. The pointer comparison serves grouping only; its order has
    // no meaning.
    std::sort(items.begin(), items.end(), [](const MeshItem& a, const MeshItem& b) {
        if (a.state != b.state) return a.state < b.state;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.submesh != b.submesh) return a.submesh < b.submesh;
        return a.distance < b.distance;
    });
    // Batches of small things first, so that the ground and other large
    // surfaces behind them lose their hidden pixels to the depth test.
    batches.clear();
    // Each batch is the half-open range [first, end) of equal neighbours. Items sorted as A A A B
    // B give {0, 3} and {3, 5}.
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        float extent = items[i].extent;
        while (j < items.size() && sameBatch(items[j], items[i])) extent = std::max(extent, items[j++].extent);
        batches.push_back({i, j, extent});
        i = j;
    }
    // Reorders the batches but leaves `items` alone, so their ranges stay valid. Render mode
    // outranks size, which keeps solid and cutout batches apart and saves program switches.
    // Batches of equal size stay in state order.
    std::stable_sort(batches.begin(), batches.end(), [&](const Batch& a, const Batch& b) {
        const RenderMode ma = items[a.first].material->mode, mb = items[b.first].material->mode;
        if (ma != mb) return ma < mb;
        return a.extent < b.extent;
    });
    instances.clear();
    instances.reserve(items.size());
    // One record per item in the same order as `items`, which is why a batch's first item index is
    // also its instance offset. A single upload then serves the whole pass.
    for (const MeshItem& it : items) instances.push_back({*it.model, gl::PackColor(it.material->color)});
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(InstanceData)), instances.data(), GL_STREAM_DRAW);
    SetBlend(RenderMode::Opaque);
    const Program* current = nullptr;
    const Material* lastMaterial = nullptr;
    for (const Batch& batch : batches) {
        const size_t i = batch.first, j = batch.end;
        const MeshItem& it = items[i];
        const Program& p = ProgramFor(*it.material);
        if (&p != current) {
            current = &p;
            SetFrameUniforms(p, true);
            // Material uniforms were set on the previous program, so they must be sent again even
            // if the material is the same.
            lastMaterial = nullptr;
        }
        if (it.material != lastMaterial) {
            SetMaterial(p, *it.material);
            // The shader multiplies the uniform colour by the instance colour, so leaving the
            // material's colour here would apply it twice and give it to the other materials in
            // the batch.
            glUniform4f(p.color, 1, 1, 1, 1);  // the colour rides with each instance
            lastMaterial = it.material;
        }
        glBindVertexArray(it.mesh->NativeVertexArray());
        // NativeVertexArray may upload the mesh on first use, which can leave another buffer
        // bound. BindInstances needs this one.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        BindInstances(i);
        const MeshData::Submesh& sm = it.mesh->Submesh(it.submesh);
        Draw(GLsizei(sm.indexCount), sm.firstIndex, GLsizei(j - i), int(sm.indexCount / 3));
        ++stats->instancedBatches;
    }
    glBindVertexArray(0);
}

void Renderer::Impl::DrawTransparentMeshes() {
    if (transparentItems.empty()) return;
    // Far items first, because blending has to lay nearer surfaces over farther ones. This order
    // rules out batching by material, so each item is its own draw with a constant model matrix
    // and its colour in the uniform.
    std::sort(transparentItems.begin(), transparentItems.end(),
              [](const MeshItem& a, const MeshItem& b) { return a.distance > b.distance; });
    const Program* current = nullptr;
    for (const MeshItem& it : transparentItems) {
        const Program& p = ProgramFor(*it.material);
        if (&p != current) {
            current = &p;
            SetFrameUniforms(p, true);
        }
        SetMaterial(p, *it.material);
        SetBlend(it.material->mode);
        glBindVertexArray(it.mesh->NativeVertexArray());
        ConstantModel(*it.model);
        const MeshData::Submesh& sm = it.mesh->Submesh(it.submesh);
        Draw(GLsizei(sm.indexCount), sm.firstIndex, 1, int(sm.indexCount / 3));
    }
    glBindVertexArray(0);
    // Turns depth writing back on for what follows.
    SetBlend(RenderMode::Opaque);
}

// Turns sprites, particles and lines into world-space quads for this camera. It must run after the
// camera axes are set, because billboards, particles and lines are built to face them. Quads are
// not culled against the frustum here.
void Renderer::Impl::CollectQuads(Camera& cam) {
    quads.clear();
    blendedQuads.clear();
    const uint32_t mask = cam.cullingMask;
    auto inMask = [mask](const Component& c) { return (mask & (1u << (c.GetGameObject()->Layer() & 31))) != 0; };
    auto push = [&](Quad&& q) { (Blended(q.mode) ? blendedQuads : quads).push_back(std::move(q)); };
    auto vertex = [](const Vector3& p, float u, float v, uint32_t c) { return gl::QuadVertex{p, {u, v}, c}; };

    sprites.ForEach([&](SpriteRenderer& s) {
        if (!s.sprite || !inMask(s)) return;
        const float fill = Mathf::Clamp01(s.fillAmount);
        if (fill <= 0.0f) return;
        const Transform* t = s.GetTransform();
        const Matrix4x4& m = t->LocalToWorldMatrix();
        // The fill cuts width and texture by the same share, so the picture is cropped and not
        // squeezed. With width 2, pivot 0.5 and fill 0.25, x runs from -1 to -0.5 and u covers the
        // first quarter. With flipX, u starts at the other end and runs backwards, so the filled
        // part still grows from the same side.
        const float x0 = -s.pivot.x * s.size.x, x1 = x0 + s.size.x * fill;
        const float y0 = -s.pivot.y * s.size.y, y1 = y0 + s.size.y;
        float u0 = s.sprite.uvMin.x, u1 = Mathf::LerpUnclamped(s.sprite.uvMin.x, s.sprite.uvMax.x, fill);
        if (s.flipX) {
            u0 = s.sprite.uvMax.x;
            u1 = Mathf::LerpUnclamped(s.sprite.uvMax.x, s.sprite.uvMin.x, fill);
        }
        const float v0 = s.sprite.uvMin.y, v1 = s.sprite.uvMax.y;
        const Vector3 center(m[3]);
        Vector3 corner[4];
        const Vector2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        if (s.billboard == BillboardMode::None) {
            for (int i = 0; i < 4; ++i) corner[i] = Vector3(m * Vector4(local[i], 0.0f, 1.0f));
        } else {
            // A billboard takes position and scale from its object but ignores its rotation.
            const Vector3 scale = t->LossyScale();
            Vector3 right = camRight, up = camUp;
            if (s.billboard == BillboardMode::YAxis) {
                Vector3 f(camForward.x, 0, camForward.z);
                // Looking straight up or down leaves no horizontal direction, so a fixed one
                // stands in to avoid normalising a zero vector.
                f = Vec3::SqrMagnitude(f) > 1e-8f ? Vec3::Normalized(f) : Vec3::Forward;
                right = Vec3::Cross(Vec3::Up, f);
                up = Vec3::Up;
            }
            for (int i = 0; i < 4; ++i) corner[i] = center + right * (local[i].x * scale.x) + up * (local[i].y * scale.y);
        }
        const uint32_t c = gl::PackColor(s.color);
        push({{vertex(corner[0], u0, v0, c), vertex(corner[1], u1, v0, c), vertex(corner[2], u1, v1, c),
               vertex(corner[3], u0, v1, c)},
              s.sprite.texture.get(), s.mode, s.alphaCutoff, Vec3::Dot(center - camPos, camForward)});
        ++stats->sprites;
    });

    particles.ForEach([&](ParticleSystem& ps) {
        if (ps.ParticleCount() == 0 || !inMask(ps)) return;
        const Transform* t = ps.GetTransform();
        const bool local = ps.simulationSpace == SimulationSpace::Local;
        Texture* tex = ps.texture ? ps.texture.get() : dot.get();
        for (const ParticleSystem::Particle& p : ps.Particles()) {
            // The start and end values are blended by the share of life used up. A particle of
            // size 0.2 whose size curve runs from 1 to 0 has at half life a half edge of 0.2 * 0.5
            // * 0.5 = 0.05.
            const float life = Mathf::Clamp01(p.age / p.lifetime);
            const float size =
                p.size * Mathf::LerpUnclamped(ps.sizeOverLifetimeStart, ps.sizeOverLifetimeEnd, life) * 0.5f;
            const Color col = p.color * (ps.colorOverLifetimeStart + (ps.colorOverLifetimeEnd - ps.colorOverLifetimeStart) * life);
            // In local space the object's transform moves the particle's position, but its scale
            // does not change the particle's drawn size.
            const Vector3 pos = local ? t->TransformPoint(p.position) : p.position;
            const Vector3 r = camRight * size, u = camUp * size;
            const uint32_t c = gl::PackColor(col);
            push({{vertex(pos - r - u, 0, 0, c), vertex(pos + r - u, 1, 0, c), vertex(pos + r + u, 1, 1, c),
                   vertex(pos - r + u, 0, 1, c)},
                  tex, ps.mode, 0.5f, Vec3::Dot(pos - camPos, camForward)});
            ++stats->particles;
        }
    });

    lines.ForEach([&](LineRenderer& l) {
        const size_t n = l.points.size();
        // Written as a negated comparison so that a width that is not a number is rejected along
        // with zero and negative ones.
        if (n < 2 || !inMask(l) || !(l.width > 0.0f)) return;
        const Transform* t = l.GetTransform();
        const uint32_t c = gl::PackColor(l.color);
        // A loop of four points has four segments, the last joining point 3 to point 0. Two points
        // cannot form a loop and give one segment, which would otherwise be drawn twice.
        const size_t segments = l.loop && n > 2 ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            Vector3 a = l.points[i], b = l.points[(i + 1) % n];
            if (!l.useWorldSpace) {
                a = t->TransformPoint(a);
                b = t->TransformPoint(b);
            }
            // The cross product is perpendicular to both the segment and the line of sight from
            // its middle, so the strip turns its flat side to the camera. A segment without
            // length, or one seen exactly end on, has no such direction and is skipped below.
            const Vector3 side = Vec3::Normalized(Vec3::Cross(b - a, camPos - (a + b) * 0.5f)) * (l.width * 0.5f);
            if (Vec3::SqrMagnitude(side) == 0.0f) continue;
            push({{vertex(a - side, 0, 0, c), vertex(b - side, 1, 0, c), vertex(b + side, 1, 1, c),
                   vertex(a + side, 0, 1, c)},
                  white.get(), l.mode, 0.5f, Vec3::Dot((a + b) * 0.5f - camPos, camForward)});
        }
    });
}

// Sorts the list, uploads it as one vertex buffer and draws runs of neighbours with equal texture,
// mode and cutoff. Blended quads must keep their depth order, so they merge only where neighbours
// happen to match; solid ones are sorted to make long runs.
void Renderer::Impl::DrawQuads(std::vector<Quad>& list, bool backToFront) {
    if (list.empty()) return;
    if (backToFront)
        std::stable_sort(list.begin(), list.end(), [](const Quad& a, const Quad& b) { return a.distance > b.distance; });
    else
        std::stable_sort(list.begin(), list.end(), [](const Quad& a, const Quad& b) {
            if (a.mode != b.mode) return a.mode < b.mode;
            return a.texture < b.texture;
        });
    quadVerts.clear();
    quadVerts.reserve(list.size() * 4);
    // Vertices are written after the sort, so quad i owns vertices 4i to 4i + 3 and indices 6i to
    // 6i + 5, which the draw below relies on.
    for (const Quad& q : list) quadVerts.insert(quadVerts.end(), q.v.begin(), q.v.end());
    EnsureQuadIndices(list.size());
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadVerts.size() * sizeof(gl::QuadVertex)), quadVerts.data(),
                 GL_STREAM_DRAW);
    // The corners are already in world space, so the model matrix is the identity.
    ConstantModel(Matrix4x4(1.0f));
    // The shader normalises the normal even for unlit draws, and the result for a zero vector is
    // undefined. Any unit vector will do.
    glVertexAttrib3f(gl::ANormal, 0, 1, 0);
    // Quads can be seen from both sides, and flat sprites may be turned away from the camera.
    glDisable(GL_CULL_FACE);
    const Program* current = nullptr;
    for (size_t i = 0; i < list.size();) {
        size_t j = i + 1;
        while (j < list.size() && list[j].texture == list[i].texture && list[j].mode == list[i].mode &&
               list[j].cutoff == list[i].cutoff)
            ++j;
        const Quad& q = list[i];
        const Program& p = q.mode == RenderMode::Cutout ? Cutout(true) : opaque;
        if (&p != current) {
            current = &p;
            SetFrameUniforms(p, true);
            glUniform4f(p.color, 1, 1, 1, 1);
            glUniform3f(p.emission, 0, 0, 0);
            glUniform1f(p.lit, 0.0f);
            glUniform4f(p.uvST, 1, 1, 0, 0);
        }
        glUniform1f(p.cutoff, q.cutoff);
        SetBlend(q.mode);
        glBindTexture(GL_TEXTURE_2D, (q.texture ? q.texture : white.get())->NativeHandle());
        // For i = 2 and j = 5 this draws 18 indices from index 12 on, six triangles.
        Draw(GLsizei((j - i) * 6), uint32_t(i * 6), 1, int((j - i) * 2));
        i = j;
    }
    glBindVertexArray(0);
    SetBlend(RenderMode::Opaque);
}

void Renderer::Impl::DrawOutlines(Camera& cam) {
    struct Target { MeshRenderer* renderer; Color color; float width; };
    std::vector<Target> targets;
    const uint32_t mask = cam.cullingMask;
    outlines.ForEach([&](Outline& o) {
        // The layer of the outlined object decides. The layers of the child renderers are not
        // looked at.
        if (!(mask & (1u << (o.GetGameObject()->Layer() & 31)))) return;
        for (MeshRenderer* r : o.GetComponentsInChildren<MeshRenderer>())
            if (r->IsActiveAndEnabled() && r->mesh)
                targets.push_back({r, o.color, Mathf::Clamp(o.width, 1.0f, 16.0f) * scale});
    });
    if (targets.empty()) return;
    SetFrameUniforms(opaquePlain, false);
    glUniform3f(opaquePlain.emission, 0, 0, 0);
    glUniform1f(opaquePlain.lit, 0.0f);
    glUniform4f(opaquePlain.uvST, 1, 1, 0, 0);
    SetBlend(RenderMode::Opaque);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    // Removes marks left by an earlier camera's outlines. The scissor limits this to the camera's
    // own rectangle.
    glClear(GL_STENCIL_BUFFER_BIT);
    auto drawMesh = [&](MeshRenderer& r) {
        glBindVertexArray(r.mesh->NativeVertexArray());
        ConstantModel(r.GetTransform()->LocalToWorldMatrix());
        const MeshData::Submesh whole{0, uint32_t(r.mesh->Data().indices.size())};
        Draw(GLsizei(whole.indexCount), 0, 1, int(whole.indexCount / 3));
    };
    // Mark the silhouettes, then draw them shifted around in screen space where unmarked:
    // a ring that shows through anything in front.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The first pass writes 1 wherever a target covers a pixel. The depth test is off, so hidden
    // parts are marked too and no depth is written. Marks of the different targets are not told
    // apart, so a ring is not drawn over another outlined object either.
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (Target& t : targets) drawMesh(*t.renderer);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    // The rings leave the marks unchanged. Where the rings of two targets overlap, the later
    // target's colour wins.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    static const Vector2 dirs[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7071f, 0.7071f}, {-0.7071f, 0.7071f},
                                    {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};
    for (Target& t : targets) {
        glUniform4f(opaquePlain.color, t.color.r, t.color.g, t.color.b, 1.0f);
        for (const Vector2& d : dirs) {
            // Clip space spans 2 units across the viewport, so a pixel is 2 / width. With width 3
            // in a viewport 1920 wide the shift is 3 * 2 / 1920 = 0.003125. The diagonal
            // directions use 0.7071 so that the ring is as wide there as along the axes.
            glUniform2f(opaquePlain.clipOffset, d.x * t.width * 2.0f / viewport.z, d.y * t.width * 2.0f / viewport.w);
            drawMesh(*t.renderer);
        }
    }
    glUniform2f(opaquePlain.clipOffset, 0, 0);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Reuses the quad vertex array and buffer, replacing their contents, which is fine because
// DrawQuads uploads its own data before each use. The corners are clip coordinates, so the caller
// has to set the view-projection to the identity.
void Renderer::Impl::BindScreenQuad() {
    const uint32_t w = gl::PackColor(Color::White());
    const gl::QuadVertex v[4] = {{{-1, -1, 0}, {0, 0}, w}, {{1, -1, 0}, {1, 0}, w}, {{1, 1, 0}, {1, 1}, w},
                                 {{-1, 1, 0}, {0, 1}, w}};
    EnsureQuadIndices(1);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    ConstantModel(Matrix4x4(1.0f));
}

void Renderer::Impl::DrawSceneTarget() {
    // Stretch the world over the window with one textured quad (a software
    // rasterizer's framebuffer blit costs several times more); the UI then draws
    // on top at full resolution. Every pixel is written: no clear needed.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    BindScreenQuad();
    glVertexAttrib3f(gl::ANormal, 0, 1, 0);
    // The program still holds the last camera's uniforms, so each one that affects the picture is
    // set to a neutral value. The third fog value of 0 switches fog off, and an end of 1 keeps the
    // range valid.
    glUseProgram(opaque.id);
    const Matrix4x4 id(1.0f);
    glUniformMatrix4fv(opaque.viewProj, 1, GL_FALSE, &id[0][0]);
    glUniform4f(opaque.color, 1, 1, 1, 1);
    glUniform3f(opaque.emission, 0, 0, 0);
    glUniform1f(opaque.lit, 0.0f);
    glUniform4f(opaque.uvST, 1, 1, 0, 0);
    glUniform3f(opaque.fog, 0, 1, 0);
    glUniform2f(opaque.clipOffset, 0, 0);
    glUniform1i(opaque.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    // The window's framebuffer must be bound by now, as Render does just before. Sampling this
    // texture while it is still the render target would be undefined.
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glDepthMask(GL_FALSE);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    ++stats->drawCalls;
    glDepthMask(GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
}

// Multiplies the finished picture by the colour: a pixel of (0.8, 0.6, 0.4) under the filter (1,
// 0.5, 0.5) becomes (0.8, 0.3, 0.2). Channels are clamped to 0..1, so the filter can darken but
// not brighten.
void Renderer::Impl::DrawColorFilter(const Color& c) {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    BindScreenQuad();
    glUseProgram(opaquePlain.id);
    const Matrix4x4 id(1.0f);
    glUniformMatrix4fv(opaquePlain.viewProj, 1, GL_FALSE, &id[0][0]);
    glUniform4f(opaquePlain.color, Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), 1.0f);
    glUniform3f(opaquePlain.emission, 0, 0, 0);
    glUniform1f(opaquePlain.lit, 0.0f);
    glUniform4f(opaquePlain.uvST, 1, 1, 0, 0);
    glUniform3f(opaquePlain.fog, 0, 1, 0);
    glUniform2f(opaquePlain.clipOffset, 0, 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);  // picture * filter
    // The target's alpha is masked off, so the filter changes colour alone.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    ++stats->drawCalls;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
