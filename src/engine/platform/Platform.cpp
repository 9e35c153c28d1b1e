/*
 * Runs one SDL window with an OpenGL ES context and connects it to the engine. Open creates both
 * and hands the engine a frame clock, which waits out the frame limit and returns the time step.
 * PollEvents drains SDL's queue, sending input to the translator and quit, pause and focus changes
 * to the current engine. EndFrame reads back requested pictures, swaps, then checks the context.
 * The pause flag, graphics flag and translator live at namespace level because static methods and
 * the browser callback need them without an instance.
 */
#include "engine/platform/Platform.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/detail/SdlEvents.h"
#include "engine/render/Render.h"

namespace engine {
namespace {
// The most recently constructed platform; it does not own the object.
Platform* g_platform = nullptr;
// True from a successful Open until the context is deleted or FailGraphics runs.
bool g_graphics = false;
uint32_t g_generation = 0;
SdlEventTranslator g_translator;
// The last pause state reported. Page visibility, app background and window minimise all compare
// against it, so two of them arriving for the same change call Engine::Pause once.
bool g_paused = false;
constexpr GLenum kContextLost = 0x0507;  // GL_CONTEXT_LOST (ES 3.2 / robustness)

SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

#ifdef __EMSCRIPTEN__
// A hidden tab gets no more frames until it shows again, so its pause and save run here,
// inside the browser's event, as a phone's focus loss would.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    Engine* en = Engine::Current();
    const bool hidden = e->hidden != 0;
    // Going hidden cancels pointers, drops focus, then pauses; showing again resumes before focus
    // returns.
    if (hidden) g_translator.CancelPointers();
    if (en) {
        if (hidden) en->Focus(false);
        if (hidden != g_paused) {
            g_paused = hidden;
            en->Pause(hidden);
        }
        if (!hidden) en->Focus(true);
    }
    return EM_FALSE;
}
#endif
}  // namespace

Platform::Platform() {
    g_platform = this;
    // The translator outlives each platform, so a new platform replaces it to drop input state
    // left by the previous one.
    g_translator = SdlEventTranslator{};
    g_paused = false;
}

// Teardown runs from dependent to owner: gamepad, context, window, then SDL itself. The engine
// given to Open must still exist here, because its clock is withdrawn through _engine.
Platform::~Platform() {
    if (_gamepad) SDL_GameControllerClose(static_cast<SDL_GameController*>(_gamepad));
    if (_context) {
        // Cleared before the context goes, so HasGraphics never reports true for a deleted
        // context.
        g_graphics = false;
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    }
    if (_window) SDL_DestroyWindow(Win(_window));
    if (_sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    if (_sdlEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    if (_sdlVideo || _sdlEvents) SDL_Quit();
    // The clock was installed with a raw pointer to this object, so it must not outlast it.
    if (_engine) _engine->SetFrameClock(nullptr, nullptr);
    // A newer platform may already have taken the slot; it is then left alone.
    if (g_platform == this) g_platform = nullptr;
}

Platform* Platform::Instance() { return g_platform; }
bool Platform::HasGraphics() { return g_graphics; }
uint32_t Platform::GraphicsGeneration() { return g_generation; }

bool Platform::OpenEventsOnly() {
    // Repeated calls after a success do nothing, so SDL's subsystem count rises once and the
    // destructor's single quit matches it.
    if (_sdlEvents) return true;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        _lastError = std::string("cannot start SDL events: ") + SDL_GetError();
        return false;
    }
    _sdlEvents = true;
    g_translator.SetScreen(Screen::width, Screen::height, 1.0f);
    return true;
}

// Each failing step returns its own status. _sdlVideo is set as soon as SDL starts, so the
// destructor still shuts SDL down after a later failure, and a failed context also destroys the
// window so that IsOpen stays false.
PlatformStatus Platform::Open(Engine& engine, const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // These two hints stop SDL from making touch events out of the mouse and mouse events out of
    // touches; otherwise one finger would arrive as two pointers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        _lastError = std::string("cannot start the video system: ") + SDL_GetError();
        return PlatformStatus::NoVideo;
    }
    _sdlVideo = true;
    // GL attributes must be set before SDL_CreateWindow, since the window's pixel format is chosen
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    _fullscreen = options.fullscreen;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Out-of-range sizes are pulled in rather than refused: a width of 100 becomes 160 and 20000
    // becomes 16384.
    const int w = std::clamp(options.width, 160, 16384), h = std::clamp(options.height, 120, 16384);
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!_window) {
        _lastError = std::string("cannot create the window: ") + SDL_GetError();
        return PlatformStatus::NoWindow;
    }
    _context = SDL_GL_CreateContext(Win(_window));
    if (!_context) {
        _lastError = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(Win(_window));
        _window = nullptr;
        return PlatformStatus::NoContext;
    }
    SDL_GL_MakeCurrent(Win(_window), static_cast<SDL_GLContext>(_context));
#ifdef __EMSCRIPTEN__
    // The browser paces the frames to the display; the page's visibility is its lifecycle.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibilityChange);
#else
    if (options.vsync) SDL_GL_SetSwapInterval(1);
#endif
    g_graphics = true;
    ++g_generation;
    Log::Infof("Graphics: {0} on {1}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The drawable can differ from the requested size, so Screen is filled from the real window.
    UpdateScreenSize();

    _engine = &engine;
    SetTargetFrameRate(options.targetFrameRate);
    // Both pacing marks start here, so the first time step does not count the time spent creating
    // the window.
    _lastTicks = SDL_GetPerformanceCounter();
    _nextFrameTicks = _lastTicks;
    engine.SetFrameClock(&Platform::FrameClock, this);
    // Stops at the first controller that opens; one that fails leaves _gamepad null and the next
    // is tried.
    for (int i = 0; i < SDL_NumJoysticks() && !_gamepad; ++i)
        if (SDL_IsGameController(i)) OpenGamepad(i);
    return PlatformStatus::Ok;
}

void Platform::UpdateScreenSize() {
    if (!_window) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(Win(_window), &ww, &wh);
    SDL_GL_GetDrawableSize(Win(_window), &dw, &dh);
    if (dw <= 0 || dh <= 0) return;  // minimised: keep the last size
    Screen::width = dw;
    Screen::height = dh;
    // Ratio of pixels to window units: a 1280-wide window with a 2560-pixel drawable gives 2, so
    // dpi becomes 192. The translator gets the same ratio.
    const float scale = ww > 0 ? float(dw) / float(ww) : 1.0f;
    Screen::dpi = 96.0f * scale;
    g_translator.SetScreen(dw, dh, scale);
}

void Platform::SetFullscreen(bool fullscreen) {
    _fullscreen = fullscreen;
    if (!_window) return;
    // The desktop variant of fullscreen covers the screen at its current resolution instead of
    // changing the display mode.
    if (SDL_SetWindowFullscreen(Win(_window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Error(std::string("Fullscreen switch failed: ") + SDL_GetError());
    // Read at once, so callers see the new Screen size without waiting for the resize event.
    UpdateScreenSize();
}

// Negative values become 0, which turns pacing off and so also keeps NextFrameTime from dividing
// by zero.
void Platform::SetTargetFrameRate(int fps) { _targetFrameRate = std::clamp(fps, 0, 1000); }

// ---- Frame pacing ------------------------------------------------------------------------

float Platform::FrameClock(void* self) { return static_cast<Platform*>(self)->NextFrameTime(); }

// Waits until the frame is due, then returns the seconds since the previous call, the wait
// included.
float Platform::NextFrameTime() {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t now = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    // The browser calls each frame at the display's rate: waiting here would only block the page.
    const bool pace = false;
#else
    const bool pace = _targetFrameRate > 0;
#endif
    if (pace) {
        const uint64_t period = freq / uint64_t(_targetFrameRate);
        // The deadline advances from the previous deadline, not from now, so small delays do not
        // add up. With 1,000,000 ticks a second and 60 fps the period is 16,666 ticks; a frame
        // 3,000 ticks late leaves 13,666 for the next.
        _nextFrameTicks += period;
        // Fell far behind (a stall, a breakpoint): start pacing afresh from now.
        if (now > _nextFrameTicks + period) _nextFrameTicks = now;
        while (now < _nextFrameTicks) {
            const uint64_t left = _nextFrameTicks - now;
            // Whole milliseconds, rounded down. With 5,400 of 1,000,000 ticks left this is 5, so
            // it sleeps 4; about 1,400 ticks then remain, which gives 1, and the loop only rereads
            // the counter.
            const uint64_t ms = left * 1000 / freq;
            if (ms > 1) SDL_Delay(Uint32(ms - 1));  // sleep most of it, spin the last millisecond
            now = SDL_GetPerformanceCounter();
        }
    }
    const float dt = float(double(now - _lastTicks) / double(freq));
    _lastTicks = now;
    // A three-second stall is reported as 0.25 s. _lastTicks has already moved to now, so the
    // excess is dropped and not carried into the next frame.
    return std::min(dt, 0.25f);
}

// ---- Events -----------------------------------------------------------------------------------

void Platform::PollEvents() {
    if (!_sdlVideo && !_sdlEvents) return;
    // Stamped before any event is handled, so the work time computed in EndFrame includes event
    // handling.
    _frameStartTicks = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                if (Engine* en = Engine::Current()) en->Quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                // The flag is updated even when no engine is current, so it follows the app's
                // state and not the engine's.
                if (bool p = e.type == SDL_APP_WILLENTERBACKGROUND; p != g_paused) {
                    g_paused = p;
                    if (Engine* en = Engine::Current()) en->Pause(p);
                }
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(&e);
                break;
            case SDL_RENDER_DEVICE_RESET:
                // A device reset ends the run; GPU objects are not rebuilt in place.
                FailGraphics("the graphics device was reset");
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For an added device, `which` is a device index. SDL also announces controllers
                // present at start-up, and the null check skips those once Open has taken one.
                if (!_gamepad) OpenGamepad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // For a removed device, `which` is an instance id, not an index.
                CloseGamepad(e.cdevice.which);
                break;
            case SDL_KEYDOWN:
                // Repeats are ignored so that holding the keys does not flip the window back and
                // forth. The key press is still fed on, so the game sees it too.
                if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                                      (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                    ToggleFullscreen();
                g_translator.Feed(e);
                break;
            default:
                g_translator.Feed(e);
                break;
        }
    }
    // Runs once the queue is empty, so the axes reflect the whole frame's input, and it runs even
    // when no event came.
    g_translator.UpdateVirtualAxes();
}

// Takes a void pointer so that Platform.h needs no SDL types; the argument must point to an
// SDL_Event of type SDL_WINDOWEVENT.
void Platform::HandleWindowEvent(const void* ev) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
    Engine* en = Engine::Current();
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (en) en->Quit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // One resize by the user can send both events; handling both is harmless because the size
        // is simply read again.
        case SDL_WINDOWEVENT_RESIZED:
            UpdateScreenSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A button or finger held now may be released while another window has focus, and that
            // release might not arrive here.
            g_translator.CancelPointers();
            if (en) en->Focus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (en) en->Focus(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            if (bool p = e.window.event == SDL_WINDOWEVENT_MINIMIZED; p != g_paused) {
                g_paused = p;
                if (en) en->Pause(p);
            }
            break;
        default:
            break;
    }
}

void Platform::OpenGamepad(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return Log::Failed("Gamepad could not be opened: {0}", SDL_GetError());
    _gamepad = c;
    // Kept because removal events name the instance id, while the device index can shift as
    // devices come and go.
    _gamepadId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    Input::SetGamepadConnected(true);
    Log::Info(std::string("Gamepad connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
}

void Platform::CloseGamepad(int instanceId) {
    // Removal of a controller other than the open one is ignored.
    if (!_gamepad || instanceId != _gamepadId) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(_gamepad));
    _gamepad = nullptr;
    _gamepadId = -1;
    Input::SetGamepadConnected(false);
    // A removed pad sends no further events, so a stick or button held at that moment would stay
    // held unless everything is set to rest here.
    for (int a = 0; a < int(GamepadAxis::Count); ++a) Input::FeedGamepadAxis(GamepadAxis(a), 0.0f);
    for (int b = 0; b < int(GamepadButton::Count); ++b) Input::FeedGamepadButton(GamepadButton(b), false);
    Log::Info("Gamepad disconnected");
}

// ---- End of frame: screenshot, swap, context health -------------------------------------

void Platform::RequestScreenshot(const std::string& path) { _screenshotPath = path; }
// Holds one pending request; a later call replaces it. A frame number of 0 or less never fires.
void Platform::RequestScreenshotAtFrame(int64_t frame, const std::string& path) {
    _screenshotFrame = frame;
    _laterScreenshotPath = path;
}

ImageData Platform::ReadPixels() {
    ImageData img;
    // Without graphics there is no context to read from, so the caller gets an empty image.
    if (!g_graphics) return img;
    const int w = Screen::width, h = Screen::height;
    img.width = w;
    img.height = h;
    img.pixels.resize(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    // GL rows run bottom-up; ImageData rows top-down.
    const size_t row = size_t(w) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. For a height of 5, rows 0 and 4 then 1 and 3 trade places,
    // and the middle row stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = &img.pixels[size_t(y) * row];
        uint8_t* b = &img.pixels[size_t(h - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;  // the screen is opaque
    return img;
}

// All reading happens before the swap, because the back buffer's contents are undefined after it.
void Platform::EndFrame() {
    if (!_window || _failed) return;
    // FramesRun has not yet counted the frame in progress: a request for frame 10 fires when it
    // returns 9. It replaces any path requested for the same frame.
    if (_screenshotFrame > 0 && _engine && _engine->FramesRun() + 1 == _screenshotFrame)
        _screenshotPath = _laterScreenshotPath;
    if (_captureRequested) {
        _captureRequested = false;
        _capture = ReadPixels();
    }
    if (!_screenshotPath.empty()) {
        _screenshotWritten = SaveImagePng(ReadPixels(), _screenshotPath);
        if (_screenshotWritten) Log::Info("Screenshot written: " + _screenshotPath);
        // Cleared after a failed write as well, so the screenshot is not tried again every frame.
        _screenshotPath.clear();
    }
    SDL_GL_SwapWindow(Win(_window));
    if (!_swappedOnce) {
        // A start-up timer outside the process pairs this with the clock it read before starting it.
        _swappedOnce = true;
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        Log::Infof("First frame shown: first swap at {0} us", static_cast<long long>(us.count()));
    }
    // Still zero if PollEvents has not yet run with SDL started; the work time then keeps its old
    // value.
    if (_frameStartTicks)
        _lastWorkSeconds = float(double(SDL_GetPerformanceCounter() - _frameStartTicks) / double(SDL_GetPerformanceFrequency()));
    // If another context has become current, ours is made current again; only a failure to do so
    // ends the run.
    if (SDL_GL_GetCurrentContext() != _context &&
        SDL_GL_MakeCurrent(Win(_window), static_cast<SDL_GLContext>(_context)) != 0) {
        FailGraphics(std::string("the OpenGL ES context was lost: ") + SDL_GetError());
        return;
    }
    if (glGetError() == kContextLost) FailGraphics("the OpenGL ES context was lost");
}

// Only the first failure counts: later calls return at once, so LastError keeps the original
// reason. The window and context stay allocated until the destructor.
void Platform::FailGraphics(const std::string& reason) {
    if (_failed) return;
    _failed = true;
    g_graphics = false;
    _lastError = reason;
    Log::Error("Fatal: " + reason);
    if (Engine* en = Engine::Current()) en->Quit();
}

// ---- Services ------------------------------------------------------------------------------

void Platform::StartTextInput() { SDL_StartTextInput(); }
void Platform::StopTextInput() { SDL_StopTextInput(); }
void Platform::SetPointerCaptured(bool captured) { SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE); }
bool Platform::PointerCaptured() { return SDL_GetRelativeMouseMode() == SDL_TRUE; }

namespace {
std::optional<Platform::DeviceKind> g_kindForTests;
}  // namespace

Platform::DeviceKind Platform::Kind() {
    // The test override wins over the kind fixed at build time.
    if (g_kindForTests) return *g_kindForTests;
#if defined(__ANDROID__) || (defined(__APPLE__) && TARGET_OS_IPHONE)
    return DeviceKind::Phone;
#elif defined(__EMSCRIPTEN__)
    return DeviceKind::Web;
#else
    return DeviceKind::Desktop;
#endif
}

void Platform::SetKindForTests(std::optional<DeviceKind> kind) { g_kindForTests = kind; }

void Platform::LeaveApp() {
#if defined(__ANDROID__)
    // The system's own handling of the back key: the activity finishes as any app's would.
    if (!g_kindForTests) {
        SDL_AndroidBackButton();
        return;
    }
#endif
    if (Engine* en = Engine::Current()) en->Quit();
}

bool Platform::OpenURL(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be negative
    // and count as control characters.
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; });
    // The limit is in bytes: 2048 is accepted, 2049 is not.
    if (!web || !clean || url.size() > 2048) return Log::Fail(false, "OpenURL: not a web address, not opened");
    if (SDL_OpenURL(url.c_str()) != 0) return Log::Fail(false, "OpenURL failed: {0}", SDL_GetError());
    return true;
}

void Platform::PersistStorage() {
#ifdef __EMSCRIPTEN__
    // The page's script copies the data folder to the browser's storage, one copy at a time.
    EM_ASM({
        if (Module.flatfacePersist) Module.flatfacePersist();
    });
#endif
}

void Platform::Vibrate(float seconds, float strength) {
    Platform* p = g_platform;
    if (!p || !p->_gamepad) return;
    auto* c = static_cast<SDL_GameController*>(p->_gamepad);
    if (!SDL_GameControllerHasRumble(c)) return;
    // Both motors get the same strength: 0.5 becomes 32767 of 65535. Clamping first keeps the
    // conversion to 16 bits in range.
    const Uint16 s = Uint16(Mathf::Clamp01(strength) * 65535.0f);
    // Seconds become milliseconds, capped at 5000; 0.05 gives 50.
    SDL_GameControllerRumble(c, s, s, Uint32(Mathf::Clamp(seconds, 0.0f, 5.0f) * 1000.0f));
}

}  // namespace engine

namespace engine {
std::string Platform::PreferenceFolder(const std::string& org, const std::string& app) {
    char* path = SDL_GetPrefPath(org.c_str(), app.c_str());
    if (!path) return Log::Fail(std::string(), "No preference folder: {0}", SDL_GetError());
    // SDL allocated the path, so it is copied before SDL_free. SDL ends it with a separator;
    // trailing slashes are trimmed, but a lone "/" is kept.
    std::string out(path);
    SDL_free(path);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}
}  // namespace engine
