#pragma once
// A real window with a GL ES context under the current DISPLAY (Xvfb in CI);
// tests using it skip when there is none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"

namespace engine::testing {

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY: drawing tests need a display (scripts/test.sh starts Xvfb)";
        HarnessOptions o;
        o.headless = false;
        harness = std::make_unique<Harness>(o);
        platform = &harness->GetScene().System<Platform>();
        WindowOptions w;
        w.vsync = false;
        w.targetFrameRate = 0;
        if (platform->Open(harness->GetEngine(), w) != PlatformStatus::Ok)
            GTEST_SKIP() << "no window: " << platform->LastError();
    }
    void TearDown() override { harness.reset(); }

    /// Runs one frame and returns its final picture (rows from the top).
    ImageData Frame() {
        platform->CaptureFrame();
        harness->Step();
        return platform->LastCapture();
    }
    /// The pixel where `camera` sees the world point.
    static Color At(const ImageData& img, const Camera& camera, const Vector3& world) {
        const Vector3 s = camera.WorldToScreenPoint(world);
        return img.GetPixel(int(s.x), img.height - 1 - int(s.y));
    }

    std::unique_ptr<Harness> harness;
    Platform* platform = nullptr;
};

}  // namespace engine::testing
