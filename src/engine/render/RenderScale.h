#pragma once
/// The render-scale setting: the 3D world may be drawn at a fraction of the
/// window's pixels and stretched to fill it, while the UI always draws at full
/// resolution. On a software rasterizer the world's fill is most of a frame, so
/// in Auto mode the scale steps down while frames run over budget and back up
/// once they have room again; on a GPU Auto stays at full resolution.
#include <cstdint>
#include <vector>

namespace engine {

enum class RenderScaleMode : uint8_t {
    Auto,   ///< full resolution unless a software rasterizer runs over budget
    Fixed,  ///< always `RenderScaleSettings::fixedScale`
};

/// The setting the renderer reads every frame (one set per program).
struct RenderScaleSettings {
    static inline RenderScaleMode mode = RenderScaleMode::Auto;
    /// Scale in Fixed mode, clamped to minScale..1.
    static inline float fixedScale = 1.0f;
    /// Lowest scale Auto goes to (fraction of the window's width and height).
    static inline float minScale = 0.5f;
    /// Frame budget Auto holds, seconds of work per frame (60 Hz).
    static inline float budgetSeconds = 1.0f / 60.0f;
    /// Trilinear textures blend two mip levels; on a software rasterizer they read
    /// the nearest one only (half the texel reads) unless this is true. Read when a
    /// texture is uploaded.
    static inline bool softwareMipBlending = false;
    static void Reset();
};

/// The Auto policy, fed with the measured work time of each frame (pure logic:
/// no clock and no GL of its own). Frames are judged in windows of
/// `kWindow` by their median: a window over budget lowers the scale one step (the
/// first from full resolution straight to 3/4, since the stretch itself costs a
/// full-screen pass); a
/// run of windows well under budget raises it one step. A step down that does
/// not make frames at least 10 % faster (the frame is not bound by the world's
/// pixels, and stretching costs a pass of its own) is taken back, and no step
/// down is tried for a while. A raise that is undone by the next window makes
/// the following raise wait twice as long, so a frame cost that sits near the
/// budget does not make the picture pump.
class RenderScaleController {
public:
    static constexpr int kWindow = 30;
    static constexpr float kStep = 0.125f;
    /// Scales in use: 1, then kFirstStep, then down by kStep to the minimum.
    static constexpr float kFirstStep = 0.75f;

    /// Adds one frame's work time (seconds); `software` says whether the frames
    /// are drawn by a software rasterizer. Returns the scale for the next frame.
    float Update(float frameSeconds, bool software);
    /// The scale in use (1: full resolution).
    float Scale() const { return _scale; }
    /// Back to full resolution with no history (a new window or context).
    void Reset();

private:
    float _scale = 1.0f;
    std::vector<float> _window;
    int _goodWindows = 0;
    int _raiseHold = 4;  // good windows needed before a raise
    bool _justRaised = false;
    bool _judgeDown = false;     // the last window stepped down: see whether it helped
    float _medianBeforeDown = 0;
    float _scaleBeforeDown = 1.0f;
    int _downHold = 0;           // windows before another step down may be tried
};

}  // namespace engine
