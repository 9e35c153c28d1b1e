#pragma once
#include "engine/core/Event.h"
/// The Renderer system: draws every enabled camera in ascending depth in the
/// render phase, then multiplies the colour filter over the picture. The UI
/// draws after it, unfiltered, and the platform swaps at the end of the frame.
/// With no enabled camera the screen is cleared to black. Headless (no
/// graphics) it still advances particles and frame animations.
///
/// The world may be drawn at a lower internal resolution and stretched to the
/// window (RenderScaleSettings); the colour filter and the UI draw at full size.
///
/// After Render() the GL state is left plain for the next system: no blending,
/// no depth or stencil test, no culling, no scissor, the full-screen viewport,
/// program 0, vertex array 0, texture unit 0 active.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScale.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

/// Light, ambient, fog and sky of a scene (one set per map). Each scene's
/// renderer holds its own, so a new scene starts with these defaults.
struct RenderSettings {
    /// Direction the sunlight travels (world, normalised when used).
    Vector3 lightDirection{-0.4f, -0.8f, 0.45f};
    Color lightColor{1.0f, 0.96f, 0.88f, 1.0f};
    float lightIntensity = 1.0f;
    Color ambientLight{0.38f, 0.42f, 0.5f, 1.0f};
    bool fog = false;
    Color fogColor{0.7f, 0.78f, 0.86f, 1.0f};
    /// Linear fog from fogStart to fogEnd metres from the camera.
    float fogStart = 30.0f;
    float fogEnd = 150.0f;
    /// Clear colour of cameras with CameraClearFlags::Skybox.
    Color skyColor{0.53f, 0.72f, 0.9f, 1.0f};

    /// The current scene's settings (its renderer's, created on first use). Without
    /// a scene, a scratch set that nothing draws with.
    static RenderSettings& Current();
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int visibleMeshRenderers = 0;
    int culledMeshRenderers = 0;
    int instancedBatches = 0;
    int sprites = 0;
    int particles = 0;
    /// Fraction of the window's width and height the world was drawn at (RenderScale.h).
    float renderScale = 1.0f;
    /// Pixels of the target the world was drawn into (the window's size at scale 1).
    int targetWidth = 0;
    int targetHeight = 0;
};

class Renderer final : public SceneSystem {
public:
    Renderer();
    ~Renderer() override;
    int Order() const override { return SystemOrder::Renderer; }
    void Animate(float dt, float unscaledDt) override;
    void Render() override;

    // ---- Static helpers on the current scene's renderer ------------------------------------
    /// Colour multiplied over the world picture after the cameras (white: none).
    /// The UI drawn afterwards is not filtered.
    static void SetColorFilter(const Color& filter);
    /// Raised right after each camera has drawn, before the next one clears its
    /// depth: world-space overlays that must hide behind that camera's scenery
    /// (the UI's world canvases) draw here. Listeners may change GL state.
    static inline Event<Camera&> AfterCameraDrawn;
    /// Raised before the cameras draw: listeners add the window rectangles (pixels,
    /// x0 y0 x1 y1, y up) they will paint over opaquely once the world is drawn. The
    /// main camera leaves those pixels undrawn.
    static inline Event<std::vector<Vector4>&> CoversAfterWorld;
    static Color ColorFilter();
    /// Counts of the last drawn frame.
    static RenderStats Stats();
    /// The renderer of the current scene (created on first use); nullptr with no scene.
    static Renderer* Current();

    // ---- Registration (the components call these) -----------------------------------------------
    void Register(Camera* c);
    void Register(MeshRenderer* r);
    void Register(SpriteRenderer* r);
    void Register(LineRenderer* r);
    void Register(ParticleSystem* p);
    void Register(FrameAnimation* a);
    void Register(Outline* o);
    /// Enabled cameras (any order).
    std::vector<Camera*> Cameras();
    /// How many components the renderer lists, destroyed ones included until they are swept
    /// out (a run without drawing must not keep every renderer it ever made).
    size_t ListedComponents() const;

    Color colorFilter = Color::White();
    RenderStats stats;
    /// This scene's light, fog and sky.
    RenderSettings settings;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
