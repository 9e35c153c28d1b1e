#pragma once
/// Draws every canvas after the world: world-space canvases first (depth
/// tested against the scene), then screen-space canvases by sorting order,
/// each tree in sibling order. Its own small GL batcher: a plain shader for
/// sprites and panels, a distance-field one for glyphs, batches broken by
/// texture, clip and shader. Geometry that is fully transparent (hit areas,
/// faded elements) is not drawn at all; it still takes pointers.
/// Does nothing headless or without a current GL context.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {
class Camera;
}

namespace engine::ui {

/// The camera world-space canvases are drawn with: the main camera, taken each
/// frame before drawing (Set overrides it until then). WorldText faces `rotation`.
struct UICamera {
    static inline Matrix4x4 viewProjection{1.0f};
    static inline Quaternion rotation{1, 0, 0, 0};
    static inline bool valid = false;
    static void Set(const Matrix4x4& view, const Matrix4x4& projection);
};

class UIRenderer final : public SceneSystem {
public:
    UIRenderer();
    ~UIRenderer() override;
    /// After the world renderer.
    int Order() const override { return SystemOrder::UIRenderer; }
    void Render() override;
    /// Draws the world-space canvases with `camera`'s view (called right after
    /// the main camera drew, so the labels hide behind its scenery and later
    /// cameras — the weapon view — draw over them).
    void DrawWorldCanvases(Camera& camera);
    /// Draw calls and quads of the last frame (benchmarks, tests).
    int LastDrawCalls() const { return _drawCalls; }
    int LastVertices() const { return _vertices; }
    /// Texture bytes this renderer has sent to GL since it was made (a grown glyph
    /// atlas sends only its changed rows).
    int64_t UploadedTextureBytes() const;
    /// GL state, defined in the .cpp only.
    struct Gl;

private:
    std::unique_ptr<Gl> _gl;
    int _drawCalls = 0;
    int _vertices = 0;
    EventToken _afterCamera = 0;
    EventToken _covers = 0;
    int64_t _worldDrawnFrame = -1;
    int64_t _screenCollectedFrame = -1;
    void DrawCanvases(bool worldSpace);
    /// Walks the screen canvases for this frame's drawing; adds the window rectangles
    /// their opaque fills cover to `covers` (when given).
    void CollectScreen(std::vector<Vector4>* covers);
};

/// Frees a GL texture name made by the UI renderer (safe without a context).
void ReleaseUITexture(uint32_t handle);

}  // namespace engine::ui
