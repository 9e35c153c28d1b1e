/*
 * Builds themed interface elements by creating small object trees, adding components and wiring
 * them together. The builders that take a parent start from Element, take their sprites from the
 * default UISkin and return the component a caller is most likely to adjust, which is not always
 * on the tree's root object. No state is kept between calls. The sizes given here are starting
 * values, so callers normally place and resize the result, and inner parts stretch with it.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISkin.h"

namespace engine::ui {

RectTransform* UIFactory::Element(const std::string& name, RectTransform* parent) {
    // A null parent gives a root object instead of a child.
    GameObject* o = GameObject::Create(name, parent ? parent->GetTransform() : nullptr);
    return o->AddComponent<RectTransform>();
}

Canvas* UIFactory::CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<RectTransform>();
    Canvas* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

// Leaves `raycastTarget` at the Image default, while badges and progress bars switch it off so
// that they do not catch pointers.
Image* UIFactory::Panel(RectTransform* parent, Color color) {
    RectTransform* rt = Element("Panel", parent);
    Image* img = rt->GetGameObject()->AddComponent<Image>();
    img->sprite = UISkin::Default().panel;
    img->type = ImageType::Sliced;
    img->color = color;
    return img;
}

Text* UIFactory::Label(RectTransform* parent, const std::string& text, float size, bool display, TextAnchor alignment) {
    RectTransform* rt = Element("Label", parent);
    Text* t = rt->GetGameObject()->AddComponent<Text>();
    // `display` picks between the display face and the body face. The colour is always set to dark
    // ink below, so callers that want another one must assign it after this returns.
    t->font = display ? Font::Display() : Font::Body();
    t->fontSize = size;
    t->alignment = alignment;
    t->SetText(text);
    t->color = Color::Bytes(40, 40, 56);
    return t;
}

// The returned Button sits on the root object, next to the image it tints and whose sprite it
// swaps while pressed.
Button* UIFactory::TextButton(RectTransform* parent, const std::string& label, Color color) {
    RectTransform* rt = Element("Button", parent);
    rt->sizeDelta = {320, 110};
    Image* img = rt->GetGameObject()->AddComponent<Image>();
    img->sprite = UISkin::Default().button;
    img->type = ImageType::Sliced;
    img->color = color;
    Button* b = rt->GetGameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    b->pressedSprite = UISkin::Default().buttonPressed;
    b->colors.pressedColor = Color(0.88f, 0.88f, 0.88f, 1);
    Text* t = Label(rt, label, 44, true);
    t->GetComponent<RectTransform>()->StretchToParent();
    // The bottom inset is 14 and the top one 6, so the label's centre sits (14 - 6) / 2 = 4 units
    // above the middle of the button. At the default 320 by 110 the text gets 296 by 90.
    t->GetComponent<RectTransform>()->SetOffsetMin({12, 14});
    t->GetComponent<RectTransform>()->SetOffsetMax({-12, -6});
    t->color = Color::White();
    t->outline = true;
    t->outlineWidth = 3.5f;
    t->outlineColor = Color(0.1f, 0.1f, 0.16f, 0.9f);
    // Long captions shrink from 44 down to 20 to fit the button, so callers can resize it without
    // touching the font size.
    t->bestFit = true;
    t->minSize = 20;
    return b;
}

// The toggle's own object carries no graphic, so pointers reach it through its children: the box
// image and the label.
Toggle* UIFactory::CheckBox(RectTransform* parent, const std::string& label) {
    RectTransform* rt = Element("Toggle", parent);
    rt->sizeDelta = {360, 72};
    Toggle* toggle = rt->GetGameObject()->AddComponent<Toggle>();
    RectTransform* box = Element("Box", rt);
    box->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {72, 72});
    Image* boxImage = box->GetGameObject()->AddComponent<Image>();
    boxImage->sprite = UISkin::Default().checkBox;
    RectTransform* mark = Element("Check", box);
    mark->StretchToParent();
    Image* markImage = mark->GetGameObject()->AddComponent<Image>();
    markImage->sprite = UISkin::Default().checkMark;
    markImage->color = Color::Bytes(70, 200, 90);
    // The mark covers the whole box, so it must let pointers through to the box image behind it.
    markImage->raycastTarget = false;
    toggle->targetGraphic = boxImage;
    toggle->graphic = markImage;
    Text* t = Label(rt, label, 36, false, TextAnchor::MiddleLeft);
    t->GetComponent<RectTransform>()->StretchToParent();
    // Clears the 72 wide box and leaves a gap of 16.
    t->GetComponent<RectTransform>()->SetOffsetMin({88, 0});
    // Text turns this off in its constructor; turning it back on lets a tap on the words switch
    // the toggle too.
    t->raycastTarget = true;
    return toggle;
}

Slider* UIFactory::ValueSlider(RectTransform* parent, Color fillColor) {
    RectTransform* rt = Element("Slider", parent);
    rt->sizeDelta = {480, 60};
    Slider* slider = rt->GetGameObject()->AddComponent<Slider>();
    RectTransform* track = Element("Track", rt);
    track->StretchToParent();
    // Track and fill area share the same 12 unit insets and must stay in step. At the default
    // height of 60 the bar is 36 high, while the handle area keeps the full height, so the knob
    // stands out above and below.
    track->SetOffsetMin({0, 12});
    track->SetOffsetMax({0, -12});
    Image* trackImage = track->GetGameObject()->AddComponent<Image>();
    trackImage->sprite = UISkin::Default().barTrack;
    trackImage->type = ImageType::Sliced;
    trackImage->color = Color::Bytes(90, 96, 120);
    RectTransform* fillArea = Element("FillArea", rt);
    fillArea->StretchToParent();
    fillArea->SetOffsetMin({0, 12});
    fillArea->SetOffsetMax({0, -12});
    RectTransform* fill = Element("Fill", fillArea);
    // Zero extra size makes the fill match its anchors exactly; the slider, which is given this
    // rect below, sets how far they reach.
    fill->sizeDelta = {0, 0};
    Image* fillImage = fill->GetGameObject()->AddComponent<Image>();
    fillImage->sprite = UISkin::Default().barFill;
    fillImage->type = ImageType::Sliced;
    fillImage->color = fillColor;
    fillImage->raycastTarget = false;
    RectTransform* handleArea = Element("HandleArea", rt);
    handleArea->StretchToParent();
    RectTransform* handle = Element("Handle", handleArea);
    handle->sizeDelta = {64, 0};
    Image* knob = handle->GetGameObject()->AddComponent<Image>();
    knob->sprite = UISkin::Default().knob;
    knob->preserveAspect = true;
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->targetGraphic = knob;
    return slider;
}

Image* UIFactory::ProgressBar(RectTransform* parent, Color fillColor, float value) {
    RectTransform* rt = Element("ProgressBar", parent);
    rt->sizeDelta = {480, 48};
    Image* track = rt->GetGameObject()->AddComponent<Image>();
    track->sprite = UISkin::Default().barTrack;
    track->type = ImageType::Sliced;
    track->color = Color::Bytes(70, 74, 96);
    track->raycastTarget = false;
    RectTransform* fill = Element("Fill", rt);
    fill->StretchToParent();
    // A border of 4 lets the track show around the fill: at the default height of 48 the fill is
    // 40 high.
    fill->SetOffsetMin({4, 4});
    fill->SetOffsetMax({-4, -4});
    Image* img = fill->GetGameObject()->AddComponent<Image>();
    img->sprite = UISkin::Default().barFill;
    img->type = ImageType::Filled;
    // Keeps the rounded ends of the sliced sprite while the image is only partly filled.
    img->fillSliced = true;
    img->fillMethod = FillMethod::Horizontal;
    img->fillAmount = value;
    img->color = fillColor;
    img->raycastTarget = false;
    return img;
}

Image* UIFactory::Badge(RectTransform* parent, const std::string& text, Color color) {
    RectTransform* rt = Element("Badge", parent);
    rt->sizeDelta = {64, 64};
    Image* img = rt->GetGameObject()->AddComponent<Image>();
    img->sprite = UISkin::Default().badge;
    img->type = ImageType::Sliced;
    img->color = color;
    img->raycastTarget = false;
    Text* t = Label(rt, text, 34, true);
    t->GetComponent<RectTransform>()->StretchToParent();
    t->color = Color::White();
    t->outline = true;
    t->outlineWidth = 2.5f;
    // Keeps short texts such as "99+" on one line even when the badge is narrower than the text.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    return img;
}

ScrollRect* UIFactory::ScrollView(RectTransform* parent, bool vertical) {
    RectTransform* rt = Element("ScrollView", parent);
    rt->sizeDelta = {480, 400};
    Image* bg = rt->GetGameObject()->AddComponent<Image>();
    bg->sprite = UISkin::Default().panelInset;
    bg->type = ImageType::Sliced;
    bg->color = Color::Bytes(200, 208, 230);
    ScrollRect* scroll = rt->GetGameObject()->AddComponent<ScrollRect>();
    RectTransform* viewport = Element("Viewport", rt);
    viewport->StretchToParent();
    viewport->SetOffsetMin({8, 8});
    viewport->SetOffsetMax({-8, -8});
    // Clips the content to the viewport, which is inset by 8 so that rows do not cover the frame.
    viewport->GetGameObject()->AddComponent<RectMask2D>();
    RectTransform* content = Element("Content", viewport);
    // A vertical list spans the viewport's width and hangs from its top edge; a horizontal one
    // spans the height and starts at the left edge. The size along the scroll direction is zero,
    // so the caller has to set it or add a ContentSizeFitter, as the demo screen does.
    if (vertical) content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    else content->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;
    return scroll;
}

InputField* UIFactory::TextInput(RectTransform* parent, const std::string& placeholderText) {
    RectTransform* rt = Element("InputField", parent);
    rt->sizeDelta = {480, 84};
    Image* bg = rt->GetGameObject()->AddComponent<Image>();
    bg->sprite = UISkin::Default().panelInset;
    bg->type = ImageType::Sliced;
    bg->color = Color::Bytes(250, 250, 255);
    InputField* field = rt->GetGameObject()->AddComponent<InputField>();
    field->targetGraphic = bg;
    Text* text = Label(rt, "", 36, false, TextAnchor::MiddleLeft);
    text->GetComponent<RectTransform>()->StretchToParent();
    text->GetComponent<RectTransform>()->SetOffsetMin({22, 6});
    text->GetComponent<RectTransform>()->SetOffsetMax({-22, -6});
    // Typed text stays on one line instead of wrapping at the field's width.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    Text* hint = Label(rt, placeholderText, 36, false, TextAnchor::MiddleLeft);
    hint->GetComponent<RectTransform>()->StretchToParent();
    // Same insets, size and alignment as the typed text, so the hint sits exactly where typing
    // will begin; change both together.
    hint->GetComponent<RectTransform>()->SetOffsetMin({22, 6});
    hint->GetComponent<RectTransform>()->SetOffsetMax({-22, -6});
    hint->color = Color::Bytes(130, 134, 150);
    field->textComponent = text;
    field->placeholder = hint;
    return field;
}

}  // namespace engine::ui
