#pragma once
/// Flat pictures in the world: sprites (also as billboards that turn to the
/// camera), and frame animation that flips through pictures. Sprites are unlit
/// and drawn without back-face culling; fog applies.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

/// A picture: a texture or a rectangle of one (an atlas frame).
struct Sprite {
    TexturePtr texture;
    /// Rectangle in uv (bottom-left origin).
    Vector2 uvMin{0, 0};
    Vector2 uvMax{1, 1};

    /// A frame of an atlas given in pixels from the picture's top-left corner.
    static Sprite FromPixels(TexturePtr texture, int x, int y, int width, int height);
    explicit operator bool() const { return texture != nullptr; }
};

enum class BillboardMode : uint8_t {
    None,   ///< the quad lies in the object's XY plane, facing -Z
    Full,   ///< always faces the camera
    YAxis   ///< turns around world Y only to face the camera (stays upright)
};

class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color = Color::White();
    /// Size in world units (before the object's scale).
    Vector2 size{1, 1};
    /// Point of the quad at the object's position, 0..1 (0.5, 0.5 = centre).
    Vector2 pivot{0.5f, 0.5f};
    BillboardMode billboard = BillboardMode::None;
    RenderMode mode = RenderMode::Cutout;
    float alphaCutoff = 0.5f;
    bool flipX = false;
    /// Shows only the left part of the picture (health bars): 0..1.
    float fillAmount = 1.0f;

    void OnEnable() override;
};

/// Flips the SpriteRenderer on the same object through `frames` at
/// `framesPerSecond` (advanced in the animation phase).
class FrameAnimation : public Component {
public:
    std::vector<Sprite> frames;
    float framesPerSecond = 10.0f;
    bool loop = true;
    /// Counts real time (keeps running while the game's time scale is 0).
    bool unscaledTime = false;
    bool playing = true;

    /// Index of the frame shown now.
    int CurrentFrame() const { return _frame; }
    void SetFrame(int index);
    /// Advances by dt seconds and applies the frame (called by the Renderer system).
    void Advance(float dt);

    void OnEnable() override;

private:
    float _time = 0.0f;
    int _frame = 0;
};

}  // namespace engine
