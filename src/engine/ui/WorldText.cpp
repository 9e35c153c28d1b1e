#include "engine/ui/WorldText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRenderer.h"

namespace engine::ui {

void WorldText::Awake() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) canvas = GetGameObject()->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = GetGameObject()->AddComponent<RectTransform>();
    rt->sizeDelta = {400, 80};
    GetTransform()->SetLocalScale(Vector3(worldScale));
    GameObject* child = GameObject::Create("Label", GetTransform());
    child->AddComponent<RectTransform>()->StretchToParent();
    Text* label = child->AddComponent<Text>();
    label->font = Font::Display();
    label->fontSize = 44;
    label->alignment = TextAnchor::MiddleCenter;
    label->horizontalOverflow = HorizontalWrapMode::Overflow;
    label->verticalOverflow = VerticalWrapMode::Overflow;
    label->outline = true;
    label->outlineWidth = 4;
    _label = label;
}

void WorldText::SetText(std::string text) {
    if (Text* t = _label.Get()) t->SetText(std::move(text));
}

void WorldText::LateUpdate() {
    // Face the camera: the label's +Z points where the camera looks.
    if (Camera* cam = Camera::Main()) GetTransform()->SetRotation(cam->GetTransform()->Rotation());
    else if (UICamera::valid) GetTransform()->SetRotation(UICamera::rotation);
    const Vector3 s = GetTransform()->LocalScale();
    if (s.x != worldScale) GetTransform()->SetLocalScale(Vector3(worldScale));
}

}  // namespace engine::ui
