// SDL events pushed into SDL's own queue reach components through the platform,
// in the frame's event phase. Needs no display (SDL's event queue only).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/platform/Platform.h"

using namespace engine;

namespace {

// Records what a component can see. Each Update appends that frame's pointer events and overwrites
// the flags and the text, so after a step frames.back() and the flags describe the last frame
// alone. The lifecycle callbacks share one list, which keeps their order across the different
// kinds.
struct Seen : Component {
    std::vector<std::vector<PointerEvent>> frames;
    std::vector<std::string> lifecycle;
    // Edges and text live for one frame: read them where components do, in Update.
    bool leftDown = false, mouseUp = false, southDown = false;
    std::string text;
    void Update() override {
        frames.push_back(Input::PointerEvents());
        leftDown = Input::GetKeyDown(KeyCode::LeftArrow);
        mouseUp = Input::GetKeyUp(KeyCode::Mouse0);
        southDown = Input::GetGamepadButtonDown(GamepadButton::South);
        text = Input::InputString();
    }
    void OnApplicationFocus(bool f) override { lifecycle.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { lifecycle.push_back(p ? "pause" : "resume"); }
};

class PlatformInput : public ::testing::Test {
protected:
    // Input is static, so it is reset here and in TearDown to keep held keys and axes from leaking
    // into the next test. The flush comes after the open, to drop whatever SDL has queued until
    // then. If ASSERT_TRUE fails, SetUp returns early and gtest skips the test body, so the null
    // seen is not used.
    void SetUp() override {
        Input::Reset();
        platform = &h.GetScene().System<Platform>();
        ASSERT_TRUE(platform->OpenEventsOnly()) << platform->LastError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        seen = GameObject::Create("seen")->AddComponent<Seen>();
    }
    void TearDown() override { Input::Reset(); }

    // SDL gives finger coordinates as 0..1 fractions measured from the top-left corner. The touch
    // device is fixed at 1, so fingers differ by fingerId alone.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // SDL_Event is a union, so only the member that matches the type is filled. xrel and yrel
    // count for motion alone; the other types are sent as the left button. y grows downwards, as
    // SDL reports it.
    static void Mouse(Uint32 type, int x, int y, int xrel = 0, int yrel = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.xrel = xrel;
            e.motion.yrel = yrel;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Only the scancode is set and the keycode stays 0, so the tests rely on keys being mapped by
    // scancode.
    static void Key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    static void Push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }

    Harness h;
    Platform* platform = nullptr;
    Seen* seen = nullptr;
};

}  // namespace

TEST_F(PlatformInput, TwoFingersAreTwoPointersSeenInTheSameFrame) {
    h.Step();  // Start
    Finger(SDL_FINGERDOWN, 101, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 202, 0.75f, 0.25f);
    h.Step();
    ASSERT_EQ(seen->frames.back().size(), 2u);
    const PointerEvent a = seen->frames.back()[0], b = seen->frames.back()[1];
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.phase, PointerPhase::Down);
    EXPECT_FALSE(a.isMouse);
    // Pixels from the bottom-left: SDL's y = 0.25 (from the top) is 3/4 up the screen.
    EXPECT_FLOAT_EQ(a.position.x, 320.0f);
    // The expected values imply a 1280 x 720 picture: 0.25 * 1280 = 320, (1 - 0.5) * 720 = 360 and
    // (1 - 0.25) * 720 = 540.
    EXPECT_FLOAT_EQ(a.position.y, 360.0f);
    EXPECT_FLOAT_EQ(b.position.y, 540.0f);

    // The second finger's move is queued before the first one's release, which fixes the order
    // checked below. Its y goes from 0.25 to 0.2, up the screen, so the bottom-up delta is
    // positive: 0.05 * 720 = 36.
    Finger(SDL_FINGERMOTION, 202, 0.75f, 0.2f);
    Finger(SDL_FINGERUP, 101, 0.25f, 0.5f);
    h.Step();
    ASSERT_EQ(seen->frames.back().size(), 2u);
    EXPECT_EQ(seen->frames.back()[0].id, b.id);
    EXPECT_EQ(seen->frames.back()[0].phase, PointerPhase::Move);
    EXPECT_NEAR(seen->frames.back()[0].delta.y, 0.05f * 720.0f, 1e-3);
    EXPECT_EQ(seen->frames.back()[1].id, a.id);
    EXPECT_EQ(seen->frames.back()[1].phase, PointerPhase::Up);

    h.Step();  // events belong to one frame only
    EXPECT_TRUE(seen->frames.back().empty());
    Finger(SDL_FINGERDOWN, 303, 0.5f, 0.5f);  // a new finger takes the freed id
    h.Step();
    ASSERT_EQ(seen->frames.back().size(), 1u);
    // Finger 202 is still down and keeps its id, so the one that came free is a's.
    EXPECT_EQ(seen->frames.back()[0].id, a.id);
}

TEST_F(PlatformInput, MouseIsAPointerOnlyWhileTheLeftButtonIsHeld) {
    h.Step();
    Mouse(SDL_MOUSEMOTION, 100, 700, 5, -5);
    h.Step();
    EXPECT_TRUE(seen->frames.back().empty());
    // Motion with no button held still moves the reported position, flipped to bottom-up: 720 -
    // 700 = 20.
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 20));
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 700);
    Mouse(SDL_MOUSEMOTION, 110, 690, 10, -10);
    Mouse(SDL_MOUSEBUTTONUP, 110, 690);
    h.Step();
    // This refers into frames, so no step may run while f is in use: the next push_back could
    // reallocate and leave it dangling.
    const auto& f = seen->frames.back();
    ASSERT_EQ(f.size(), 3u);
    for (const PointerEvent& p : f) {
        EXPECT_EQ(p.id, Input::MousePointerId);
        EXPECT_TRUE(p.isMouse);
    }
    EXPECT_EQ(f[0].phase, PointerPhase::Down);
    EXPECT_EQ(f[1].phase, PointerPhase::Move);
    EXPECT_EQ(f[1].delta, Vector2(10, 10));
    EXPECT_EQ(f[2].phase, PointerPhase::Up);
    // The release edge must show even though press and release fell in the same frame.
    EXPECT_TRUE(seen->mouseUp);
}

TEST_F(PlatformInput, KeysTextAndGamepadReachInputAndTheVirtualAxes) {
    h.Step();  // Start
    Key(SDL_KEYDOWN, SDL_SCANCODE_W);
    Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "hé");
    SDL_PushEvent(&t);
    SDL_Event ax{};
    ax.type = SDL_CONTROLLERAXISMOTION;
    ax.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    ax.caxis.value = -32767;  // pushed up
    SDL_PushEvent(&ax);
    SDL_Event bt{};
    bt.type = SDL_CONTROLLERBUTTONDOWN;
    bt.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_PushEvent(&bt);
    h.Step();
    // Held state outlasts the frame and can be read after the step; the edges and the text come
    // from the copies Seen took in Update.
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(seen->leftDown);
    EXPECT_EQ(seen->text, "hé");
    // The sign is flipped so that up is positive: a raw -32767 becomes 1.
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.0f);
    EXPECT_TRUE(seen->southDown);
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::South));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);

    // The on-screen joystick may drive the same axes while the keys stay put.
    Input::SetAxis("Horizontal", 0.3f);
    h.Step();
    // The left arrow is still held and gives -1 by itself, so a non-zero SetAxis value takes the
    // place of the key's.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.3f);
    // The stick letting go must not leave the held key without effect.
    Input::SetAxis("Horizontal", 0.0f);
    h.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    Key(SDL_KEYUP, SDL_SCANCODE_W);
    Key(SDL_KEYUP, SDL_SCANCODE_LEFT);
    h.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // The stick was never recentred, so this also expects that a pushed stick alone does not hold
    // the Vertical axis.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(PlatformInput, LifecycleEventsReachComponentsAndQuitEndsTheRun) {
    h.Step();
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    h.Step();
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // SDL_PushEvent copies the event, so w can be changed and pushed again below.
    SDL_PushEvent(&w);
    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_WILLENTERBACKGROUND);  // sent once per change
    Push(SDL_APP_DIDENTERFOREGROUND);
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&w);
    h.Step();
    EXPECT_EQ(seen->lifecycle, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    // Losing focus cancels the finger that was down.
    ASSERT_EQ(seen->frames.back().size(), 1u);
    EXPECT_EQ(seen->frames.back()[0].phase, PointerPhase::Cancel);
    // Losing focus and going to the background must not count as a request to quit.
    EXPECT_FALSE(h.GetEngine().QuitRequested());
    Push(SDL_QUIT);
    h.Step();
    EXPECT_TRUE(h.GetEngine().QuitRequested());
}

TEST(PlatformServices, OpenUrlRefusesWhatIsNotAWebAddress) {
    // Two of these contain an https address and must still be refused: one has option-like text in
    // front of it, the other a line break after it. Checking the scheme alone would let the second
    // through.
    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "-n https://example.org",
                            "https://example.org/\n--flag", "ftp://example.org"})
        EXPECT_FALSE(Platform::OpenURL(url)) << url;
}

TEST(PlatformServices, AWindowThatCannotOpenFailsWithExitCodeOne) {
    // SDL finds no driver of this name, so opening the window fails and the setup callback must
    // not run. The variable is process-wide and has to be unset again before other tests use SDL
    // video.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    WindowedRunOptions o;
    o.engine.maxFrames = 3;
    bool built = false;
    const int code = RunWindowed(o, [&](Engine&) { built = true; });
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(built);
}
