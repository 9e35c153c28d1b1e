// What the web build's page reads from the running game (web/post.js wraps these):
// the frame counter, the match report and the on-screen controls, so the page can show
// its figures and a browser test can touch the controls where a player sees them.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UI.h"
#include "game/data/Enums.h"
#include "game/shell/GameApp.h"
#include "game/ui/Interface.h"

namespace {
std::string g_text;  // the last answer, alive until the next call

const char* Answer(std::string text) {
    g_text = std::move(text);
    return g_text.c_str();
}
}  // namespace

extern "C" {

/// Frames the engine has run.
EMSCRIPTEN_KEEPALIVE double flatface_frames() { return double(engine::Time::frameCount); }

/// The game's status ("Menu", "Game", ...; "" before the interface exists): cheap enough for every frame.
EMSCRIPTEN_KEEPALIVE const char* flatface_status() {
    static std::string status;
    const game::Interface* ui = game::Interface::Instance();
    status = ui ? game::EnumName(ui->GameStatus()) : "";
    return status.c_str();
}

/// The match report, as --summary-json writes it on the desktop ("{}" before the game is built).
EMSCRIPTEN_KEEPALIVE const char* flatface_report() {
    const game::GameApp* app = engine::FindObjectOfType<game::GameApp>();
    return Answer(app ? app->SummaryJson() : "{}");
}

/// Every shown, interactable control: {"screen": [w, h], "controls": [{"name", "label",
/// "rect": [x, y, w, h], "top"}]} in drawable pixels, y down from the top; "top" is true
/// when a touch at its centre reaches it (no window above covers it there).
EMSCRIPTEN_KEEPALIVE const char* flatface_controls() {
    nlohmann::json list = nlohmann::json::array();
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return Answer("{}");
    const engine::ui::EventSystem& events = scene->System<engine::ui::EventSystem>();
    for (engine::ui::Selectable* s : engine::FindObjectsOfType<engine::ui::Selectable>()) {
        if (!s->IsInteractable() || !s->GetGameObject()->ActiveInHierarchy()) continue;
        const auto* rt = s->GetComponent<engine::ui::RectTransform>();
        if (!rt) continue;
        const engine::ui::Rect r = rt->ScreenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        std::string label;
        for (const engine::ui::Text* t : s->GetComponentsInChildren<engine::ui::Text>())
            if (!t->GetText().empty()) {
                label = t->GetText();
                break;
            }
        const engine::ui::Graphic* hit = events.Raycast(engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
        const bool top = hit && hit->GetGameObject()->GetTransform()->IsChildOf(s->GetGameObject()->GetTransform());
        list.push_back({{"name", s->GetGameObject()->Name()},
                        {"label", label},
                        {"rect", {r.x, float(engine::Screen::height) - r.y - r.height, r.width, r.height}},
                        {"top", top}});
    }
    nlohmann::json j = {{"screen", {engine::Screen::width, engine::Screen::height}}, {"controls", std::move(list)}};
    return Answer(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
}
#endif  // __EMSCRIPTEN__
