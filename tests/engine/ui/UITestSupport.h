#pragma once
// Shared fixture for the UI tests: a headless harness with one screen-space
// canvas, pointer feeding helpers and a fixed window size per test.
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "engine/core/Core.h"
#include "engine/platform/Input.h"
#include "engine/ui/UI.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Screen::width = 1920;
        Screen::height = 1080;
        canvas = UIFactory::CreateCanvas("Canvas");
        root = canvas->GetComponent<RectTransform>();
    }
    void TearDown() override {
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }
    /// Feeds one pointer event for the next frame and returns its index in the frame's list.
    void Pointer(int id, PointerPhase phase, Vector2 pos) {
        PointerEvent e;
        e.id = id;
        e.phase = phase;
        e.position = pos;
        Input::FeedPointer(e);
    }
    void Tap(int id, Vector2 pos) { h.Tap(pos, id); }
    /// An element placed by its centre and size in canvas units (canvas origin bottom-left).
    RectTransform* Place(RectTransform* rt, Vector2 center, Vector2 size) {
        rt->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, center, size);
        return rt;
    }
    Harness h;
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
};

}  // namespace uitest
