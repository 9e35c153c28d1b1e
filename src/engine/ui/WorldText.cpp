/*
 * Shows text in the world that turns with the camera, scales down up close and fades with
 * distance. Awake builds a world-space canvas with one child label; the setters store their value
 * as well as passing it on, so they also work before the label exists. LateUpdate then sets
 * rotation, scale and alpha, and reports labels in front of the camera to WorldTextCrowd.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/WorldTextCrowd.h"
#include "engine/core/Scene.h"

#include <algorithm>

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
    label->SetText(_text);
    if (_hasColor) label->color = _color;
    _label = label;
    _baseAlpha = label->color.a;
}

void WorldText::SetText(std::string text) {
    _text = std::move(text);
    if (Text* t = _label.Get()) t->SetText(_text);
}

void WorldText::SetColor(Color color) {
    _hasColor = true;
    _color = color;
    _baseAlpha = color.a;
    if (Text* t = _label.Get()) t->color = color;
}

void WorldText::LateUpdate() {
    Camera* cam = Camera::Main();
    // Face the camera: the label's +Z points where the camera looks.
    if (cam) GetTransform()->SetRotation(cam->GetTransform()->Rotation());
    else if (UICamera::valid) GetTransform()->SetRotation(UICamera::rotation);
    float scale = worldScale, alpha = 1.0f;
    if (cam) {
        const Vector3 at = GetTransform()->Position();
        const float distance = Vec3::Magnitude(at - cam->GetTransform()->Position());
        // Scaling with distance keeps the size on screen steady up close: with fullSizeDistance
        // 10, a label 5 away gets half of worldScale. The 0.05 floor keeps the scale from reaching
        // zero through distance.
        if (fullSizeDistance > 0.0f && distance < fullSizeDistance) scale *= std::max(distance, 0.05f) / fullSizeDistance;
        // With a fade from 20 to 30, distance 25 gives 0.5. The condition also rules out a
        // division by zero.
        if (fadeEnd > fadeStart) alpha = std::clamp((fadeEnd - distance) / (fadeEnd - fadeStart), 0.0f, 1.0f);
        const Vector3 screen = cam->WorldToScreenPoint(at);
        if (screen.z > 0.0f && alpha > 0.0f) {
            // The label's half size in pixels: its rectangle projected at its distance.
            const Vector3 side = cam->WorldToScreenPoint(at + cam->GetTransform()->Right() * (150.0f * scale));
            // The factor 0.2 matches the 400 by 80 canvas, so a half width of 60 pixels gives a
            // half height of 12.
            const float hw = std::fabs(side.x - screen.x), hh = hw * 0.2f;
            if (Scene* scene = Scene::Current()) scene->System<WorldTextCrowd>().Report(*this, screen.x, screen.y, hw, hh, distance);
        } else {
            _crowdAlpha = 1.0f;  // not on screen: nothing crowds it
        }
    }
    const Vector3 s = GetTransform()->LocalScale();
    if (s.x != scale) GetTransform()->SetLocalScale(Vector3(scale));
    _shownAlpha = alpha * _crowdAlpha;
    // Starts from _baseAlpha and not from the label's current alpha, or the fade would compound
    // frame after frame.
    if (Text* t = _label.Get()) t->color.a = _baseAlpha * _shownAlpha;
}

}  // namespace engine::ui
