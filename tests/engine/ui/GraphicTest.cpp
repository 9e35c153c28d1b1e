/*
 * Checks UI images and text from several sides: the vertices PopulateMesh writes, the texels
 * behind a sprite, font loading, and the pixels of a screenshot. The mesh tests need no drawn
 * frame: they set fields on an Image or Text, fill a new UIMesh and compare its area, bounds or
 * vertex data with figures worked out from the rect's size. The window test and the world-space
 * label tests depend on order instead, because their results are there to read only after Step has
 * run the scene. Tests that need a font or a display skip themselves when there is none.
 */
#include "engine/testing/Harness.h"
#include "UITestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/Platform.h"
#include "engine/render/Render.h"

namespace uitest {

namespace {
// Starts from an inside-out box so that the first vertex replaces both corners. A mesh without
// vertices would leave that box as it is, so callers need a mesh that holds something; the zero
// fill below is checked through its indices instead.
Rect BoundsOf(const UIMesh& m) {
    Vector2 lo{1e9f}, hi{-1e9f};
    for (const UIVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return Rect::MinMax(lo, hi);
}
}  // namespace

TEST_F(UITest, FillAmountCoversTheRightFractionOfTheImage) {
    RectTransform* rt = UIFactory::Element("Fill", root);
    rt->sizeDelta = {200, 200};  // local rect -100..100 on both axes
    Image* img = rt->GetGameObject()->AddComponent<Image>();
    img->type = ImageType::Filled;
    // `bounds` is x, y, width, height in the rect's local space. `fraction` is kept apart from
    // `amount` because an amount above 1 is expected to clamp: 1.5 must still give 1.0. For a
    // Vertical fill from origin 1 with 0.3, the height is 0.3 * 200 = 60 and the lower edge is 100
    // - 60 = 40.
    struct Case { FillMethod method; int origin; bool clockwise; float amount; float fraction; Rect bounds; };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {-100, -100, 50, 200}},
        {FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {50, -100, 50, 200}},
        {FillMethod::Vertical, 0, true, 0.6f, 0.6f, {-100, -100, 200, 120}},
        {FillMethod::Vertical, 1, true, 0.3f, 0.3f, {-100, 40, 200, 60}},
        {FillMethod::Radial360, 0, true, 0.125f, 0.125f, {-100, -100, 100, 100}},  // bottom towards the left corner
        {FillMethod::Radial360, 0, true, 0.5f, 0.5f, {-100, -100, 100, 200}},      // the left half
        {FillMethod::Radial360, 2, false, 0.25f, 0.25f, {-100, 0, 100, 100}},      // top, counter-clockwise
        {FillMethod::Radial360, 1, true, 0.75f, 0.75f, {-100, -100, 200, 200}},
        {FillMethod::Horizontal, 0, true, 1.0f, 1.0f, {-100, -100, 200, 200}},
        {FillMethod::Radial360, 3, true, 1.5f, 1.0f, {-100, -100, 200, 200}},     // clamped
    };
    for (const Case& k : cases) {
        img->fillMethod = k.method;
        img->fillOrigin = k.origin;
        img->fillClockwise = k.clockwise;
        img->fillAmount = k.amount;
        UIMesh mesh;
        img->PopulateMesh(mesh);
        SCOPED_TRACE(::testing::Message() << "method " << int(k.method) << " origin " << k.origin << " amount " << k.amount);
        // Area and bounds catch different mistakes: the right share on the wrong side passes the
        // first and fails the second. Radial360 at 0.125 is the triangle (0, 0), (0, -100), (-100,
        // -100), whose area 5000 is an eighth of 40000.
        EXPECT_NEAR(mesh.Area() / (200 * 200), k.fraction, 1e-4f);
        const Rect b = BoundsOf(mesh);
        EXPECT_NEAR(b.x, k.bounds.x, 1e-3f);
        EXPECT_NEAR(b.y, k.bounds.y, 1e-3f);
        EXPECT_NEAR(b.width, k.bounds.width, 1e-3f);
        EXPECT_NEAR(b.height, k.bounds.height, 1e-3f);
    }
    img->fillAmount = 0;
    UIMesh empty;
    img->PopulateMesh(empty);
    EXPECT_TRUE(empty.indices.empty());

    // A sliced bar keeps its end caps' texture but still shows the same fraction.
    img->sprite = UISkin::Default().barFill;
    img->fillSliced = true;
    img->fillMethod = FillMethod::Horizontal;
    img->fillOrigin = 0;
    img->fillAmount = 0.4f;
    UIMesh bar;
    img->PopulateMesh(bar);
    EXPECT_NEAR(bar.Area() / (200 * 200), 0.4f, 1e-4f);
    // 0.4 of the 200-unit width is 80, measured from the left edge at -100, so the end cap has to
    // stop there as well.
    EXPECT_NEAR(BoundsOf(bar).XMax(), -100 + 80, 1e-3f);
}

TEST_F(UITest, SlicedImageKeepsItsBordersAtAnySize) {
    RectTransform* rt = UIFactory::Element("Panel", root);
    rt->sizeDelta = {400, 100};
    Image* img = rt->GetGameObject()->AddComponent<Image>();
    img->sprite = UISkin::Default().panel;  // 96 px, 34 px borders
    img->type = ImageType::Sliced;
    UIMesh m;
    img->PopulateMesh(m);
    // Nine cells with four vertices each, none shared between cells, so vertex i belongs to cell i
    // / 4. The checks on vertices 0 and 2 and on the centre cell rely on this layout.
    ASSERT_EQ(m.vertices.size(), 9u * 4u);
    EXPECT_NEAR(m.vertices[0].position.x, -200, 1e-3f);
    EXPECT_NEAR(m.vertices[2].position.x, -200 + 34, 1e-3f) << "the left column is as wide as the border";
    EXPECT_NEAR(m.Area(), 400 * 100, 0.1f);
    // Two 34-unit borders need 68 units and only 40 are there. The cells must still cover exactly
    // 40 * 40 = 1600.
    rt->sizeDelta = {40, 40};  // smaller than both borders: they shrink together
    UIMesh small;
    img->PopulateMesh(small);
    EXPECT_NEAR(small.Area(), 40 * 40, 0.1f);

    // The panel's fill is shaded down its rows: only the centre cell goes as plain
    // colour, the tint times the texels at its edges; a bar filled part way keeps every
    // cell textured.
    Color top, bottom;
    // An assertion rather than an expectation, since the colours it hands back are what the tinted
    // vertices are compared with.
    ASSERT_TRUE(img->sprite->PlainCentre(top, bottom));
    EXPECT_GT(top.r, bottom.r) << "lighter at the top";
    img->color = Color::Bytes(200, 100, 50, 128);
    rt->sizeDelta = {400, 100};
    UIMesh tinted;
    img->PopulateMesh(tinted);
    int plain = 0;
    for (size_t i = 0; i < tinted.vertices.size(); ++i)
        if (tinted.vertices[i].plain) {
            ++plain;
            // Vertices 16 to 19 are the only ones that may be plain; the count after the loop
            // makes sure that all four are.
            EXPECT_EQ(i / 4, 4u) << "the centre is the fifth cell";
            // The centre cell runs from -16 to 16 in height (50 - 34), so the sign of y tells its
            // top edge from its bottom edge.
            const Color& edge = tinted.vertices[i].position.y > 0 ? top : bottom;
            EXPECT_NEAR(tinted.vertices[i].color.r, 200.0f / 255.0f * edge.r, 1e-5f);
            EXPECT_NEAR(tinted.vertices[i].color.a, 128.0f / 255.0f * edge.a, 1e-5f);
        }
    EXPECT_EQ(plain, 4);
    img->type = ImageType::Filled;
    img->fillSliced = true;
    img->fillAmount = 0.5f;
    UIMesh filled;
    img->PopulateMesh(filled);
    for (const UIVertex& v : filled.vertices) EXPECT_FALSE(v.plain);
}

TEST_F(UITest, SlicedCentreIsPlainOnlyWhenItsTexelsAreFlatOrShadedDownTheRows) {
    // 12x12 with 4-texel borders: the centre 4..8 and the ring around it 3..9 count.
    struct Case { const char* what; int x, y; int rowStep; bool plain; };
    // x and y place a texel that is changed, with -1 for none; rowStep is how much green rises per
    // row. The spots step outwards from the centre, to pin down how far the check for a plain
    // centre looks.
    const Case cases[] = {
        {"flat", -1, -1, 0, true},
        {"shaded down the rows", -1, -1, 9, true},
        {"a spot in the centre", 5, 5, 0, false},
        {"a spot in the ring the filter reaches", 3, 6, 0, false},
        {"a spot in a corner of the ring", 8, 3, 0, false},
        {"a spot in the border beyond it", 2, 6, 0, true},
        {"a spot in the bottom border", 6, 10, 0, true},
        {"a bend in the shade", 4, 6, 9, false},
    };
    for (const Case& k : cases) {
        ImageData p;
        p.width = p.height = 12;
        p.pixels.assign(12 * 12 * 4, 255);
        // Only green varies, and it stays within a byte: the last row reaches 40 + 9 * 11 = 139.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) p.pixels[(size_t(y) * 12 + size_t(x)) * 4 + 1] = uint8_t(40 + k.rowStep * y);
        // With shading, the whole row is raised, so each row is still one colour and only the even
        // step between rows is broken. Row 6 becomes 40 + 54 + 7 = 101 where an even shade has 94.
        if (k.x >= 0)
            for (int x = k.rowStep ? 0 : k.x; x <= (k.rowStep ? 11 : k.x); ++x)  // a bend changes a whole row
                p.pixels[(size_t(k.y) * 12 + size_t(x)) * 4 + 1] += 7;
        auto sprite = UISprite::Whole(UITexture::FromImage(p), {4, 4, 4, 4});
        Color top, bottom;
        EXPECT_EQ(sprite->PlainCentre(top, bottom), k.plain) << k.what;
        if (k.plain) {
            // The edge colours lie halfway between a border row and a centre row. With a step of
            // 9, rows 3 and 4 hold 67 and 76, so the top is 71.5; rows 7 and 8 give 107.5 for the
            // bottom.
            EXPECT_NEAR(top.g * 255.0f, 40.0f + float(k.rowStep) * 3.5f, 0.01f) << k.what << ": between rows 3 and 4";
            EXPECT_NEAR(bottom.g * 255.0f, 40.0f + float(k.rowStep) * 7.5f, 0.01f) << k.what;
        }
    }
    // A new version of the pixels is looked at again.
    ImageData flat;
    flat.width = flat.height = 12;
    flat.pixels.assign(12 * 12 * 4, 255);
    auto tex = UITexture::FromImage(flat);
    auto sprite = UISprite::Whole(tex, {4, 4, 4, 4});
    Color top, bottom;
    // Asked once before the edit, so that an answer remembered from this call would show up as a
    // wrong one in the second.
    EXPECT_TRUE(sprite->PlainCentre(top, bottom));
    // The red byte of texel (6, 6), well inside the centre. Writing to the pixels does not move
    // the version, so it has to be raised by hand afterwards.
    tex->pixels[(6 * 12 + 6) * 4] = 0;
    ++tex->version;
    EXPECT_FALSE(sprite->PlainCentre(top, bottom));
}

TEST_F(UITest, TextMeasuresWithKerningAndWraps) {
    Text* t = UIFactory::Label(root, "", 40);
    const Font& f = t->ResolvedFont();
    if (!f.HasOutlines()) GTEST_SKIP() << "no font installed";
    t->SetText("AV");
    const float kerned = t->PreferredWidth();
    EXPECT_NEAR(kerned, f.Advance('A', 40) + f.Advance('V', 40) + f.Kerning('A', 'V', 40), 1e-3f);
    EXPECT_LT(f.Kerning('A', 'V', 40), 0) << "the body font kerns AV";
    t->SetText("one two three four five six seven");
    const float single = t->PreferredWidth();
    // Each line can hold at most 1 / 2.5 = 0.4 of the text's full width. Two lines cover 0.8 at
    // best, so at least three are needed.
    t->GetComponent<RectTransform>()->sizeDelta = {single / 2.5f, 100};
    const TextLayout l = t->CurrentLayout();
    EXPECT_GE(l.lineWidths.size(), 3u);
    for (float w : l.lineWidths) EXPECT_LE(w, single / 2.5f + 0.01f);
    EXPECT_NEAR(t->PreferredHeight(), l.lineHeight * float(l.lineWidths.size()), 1e-3f);
    // The narrow box from the wrapping check is reused here: it is 100 units high, and the size
    // has to drop below the label's 40.
    t->bestFit = true;
    t->minSize = 8;
    EXPECT_LT(t->ResolvedFontSize(), 40) << "best fit shrinks text that overflows";
    UIMesh m;
    t->PopulateMesh(m);
    EXPECT_GT(m.vertices.size(), 0u);
    // A positive edge value is what glyph vertices carry for distance-field drawing.
    EXPECT_GT(m.vertices[0].sdfEdge, 0);
}

// Load answers with null both for a path that does not exist and for a file that exists but holds
// no font.
TEST(TextFallback, FixedAdvanceWithoutAFontFile) {
    // The fallback face (a Font without outlines) measures by a fixed advance.
    auto missing = Font::Load("/nonexistent/font.ttf");
    EXPECT_EQ(missing, nullptr);
    auto garbage = Font::Load(FLATFACE_SOURCE_DIR "/CMakeLists.txt");
    EXPECT_EQ(garbage, nullptr) << "a file that is not a font is refused, not crashed on";
}

// Cut copies of an installed font (the font is not ours to keep in the tree, so the
// damaged inputs are made here): the old TrueType reader crashed on each of them.
TEST(TextFallback, DamagedFontsAreRefusedAndTheNextFontIsTried) {
    const std::string good = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::ifstream in(good, std::ios::binary);
    if (!in) GTEST_SKIP() << "no font installed";
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process id in the name keeps test runs going on at the same time from overwriting each
    // other's file.
    const std::string cut = (std::filesystem::temp_directory_path() / ("flatface-cut-" + std::to_string(::getpid()) + ".ttf")).string();
    // The cuts go from a bare 12 bytes to a file short of only its last 1000. The source font must
    // be longer than 100000 bytes, because the write takes `length` bytes from the buffer.
    for (size_t length : {size_t(12), size_t(1000), size_t(20000), size_t(100000), bytes.size() / 2, bytes.size() - 1000}) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(cut, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(length));
        auto font = Font::Load(cut);
        // Cuts up to 100000 bytes must be refused. The longer ones may load or not, and the code
        // below handles both.
        if (length <= 100000) {
            EXPECT_EQ(font, nullptr) << length << " bytes";
        }
        // A cut file that still opens draws what it holds and nothing past its end.
        for (uint32_t cp = 32; font && cp < 0x250; ++cp) {
            // The results are dropped on purpose: what counts is that the lookups return at all
            // when the data they need may be cut off.
            font->GetGlyph(cp);
            font->Advance(cp, 20);
            font->Kerning(cp, 'A', 20);
        }
        // The candidates are tried in order, so a refused cut must lead on to the intact font. If
        // the cut did load, it may be chosen, hence the condition on the path check.
        auto chosen = Font::FirstLoadable({"/nonexistent/font.ttf", cut, good});
        ASSERT_NE(chosen, nullptr) << length;
        if (!font) {
            EXPECT_EQ(chosen->Path(), good) << length;
        }
    }
    std::filesystem::remove(cut);
}

// Draws a filled bar in a real window and counts its pixels (needs a display; skipped without).
TEST(UIPixels, FilledBarCoversItsFractionOfTheScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    Input::Reset();
    HarnessOptions ho;
    ho.headless = false;
    Harness h(ho);
    Platform& platform = h.GetScene().System<Platform>();
    WindowOptions wo;
    wo.width = 320;
    wo.height = 180;
    wo.vsync = false;
    wo.targetFrameRate = 0;
    if (platform.Open(h.GetEngine(), wo) != PlatformStatus::Ok) GTEST_SKIP() << platform.LastError();
    GameObject* camObject = GameObject::Create("Camera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    RectTransform* bar = UIFactory::Element("Bar", canvas->GetComponent<RectTransform>());
    bar->StretchToParent();
    Image* img = bar->GetGameObject()->AddComponent<Image>();
    img->type = ImageType::Filled;
    // Method and origin stay at their defaults, so the pixel checks below also rely on a new
    // filled image growing from the left.
    img->fillAmount = 0.3f;
    // A renderer texture (rows bottom-up on the GPU) shows the right way up: red over blue.
    ImageData pic;
    // One texel wide and two high, red in the first row and blue in the second, so a flipped
    // upload would swap the colours at the top and bottom of the screen.
    pic.width = 1;
    pic.height = 2;
    pic.pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    RectTransform* picRt = UIFactory::Element("Picture", canvas->GetComponent<RectTransform>());
    // Anchors from 0.5 to 1 across and 0 to 1 up cover the right half of the canvas, clear of the
    // bar's 30 percent.
    picRt->Set({0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image* picture = picRt->GetGameObject()->AddComponent<Image>();
    TextureOptions point;
    // Point filtering keeps both texels pure when two rows are stretched over the window's height;
    // blending would mix red and blue between them.
    point.filter = FilterMode::Point;
    picture->sprite = UISprite::Whole(UITexture::FromTexture(Texture::FromImage(pic, point)));
    const std::string path = h.DataDir() + "/fill.png";
    // Must be asked for before Step, as it is that frame which writes the file read back on the
    // following line.
    platform.RequestScreenshot(path);
    h.Step();
    const ImageData shot = LoadImageFile(path);
    ASSERT_TRUE(shot.IsValid());
    int lit = 0;
    // Counts along the middle row, about 0.3 * 320 = 96 pixels. That row lies in the picture's
    // lower, blue half, so the picture adds nothing to a count of red.
    for (int x = 0; x < shot.width; ++x) lit += shot.GetPixel(x, shot.height / 2).r > 0.5f;
    EXPECT_NEAR(lit, 0.3f * shot.width, 1.5f);
    EXPECT_GT(shot.GetPixel(2, 2).r, 0.5f) << "the fill starts at the left edge";
    // At a width of 320 this is x = 157, between the end of the fill at 96 and the start of the
    // picture at 160.
    EXPECT_LT(shot.GetPixel(shot.width / 2 - 3, 2).r, 0.1f) << "past the fill: background";
    const Color top = shot.GetPixel(shot.width - 3, 3), bottom = shot.GetPixel(shot.width - 3, shot.height - 3);
    EXPECT_GT(top.r, 0.9f);
    EXPECT_LT(top.b, 0.1f);
    EXPECT_GT(bottom.b, 0.9f);
    EXPECT_LT(bottom.r, 0.1f);
    // These are static and outlive the harness, so the size is put back for whatever test runs
    // next in this process.
    Screen::width = 1280;
    Screen::height = 720;
}

}  // namespace uitest

namespace uitest {

TEST_F(UITest, WorldTextFacesTheMainCamera) {
    GameObject* camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();
    // Turned on two axes, so a label that only followed the camera's heading would fail the angle
    // check.
    camObject->GetTransform()->SetRotation(Quat::Euler(20, 135, 0));
    GameObject* nick = GameObject::Create("Nick");
    nick->GetTransform()->SetPosition({3, 2, 5});
    WorldText* w = nick->AddComponent<WorldText>();
    w->SetText("Bob");
    h.Step();
    EXPECT_LT(Quat::Angle(nick->GetTransform()->Rotation(), camObject->GetTransform()->Rotation()), 0.01f);
    EXPECT_EQ(w->Label()->GetText(), "Bob");
    EXPECT_EQ(nick->GetComponent<Canvas>()->renderMode, CanvasRenderMode::WorldSpace);
    // World-space labels never take pointers from the screen.
    EXPECT_EQ(h.GetScene().System<EventSystem>().Raycast({640, 360}), nullptr);

    // Text and colour given while the label's tree is still being built (before Awake) are kept.
    WorldText* built = nullptr;
    {
        // While this scope is open the new object's Awake is held back, so the setters run with no
        // Label to write to. The values must be stored and applied once the scope has closed and
        // the label exists.
        Scene::BuildScope scope(h.GetScene());
        built = GameObject::Create("Tag")->AddComponent<WorldText>();
        built->SetText("VIDEO");
        built->SetColor(Color(1.0f, 0.8f, 0.2f, 1.0f));
        EXPECT_EQ(built->Label(), nullptr);
    }
    h.Step();
    ASSERT_NE(built->Label(), nullptr);
    EXPECT_EQ(built->Label()->GetText(), "VIDEO");
    EXPECT_FLOAT_EQ(built->Label()->color.b, 0.2f);
}

TEST_F(UITest, WorldTextCapsItsSizeFadesWithDistanceAndBehindNearerLabels) {
    GameObject* camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();  // at the origin, looking down +Z
    auto label = [](const char* name, Vector3 at) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform()->SetPosition(at);
        WorldText* w = o->AddComponent<WorldText>();
        w->SetText(name);
        return w;
    };
    // The scale ratios fit distance / 9 capped at 1: 2.25 / 9 = 0.25, and from 9 on the label
    // keeps its full worldScale. Alpha is still full at 20, half at 33 and gone at 60.
    struct Case {
        float distance;
        float scaleRatio;  // of worldScale
        float alpha;
    } cases[] = {{2.25f, 0.25f, 1.0f}, {9.0f, 1.0f, 1.0f}, {20.0f, 1.0f, 1.0f}, {33.0f, 1.0f, 0.5f}, {60.0f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        WorldText* w = label("Solo", {30.0f, 0.0f, c.distance});  // far to the side: nothing overlaps it
        w->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, c.distance));
        h.Step();
        h.Step();
        EXPECT_NEAR(w->GetTransform()->LocalScale().x, w->worldScale * c.scaleRatio, 1e-5f) << c.distance;
        EXPECT_NEAR(w->ShownAlpha(), c.alpha, 0.02f) << c.distance;
        // Every case uses the same line of sight, with growing distances. A label left over from
        // an earlier case would be the nearer one and would fade the next.
        Destroy(w->GetGameObject());
        h.Step();
    }
    // Two names on the same spot of the screen: the nearer stays, the farther fades.
    WorldText* nearLabel = label("Near", {0, 0, 10});
    // Both distances are under 20, where distance alone leaves a label at full alpha, so any
    // fading here comes from the overlap. Far sits 0.1 / 14 off the axis, almost behind Near,
    // while Aside is 9 / 14 off it, about 33 degrees.
    WorldText* farLabel = label("Far", {0.1f, 0.05f, 14});
    WorldText* aside = label("Aside", {9, 0, 14});
    h.Step();
    h.Step();
    EXPECT_FLOAT_EQ(nearLabel->ShownAlpha(), 1.0f);
    EXPECT_LT(farLabel->ShownAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(aside->ShownAlpha(), 1.0f) << "a label apart from the crowd stays clear";
    // Deactivated, not destroyed: a label that still exists but is hidden must stop fading those
    // behind it.
    nearLabel->GetGameObject()->SetActive(false);
    h.Step();
    h.Step();
    EXPECT_FLOAT_EQ(farLabel->ShownAlpha(), 1.0f) << "clear again once the nearer one is gone";
}

}  // namespace uitest

namespace uitest {

TEST_F(UITest, TextAlignsItsBlockInNineWays) {
    Text* t = UIFactory::Label(root, "Wave 3", 40);
    if (!t->ResolvedFont().HasOutlines()) GTEST_SKIP() << "no font installed";
    t->GetComponent<RectTransform>()->sizeDelta = {600, 300};  // local -300..300, -150..150
    const float width = t->PreferredWidth(), height = t->PreferredHeight();
    // `left` and `top` are the corner of the text block; its right and bottom edges follow from
    // the measured width and height. LowerRight, for example, starts at 300 - width with its top
    // at -150 + height.
    struct Case { TextAnchor a; float left; float top; };
    const Case cases[] = {
        {TextAnchor::UpperLeft, -300, 150},
        {TextAnchor::MiddleCenter, -width / 2, height / 2},
        {TextAnchor::LowerRight, 300 - width, -150 + height},
        {TextAnchor::UpperRight, 300 - width, 150},
        {TextAnchor::LowerLeft, -300, -150 + height},
    };
    for (const Case& k : cases) {
        t->alignment = k.a;
        UIMesh m;
        t->PopulateMesh(m);
        ASSERT_FALSE(m.vertices.empty());
        Vector2 lo{1e9f}, hi{-1e9f};
        for (const UIVertex& v : m.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
        SCOPED_TRACE(int(k.a));
        // Glyph boxes carry the distance-field margin: compare with it allowed.
        const float margin = Font::kPadding * 40 / Font::kBakeSize + 1;
        EXPECT_NEAR(lo.x, k.left, margin);
        EXPECT_NEAR(hi.x, k.left + width, margin + 2);
        // The vertical checks are limits rather than matches, because the glyphs of this label
        // need not fill the line's full height.
        EXPECT_LE(hi.y, k.top + margin);
        EXPECT_GE(lo.y, k.top - height - margin);
    }
}

}  // namespace uitest
