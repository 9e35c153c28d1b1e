#include "game/ui/menu/QuestsWindow.h"

namespace game {

void QuestsWindow::PrepareQuestForDay() {}

void QuestsWindow::OnTaskComplete(QuestType, const std::any&) { ++_reportsReceived; }

}  // namespace game
