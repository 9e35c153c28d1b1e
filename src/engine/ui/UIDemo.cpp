// The UI demo screen (flatface --ui-demo): every element of the toolkit in the
// game's generated look, laid out on the 1920x1080 reference canvas.
#include "engine/ui/UI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine::ui {

namespace {

// Same value that UIFactory::Label already gives its text, so headings and plain labels match;
// change both together.
const Color kInk = Color::Bytes(40, 40, 56);
const Color kGreen = Color::Bytes(96, 214, 88);
const Color kOrange = Color::Bytes(255, 164, 46);
const Color kBlue = Color::Bytes(70, 160, 255);
const Color kPink = Color::Bytes(255, 96, 150);
const Color kYellow = Color::Bytes(255, 212, 60);
const Color kPurple = Color::Bytes(160, 110, 255);

// Pins both anchors to one point, so `size` is the real size and does not follow the parent. `pos`
// runs from that anchor to the pivot with y pointing up: anchor and pivot {0, 1} with pos {36,
// -92} put the top-left corner 36 right of and 92 below the parent's. Returns `rt` for chaining.
RectTransform* At(RectTransform* rt, Vector2 anchor, Vector2 pos, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    rt->Set(anchor, anchor, pivot, pos, size);
    return rt;
}

// `pos` is measured from the parent's top-left corner, so y is negative. At x = 36 the 560 wide
// box ends at 596, just inside a 600 wide column.
Text* Heading(RectTransform* parent, const std::string& text, Vector2 pos) {
    Text* t = UIFactory::Label(parent, text, 40, true, TextAnchor::MiddleLeft);
    At(t->GetComponent<RectTransform>(), {0, 1}, pos, {560, 50}, {0, 1});
    t->color = kInk;
    return t;
}

// Placed from the parent's bottom-left corner, unlike the elements inside the panels, which hang
// from the top.
Image* SectionPanel(RectTransform* parent, Vector2 pos, Vector2 size, Color color) {
    Image* p = UIFactory::Panel(parent, color);
    At(p->GetComponent<RectTransform>(), {0, 0}, pos, size, {0, 0});
    return p;
}

// The columns share the 1920 wide body: this one spans x 40 to 640, the middle one 670 to 1270 and
// the right one 1300 to 1880. Inside, each y offset is set by hand, so making one block taller
// means moving those below it.
void LeftColumn(RectTransform* root) {
    RectTransform* panel = SectionPanel(root, {40, 40}, {600, 880}, Color::Bytes(255, 250, 240))->GetComponent<RectTransform>();
    Heading(panel, "Buttons", {36, -28});
    Button* play = UIFactory::TextButton(panel, "PLAY", kGreen);
    At(play->GetComponent<RectTransform>(), {0, 1}, {36, -92}, {250, 110}, {0, 1});
    Button* store = UIFactory::TextButton(panel, "STORE", kOrange);
    At(store->GetComponent<RectTransform>(), {0, 1}, {310, -92}, {250, 110}, {0, 1});
    // The pressed look, held still for the picture.
    Button* pressed = UIFactory::TextButton(panel, "PRESSED", kBlue);
    At(pressed->GetComponent<RectTransform>(), {0, 1}, {36, -222}, {250, 110}, {0, 1});
    // Sprite and tint are written straight to the image because no pointer is down to bring them
    // about. The tint is a separate field, so the blue in `color` is kept.
    if (Image* img = pressed->GetComponent<Image>()) {
        img->sprite = UISkin::Default().buttonPressed;
        img->tint = pressed->colors.pressedColor;
    }
    // Only the Button component is switched off; the image and label are components of their own.
    pressed->SetEnabled(false);
    Button* disabled = UIFactory::TextButton(panel, "LOCKED", kPink);
    At(disabled->GetComponent<RectTransform>(), {0, 1}, {310, -222}, {250, 110}, {0, 1});
    disabled->SetInteractable(false);
    // Child of the button, so it moves along with it. Its centre lies 8 units outside the
    // top-right corner, and with a half width of 29 it reaches 37 past the edge: 560 + 37 = 597,
    // still within the panel's 600.
    Image* badge = UIFactory::Badge(disabled->GetComponent<RectTransform>(), "3", Color::Bytes(240, 60, 60));
    At(badge->GetComponent<RectTransform>(), {1, 1}, {8, 8}, {58, 58}, {0.5f, 0.5f});

    Heading(panel, "Toggle group", {36, -360});
    RectTransform* toggles = UIFactory::Element("Toggles", panel);
    At(toggles, {0, 1}, {36, -420}, {530, 240}, {0, 1});
    VerticalLayoutGroup* v = toggles->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    v->spacing = 8;
    // Keeps the rows at their preferred 72 instead of sharing out spare height. Three rows and two
    // gaps take 3 * 72 + 2 * 8 = 232 of the 240 available.
    v->childForceExpandHeight = false;
    ToggleGroup* group = toggles->GetGameObject()->AddComponent<ToggleGroup>();
    const char* sides[] = {"Human", "Nextbot", "Super titan"};
    for (int i = 0; i < 3; ++i) {
        Toggle* t = UIFactory::CheckBox(toggles, sides[i]);
        t->GetGameObject()->AddComponent<LayoutElement>()->preferredHeight = 72;
        // Each toggle joins the group before the second one is switched on, so the group already
        // holds it when its state changes.
        t->SetGroup(group);
        if (i == 1) t->SetIsOn(true);
    }

    Heading(panel, "Slider", {36, -680});
    Slider* slider = UIFactory::ValueSlider(panel, kOrange);
    At(slider->GetComponent<RectTransform>(), {0, 1}, {36, -750}, {400, 60}, {0, 1});
    // Range and whole-number mode come before the value, so 65 is set against 0 to 100 and not
    // against the slider's initial range.
    slider->SetRange(0, 100);
    slider->SetWholeNumbers(true);
    Text* value = UIFactory::Label(panel, "", 40, true, TextAnchor::MiddleRight);
    At(value->GetComponent<RectTransform>(), {0, 1}, {560, -750}, {110, 60}, {1, 1});
    // The caption starts empty and gets its text only from this handler, so the subscription has
    // to come before SetValue(65). The lambda holds a bare pointer to the label, which must live
    // as long as the slider can raise the event; here both belong to the same panel.
    slider->onValueChanged.Subscribe([value](float v) { value->SetText(std::to_string(int(v))); });
    slider->SetValue(65);
}

void MiddleColumn(RectTransform* root) {
    RectTransform* panel = SectionPanel(root, {670, 40}, {600, 880}, Color::Bytes(240, 248, 255))->GetComponent<RectTransform>();
    Heading(panel, "Scroll view", {36, -28});
    ScrollRect* scroll = UIFactory::ScrollView(panel, true);
    At(scroll->GetComponent<RectTransform>(), {0, 1}, {36, -90}, {528, 470}, {0, 1});
    RectTransform* content = scroll->content.Get();
    VerticalLayoutGroup* list = content->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    list->padding = {8, 8, 8, 8};
    list->spacing = 8;
    list->childForceExpandHeight = false;
    // UIFactory::ScrollView makes the content with zero height, so the fitter has to grow it to
    // the rows. Eight rows, seven gaps and the padding give 8 * 96 + 7 * 8 + 16 = 840, against a
    // viewport of 470 - 16 = 454, which leaves 386 to scroll.
    ContentSizeFitter* fit = content->GetGameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    const char* names[] = {"Rookie", "Runner", "Hunter", "Veteran", "Legend", "Titan", "Myth", "Overlord"};
    // Used by both the list and the grid below. Both loops run to a fixed 8, so `names`, `colors`
    // and `labels` must each keep at least eight entries.
    const Color colors[] = {kGreen, kBlue, kOrange, kPink, kPurple, kYellow, kGreen, kBlue};
    for (int i = 0; i < 8; ++i) {
        Image* row = UIFactory::Panel(content, Color::Bytes(255, 255, 255));
        row->GetGameObject()->AddComponent<LayoutElement>()->preferredHeight = 96;
        RectTransform* rt = row->GetComponent<RectTransform>();
        Image* b = UIFactory::Badge(rt, std::to_string(i + 1), colors[i]);
        At(b->GetComponent<RectTransform>(), {0, 0.5f}, {52, 0}, {64, 64});
        Text* name = UIFactory::Label(rt, names[i], 34, true, TextAnchor::MiddleLeft);
        At(name->GetComponent<RectTransform>(), {0, 0.5f}, {100, 12}, {220, 44}, {0, 0.5f});
        // Falls by 0.11 a row, from 1.0 in the first to 0.23 in the eighth; a ninth row would get
        // 0.12 and an eleventh would go below zero.
        Image* bar = UIFactory::ProgressBar(rt, colors[i], 1.0f - i * 0.11f);
        // ProgressBar returns the fill, which is stretched inside its track, so the track, its
        // parent, is the one to place and size.
        At(bar->GetComponent<RectTransform>()->ParentRect(), {0, 0.5f}, {100, -22}, {380, 26}, {0, 0.5f});
    }
    scroll->SetNormalizedPosition({0, 1});

    Heading(panel, "Grid and badges", {36, -590});
    RectTransform* grid = UIFactory::Element("Grid", panel);
    At(grid, {0, 1}, {36, -650}, {528, 200}, {0, 1});
    GridLayoutGroup* g = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
    // Four cells and three gaps fill the width exactly: 4 * 120 + 3 * 16 = 528. Two rows take 2 *
    // 90 + 16 = 196 of the 200 height. A wider cell or gap would leave room for only three in a
    // row.
    g->cellSize = {120, 90};
    g->spacing = {16, 16};
    g->childAlignment = TextAnchor::UpperCenter;
    const char* labels[] = {"x2", "NEW", "99+", "1.5K", "AD", "VIP", "7", "OK"};
    for (int i = 0; i < 8; ++i) {
        Image* cell = UIFactory::Panel(grid, colors[i]);
        Text* t = UIFactory::Label(cell->GetComponent<RectTransform>(), labels[i], 36, true);
        t->GetComponent<RectTransform>()->StretchToParent();
        t->color = Color::White();
        t->outline = true;
    }
}

void RightColumn(RectTransform* root) {
    RectTransform* panel = SectionPanel(root, {1300, 40}, {580, 880}, Color::Bytes(250, 244, 255))->GetComponent<RectTransform>();
    Heading(panel, "Progress and fills", {36, -28});
    Image* bar = UIFactory::ProgressBar(panel, kGreen, 0.7f);
    At(bar->GetComponent<RectTransform>()->ParentRect(), {0, 1}, {36, -96}, {370, 48}, {0, 1});
    // Fixed text with no link to the bar: if the fill value of 0.7 changes, this has to change
    // too.
    Text* pct = UIFactory::Label(panel, "70%", 36, true, TextAnchor::MiddleLeft);
    At(pct->GetComponent<RectTransform>(), {0, 1}, {420, -96}, {120, 48}, {0, 1});

    // Vertical fill (fuel) and a radial cooldown with its number.
    Image* fuel = UIFactory::ProgressBar(panel, kOrange, 0.45f);
    RectTransform* fuelRoot = fuel->GetComponent<RectTransform>()->ParentRect();
    At(fuelRoot, {0, 1}, {36, -170}, {56, 200}, {0, 1});
    // ProgressBar sets a horizontal fill; switching the method afterwards is enough, since the
    // fill already stretches with the tall 56 by 200 track.
    fuel->fillMethod = FillMethod::Vertical;
    Image* ringBack = UIFactory::Badge(panel, "", Color::Bytes(70, 74, 96));
    At(ringBack->GetComponent<RectTransform>(), {0, 1}, {130, -170}, {200, 200}, {0, 1});
    // Badge sets up a sliced image; the ring is drawn as one whole sprite instead. The empty
    // string leaves the badge's own label blank, as the number belongs to the disc.
    ringBack->type = ImageType::Simple;
    ringBack->sprite = UISkin::Default().ring;
    RectTransform* radialRt = UIFactory::Element("Cooldown", ringBack->GetComponent<RectTransform>());
    radialRt->StretchToParent();
    // Insets the disc by 14 on each side, so it is 172 across inside the 200 wide ring.
    radialRt->SetOffsetMin({14, 14});
    radialRt->SetOffsetMax({-14, -14});
    Image* radial = radialRt->GetGameObject()->AddComponent<Image>();
    radial->sprite = UISkin::Default().circle;
    radial->type = ImageType::Filled;
    radial->fillMethod = FillMethod::Radial360;
    radial->fillOrigin = 2;
    radial->fillAmount = 0.65f;
    radial->color = kBlue;
    Text* cd = UIFactory::Label(radialRt, "3", 80, true);
    cd->GetComponent<RectTransform>()->StretchToParent();
    cd->color = Color::White();
    cd->outline = true;
    cd->outlineWidth = 4;
    // A faded panel (canvas group at half alpha).
    Image* faded = UIFactory::Panel(panel, kPurple);
    At(faded->GetComponent<RectTransform>(), {0, 1}, {360, -170}, {190, 200}, {0, 1});
    // The alpha sits on the group, so it fades the panel together with the label added below it,
    // while their own colours stay opaque.
    faded->GetGameObject()->AddComponent<CanvasGroup>()->alpha = 0.45f;
    Text* fadedText = UIFactory::Label(faded->GetComponent<RectTransform>(), "Group\nalpha\n0.45", 32, true);
    fadedText->GetComponent<RectTransform>()->StretchToParent();
    fadedText->color = Color::White();

    Heading(panel, "Input fields", {36, -400});
    InputField* name = UIFactory::TextInput(panel, "Enter your name");
    At(name->GetComponent<RectTransform>(), {0, 1}, {36, -460}, {508, 84}, {0, 1});
    InputField* typed = UIFactory::TextInput(panel, "Nickname");
    At(typed->GetComponent<RectTransform>(), {0, 1}, {36, -556}, {508, 84}, {0, 1});
    // The limit is in place before the text is set. The string is 13 characters but 18 bytes in
    // UTF-8, so it fits within 16 only when characters are counted.
    typed->characterLimit = 16;
    typed->SetText("Zoë_Späť ✓ 42");
    typed->ActivateInputField();

    Heading(panel, "Text", {36, -670});
    // Wraps at 508 units, as Text does by default, and lines that do not fit the 110 high box are
    // cut off by the default Truncate mode.
    Text* para = UIFactory::Label(panel,
        "Wrapped body text with kerning (AV, To, Ty) and UTF-8: déjà vu, ñandú, Größe.", 30, false,
        TextAnchor::UpperLeft);
    At(para->GetComponent<RectTransform>(), {0, 1}, {36, -716}, {508, 110}, {0, 1});
    Text* centred = UIFactory::Label(panel, "Centred, outlined", 34, true, TextAnchor::MiddleCenter);
    At(centred->GetComponent<RectTransform>(), {0, 1}, {36, -822}, {508, 44}, {0, 1});
    centred->color = kYellow;
    centred->outline = true;
    centred->shadow = true;
}

}  // namespace

// Creates three separate root objects, the camera, the canvas and the world label, and returns
// only the canvas. A caller that wants the screen gone has to deal with the other two as well.
Canvas* BuildUIDemoScreen() {
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Bytes(92, 190, 255);

    Canvas* canvas = UIFactory::CreateCanvas("UI Demo");
    RectTransform* root = canvas->GetComponent<RectTransform>();
    // Header strip with the title and a gold counter.
    Image* header = UIFactory::Panel(root, Color::Bytes(60, 70, 120));
    // Starts 30 units above the canvas top, so 140 of its 170 height show and the upper edge stays
    // out of view. The title's box, 10 to 130 below the top, fits in the visible part.
    header->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {20, 30}, {1000, 170});
    Text* title = UIFactory::Label(root, "FLATFACE  UI", 84, true, TextAnchor::MiddleLeft);
    title->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {60, -10}, {900, 120});
    title->color = kYellow;
    title->outline = true;
    title->outlineWidth = 5;
    title->shadow = true;
    title->shadowOffset = {5, -6};
    Image* gold = UIFactory::Panel(root, Color::Bytes(255, 250, 235));
    // Anchored to the top-right corner, so the counter keeps to that edge when the canvas is wider
    // than the reference.
    gold->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {-60, -26}, {300, 92});
    Image* coin = UIFactory::Badge(gold->GetComponent<RectTransform>(), "$", kYellow);
    At(coin->GetComponent<RectTransform>(), {0, 0.5f}, {48, 0}, {70, 70});
    Text* amount = UIFactory::Label(gold->GetComponent<RectTransform>(), "12.5K", 48, true, TextAnchor::MiddleRight);
    amount->GetComponent<RectTransform>()->StretchToParent();
    amount->GetComponent<RectTransform>()->SetOffsetMax({-26, 0});

    RectTransform* body = UIFactory::Element("Body", root);
    // Anchored at the bottom centre with a fixed size, so the columns stay centred on a wider
    // canvas. The panels end at 40 + 880 = 920, and at the reference height the header's lower
    // edge is at 1080 - 140 = 940, which leaves a gap of 20.
    body->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1920, 960});
    LeftColumn(body);
    MiddleColumn(body);
    RightColumn(body);

    // A nickname label floating in the world in front of the camera.
    GameObject* nick = GameObject::Create("Nickname");
    nick->GetTransform()->SetPosition({2.3f, 2.8f, 6});
    WorldText* label = nick->AddComponent<WorldText>();
    label->SetText("xX_Nick_Xx");
    label->Label()->color = Color::White();
    return canvas;
}

}  // namespace engine::ui
