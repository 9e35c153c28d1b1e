#include "game/agents/Human.h"

#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"

namespace game {

using namespace engine;

void Human::ForceMoveToPoint(const Vector3& point) {
    CharacterController* controller = GetComponent<CharacterController>();
    const bool wasEnabled = controller && controller->Enabled();
    if (wasEnabled) controller->SetEnabled(false);
    GetTransform()->SetPosition(point);
    if (wasEnabled) controller->SetEnabled(true);
}

void Human::SetNikname(const std::string& name, const Color& color) {
    ui::WorldText* label = GetComponentInChildren<ui::WorldText>(true);
    if (!label) return;
    label->SetText(name);
    if (ui::Text* text = label->Label()) text->color = color;
}

std::string Human::Nikname() const {
    ui::WorldText* label = GetComponentInChildren<ui::WorldText>(true);
    if (!label || !label->Label()) return {};
    return label->Label()->GetText();
}

}  // namespace game
