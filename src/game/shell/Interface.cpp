#include "game/shell/Interface.h"

#include "engine/platform/Platform.h"
#include "game/shell/Actions.h"
#include "game/ui/menu/QuestsWindow.h"

namespace game {

void Interface::Awake() {
    // 60 frames per second; the window is landscape (on phones both landscape
    // orientations are allowed and portrait is not).
    if (auto* platform = GetScene().FindSystem<engine::Platform>()) platform->SetTargetFrameRate(60);
}

void Interface::Start() {
    if (QuestsWindow* quests = _windows.Quests.Get()) {
        quests->PrepareQuestForDay();
        // The handler stays registered after this method returns, so it holds a reference that it
        // checks on each call, not a bare pointer.
        engine::Ref<QuestsWindow> ref(quests);
        // An assignment: the hub has exactly one listener.
        Actions::Quests::OnTaskComplete = [ref](QuestType kind, const std::any& value) {
            if (QuestsWindow* q = ref.Get()) q->OnTaskComplete(kind, value);
        };
    }
}

}  // namespace game
