#pragma once
/// A perspective camera. Several may draw in one frame (the world, a weapon
/// drawn over it after clearing depth, a spectating view): the Renderer draws
/// the enabled ones in ascending `depth`. Left-handed: the camera looks along
/// its object's +Z with +Y up.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

enum class CameraClearFlags : uint8_t {
    Skybox,      ///< clear colour and depth with the scene's RenderSettings::skyColor
    SolidColor,  ///< clear colour and depth with backgroundColor
    Depth,       ///< clear depth only (draw over what earlier cameras drew)
    Nothing
};

/// Part of the screen a camera draws into, as fractions of the screen (0..1, bottom-left origin).
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
public:
    /// Vertical field of view in degrees, clamped to 1..179 when drawn.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 1000.0f;
    /// Drawing order among cameras: lower first.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 1);
    /// Layers this camera draws (bit n = layer n).
    uint32_t cullingMask = 0xFFFFFFFFu;
    ViewportRect rect;

    /// The enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
    static Camera* Main();

    /// Width / height of this camera's viewport in pixels.
    float Aspect() const;
    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    /// World point -> screen pixels (bottom-left origin); z is the distance in front
    /// of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// Screen pixels (bottom-left origin) -> a ray from the near plane into the scene.
    Ray ScreenPointToRay(const Vector2& screen) const;
    /// Viewport in pixels: x, y, width, height.
    Vector4 PixelRect() const;

    void OnEnable() override;
};

}  // namespace engine
