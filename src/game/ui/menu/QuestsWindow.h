#pragma once
#include <any>

#include "game/data/Enums.h"
#include "game/ui/WindowCore.h"

namespace game {

/// The daily quests. Registered in Interface::Windows(); it is the single
/// listener of the quest hub (Actions::Quests::OnTaskComplete).
class QuestsWindow : public WindowCore {
public:
    using QuestType = game::QuestType;
    /// Prepares the day's quests (called once on the interface's first frame).
    void PrepareQuestForDay();
    /// Quest progress from the hub.
    void OnTaskComplete(QuestType kind, const std::any& value);
    /// How many progress reports arrived (the quest bookkeeping builds on them).
    int ReportsReceived() const { return _reportsReceived; }

private:
    int _reportsReceived = 0;
};

}  // namespace game
