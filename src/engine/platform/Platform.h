#pragma once
/// The device layer: one SDL window with an OpenGL ES 3.0 context, input events
/// fed to engine::Input, the application lifecycle, frame pacing and small
/// application services (web pages, haptics, text input, pointer capture).
///
/// The platform is a SceneSystem (SystemOrder::Platform, first): its PollEvents feeds Input at the
/// start of every frame, and its EndFrame (after every system has drawn) takes a
/// requested screenshot and swaps the buffers. Without Open() (headless) it only
/// pumps SDL events when asked to, and everything else is a no-op.
///
/// Input it feeds: every touch finger is a pointer with a small id of its own
/// (reused after the finger lifts); the mouse is pointer Input::MousePointerId
/// while its left button is held, and always moves Input::MousePosition/Delta;
/// keys, typed text, the first gamepad (sticks read up and right as +1,
/// triggers 0..1, hot-plugged). WASD / arrows and the left stick write the
/// virtual axes "Horizontal" and "Vertical" when their value changes, so the
/// on-screen joystick can drive the same axes. F11 and Alt+Enter toggle fullscreen.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/MeshData.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"

namespace engine {

class Engine;

struct WindowOptions {
    /// Window size in screen coordinates (the drawable may be larger on high-DPI screens).
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Synchronise swaps with the display when it supports it.
    bool vsync = true;
    /// Frames per second the limiter paces to (0: no limit, run as fast as possible).
    int targetFrameRate = 60;
    std::string title = "Flatface";
};

enum class PlatformStatus : uint8_t { Ok, NoVideo, NoWindow, NoContext };

class Platform final : public SceneSystem {
public:
    Platform();
    ~Platform() override;
    int Order() const override { return SystemOrder::Platform; }

    /// Opens the window and its GL ES 3.0 context, makes it current, sets
    /// Screen::width/height and installs the frame clock on `engine`. On failure
    /// returns the status and leaves a one-line message in LastError().
    PlatformStatus Open(Engine& engine, const WindowOptions& options);
    /// Starts SDL's event queue only (no window): lets tests and headless runs
    /// receive SDL events (gamepads, pushed events). Returns false on failure.
    bool OpenEventsOnly();
    bool IsOpen() const { return _window != nullptr; }
    const std::string& LastError() const { return _lastError; }
    /// True once the GL context was lost or broke: the program should end with
    /// exit code 1 (the engine has been asked to quit; the message went to the log).
    bool Failed() const { return _failed; }

    void PollEvents() override;
    void EndFrame() override;

    /// The platform of the current scene, or nullptr.
    static Platform* Instance();
    /// True while a window with a current GL context exists (the renderer draws only then).
    static bool HasGraphics();
    /// Counts GL contexts made in this process. GPU objects made under an older
    /// context are stale: textures and meshes compare it and upload again.
    static uint32_t GraphicsGeneration();

    // ---- Window -----------------------------------------------------------------------
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const { return _fullscreen; }
    void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
    /// Frames per second the limiter paces to; 0 removes the limit. Clamped to 0..1000.
    void SetTargetFrameRate(int fps);
    int TargetFrameRate() const { return _targetFrameRate; }
    /// Seconds the last frame took from its event poll to the end of its swap:
    /// the work of the frame without the limiter's wait (0 before the first frame).
    float LastFrameWorkSeconds() const { return _lastWorkSeconds; }

    /// Reads the back buffer at the end of this frame (before the swap) and writes
    /// it as a PNG to `path`. Only the last request of a frame counts.
    void RequestScreenshot(const std::string& path);
    /// Same, at the end of frame number `frame` (1-based, as counted by Engine::FramesRun()).
    void RequestScreenshotAtFrame(int64_t frame, const std::string& path);
    /// Result of the last screenshot: true when written.
    bool LastScreenshotWritten() const { return _screenshotWritten; }
    /// Keeps a copy of this frame's final picture (read at EndFrame, before the swap)
    /// in LastCapture(). Tests and tools use it.
    void CaptureFrame() { _captureRequested = true; }
    const ImageData& LastCapture() const { return _capture; }
    /// Reads the current back buffer (RGBA, rows from the top). Empty without graphics.
    static ImageData ReadPixels();

    /// Ends the program's run because the graphics broke: logs one line, asks the
    /// engine to quit and marks Failed(). Called on context loss.
    void FailGraphics(const std::string& reason);

    // ---- Input services -------------------------------------------------------------------
    /// Text entry for input fields: SDL delivers typed text while started.
    static void StartTextInput();
    static void StopTextInput();
    /// Relative mouse mode for mouse look: the cursor hides and deltas keep coming.
    static void SetPointerCaptured(bool captured);
    static bool PointerCaptured();

    // ---- Application services ----------------------------------------------------------
    /// The kind of device the game runs on: leaving the app follows its customs.
    enum class DeviceKind : uint8_t { Desktop, Phone, Web };
    /// Decided when the program is built (Android and iOS: Phone; a browser: Web).
    static DeviceKind Kind();
    /// Tests play on another kind of device; nullopt goes back to the built one.
    static void SetKindForTests(std::optional<DeviceKind> kind);
    /// Leaves the app as the system does: on a phone the back key goes to the system
    /// (the app closes or goes to the background); elsewhere the engine is asked to quit.
    static void LeaveApp();
    /// Opens a web page in the system browser. The URL is passed to the system as one
    /// argument (no shell). Only http:// and https:// URLs are opened; returns false otherwise
    /// or when the system refuses.
    static bool OpenURL(const std::string& url);
    /// The per-user folder where the game keeps its saved data (created if
    /// missing, e.g. ~/.local/share/<org>/<app>); empty when the system has none.
    static std::string PreferenceFolder(const std::string& org, const std::string& app);
    /// Makes what was just written under the data folder last where files alone do not:
    /// in a browser, a copy to its persistent storage (IndexedDB) starts (or follows the
    /// one in flight). A no-op on the desktop, where the files are the storage.
    static void PersistStorage();
    /// A short vibration (seconds, 0..1 strength) on a gamepad that can rumble; a no-op
    /// where the device has none.
    static void Vibrate(float seconds = 0.05f, float strength = 0.5f);

private:
    static float FrameClock(void* self);
    float NextFrameTime();
    void HandleWindowEvent(const void* sdlEvent);
    void UpdateScreenSize();
    void OpenGamepad(int deviceIndex);
    void CloseGamepad(int instanceId);

    Engine* _engine = nullptr;
    void* _window = nullptr;      // SDL_Window*
    void* _context = nullptr;     // SDL_GLContext
    void* _gamepad = nullptr;     // SDL_GameController*
    int _gamepadId = -1;
    bool _sdlVideo = false;
    bool _sdlEvents = false;
    bool _fullscreen = false;
    bool _failed = false;
    int _targetFrameRate = 60;
    uint64_t _lastTicks = 0;
    uint64_t _frameStartTicks = 0;
    float _lastWorkSeconds = 0.0f;
    uint64_t _nextFrameTicks = 0;
    std::string _lastError;
    std::string _screenshotPath;
    std::string _laterScreenshotPath;
    int64_t _screenshotFrame = 0;
    bool _captureRequested = false;
    ImageData _capture;
    bool _screenshotWritten = false;
    bool _swappedOnce = false;  // the first swap is logged with the steady clock (start-up timing)
    Vector2 _lastMouse{0};
};

}  // namespace engine

#include <functional>

namespace engine {

struct WindowedRunOptions {
    EngineOptions engine;
    WindowOptions window;
    /// When set, the last frame (engine.maxFrames) is written there as PNG.
    std::string screenshot;
};

/// Runs the engine in a window until quit (or engine.maxFrames frames), after
/// `build` has filled the scene. Returns the process exit code: 0 when done,
/// 1 when the window or the GL context could not be made, the context was lost
/// or the screenshot could not be written (one clear message on stderr).
int RunWindowed(const WindowedRunOptions& options, const std::function<void(Engine&)>& build);

}  // namespace engine
