/*
 * Builds a fixed scene in which each kind of drawable appears at a known world position.
 * BuildRenderDemo first resets the shared render settings, then creates the objects one after
 * another and stores their positions in the layout it returns. The small helpers before it paint
 * the checker and face pictures in memory and make coloured boxes that share one cube mesh. The
 * colour filter is set at the end on the renderer of the scene passed in. Positions matter here:
 * the camera pose, the health bar offsets and the wall in front of the hidden box depend on one
 * another.
 */
#include "engine/render/RenderDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureAtlas.h"

namespace engine {
namespace {

// Makes a 2x2 picture with equal colours on the diagonal, so that repeating it in both directions
// gives an unbroken checkerboard. Point filtering keeps the cell edges sharp, and Repeat lets
// texture coordinates beyond 1 tile.
TexturePtr Checker() {
    ImageData img;
    img.width = img.height = 2;
    img.pixels.resize(16);
    const Color light = Color::Bytes(220, 220, 210), dark = Color::Bytes(70, 75, 85);
    img.SetPixel(0, 0, light);
    img.SetPixel(1, 1, light);
    img.SetPixel(1, 0, dark);
    img.SetPixel(0, 1, dark);
    return Texture::FromImage(img, {FilterMode::Point, WrapMode::Repeat, false, false});
}

/// A round face: a coloured disc with two eyes and a mouth, transparent outside.
ImageData Face(const Color& skin, bool mouthOpen) {
    ImageData img;
    img.width = img.height = 64;
    // Zero bytes give alpha 0, so the pixels that the loop skips outside the disc stay
    // transparent.
    img.pixels.assign(64 * 64 * 4, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Maps pixel 0 to -1 and pixel 63 to 1, so the disc touches all four edges of the
            // picture.
            const float dx = (float(x) - 31.5f) / 31.5f, dy = (float(y) - 31.5f) / 31.5f;
            if (dx * dx + dy * dy > 1.0f) continue;
            Color c = skin;
            // The absolute value mirrors one eye to both sides. The limit 0.02 is a squared
            // radius: about 0.14, or 4.5 pixels.
            const float ex = std::fabs(dx) - 0.35f, ey = dy + 0.3f;  // eyes in the upper half (rows from the top)
            if (ex * ex + ey * ey < 0.02f) c = Color::Black();
            const float my = dy - 0.45f;
            // The half height is 0.16 * 31.5, about 5 pixels, for an open mouth and about 1.6
            // pixels for a closed one.
            if (std::fabs(dx) < 0.45f && std::fabs(my) < (mouthOpen ? 0.16f : 0.05f)) c = Color::Bytes(90, 20, 20);
            img.SetPixel(x, y, c);
        }
    return img;
}

GameObject* Box(const char* name, const Vector3& pos, const Vector3& size, const Color& color, float yaw = 0) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform()->SetPositionAndRotation(pos, Quat::Euler(0, yaw, 0));
    o->GetTransform()->SetLocalScale(size);
    auto* r = o->AddComponent<MeshRenderer>();
    // A weak pointer lets all living boxes share one mesh without keeping it alive after the last
    // of them is gone. The next call then finds the lock empty and makes a new cube.
    static std::weak_ptr<Mesh> cube;
    MeshPtr m = cube.lock();
    if (!m) cube = m = Mesh::Create(Primitives::Box());
    r->mesh = m;
    r->SetMaterial(Material::Create(color));
    return o;
}

}  // namespace

RenderDemoLayout BuildRenderDemo(Scene& scene) {
    Scene::BuildScope scope(scene);
    RenderDemoLayout L;
    RenderSettings& rs = RenderSettings::Current();
    // Assigns through the reference, so values left by earlier code are replaced by the defaults
    // before the fog is set. With the range below, a vertex 52.5 units from the camera is half
    // fogged.
    rs = RenderSettings{};
    rs.fog = true;
    rs.fogStart = 25.0f;
    rs.fogEnd = 80.0f;

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->GetTransform()->SetPosition({0, 4, -10});
    camObj->GetTransform()->LookAt({0, 1.5f, 2});
    L.camera = camObj->AddComponent<Camera>();
    L.camera->fieldOfView = 60;

    GameObject* floor = GameObject::Create("Floor");
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->mesh = Mesh::Create(Primitives::Plane(40, 40, 1, 20));  // 2x2 texels every 2 m: 1 m cells
    fr->SetMaterial(Material::Create(Color::White(), Checker()));
    // The cells are 1 m wide with edges on whole numbers, so these centres lie one cell apart in x
    // and show opposite colours.
    L.floorCellA = {0.5f, 0, -2.5f};
    L.floorCellB = {1.5f, 0, -2.5f};

    L.redBox = {-3.2f, 0.75f, 2};
    L.greenBox = {0, 0.75f, 3};
    L.blueBox = {3.2f, 0.75f, 2};
    Box("Red box", L.redBox, Vector3(1.5f), Color(0.9f, 0.15f, 0.12f), 20);
    Box("Green box", L.greenBox, Vector3(1.5f), Color(0.15f, 0.8f, 0.2f), -30);
    Box("Blue box", L.blueBox, Vector3(1.5f), Color(0.15f, 0.3f, 0.95f), 45);

    // The faces share one atlas, so all of them draw in one batch.
    const Color cyan = Color::Bytes(40, 220, 230);
    const TextureAtlas faces =
        TextureAtlas::Pack({Face(Color::Bytes(250, 215, 40), false), Face(cyan, false), Face(cyan, true)});

    // A face whose object is turned edge-on: only billboarding makes it visible.
    L.billboard = {-1.6f, 2.9f, 0.5f};
    GameObject* face = GameObject::Create("Billboard face");
    face->GetTransform()->SetPositionAndRotation(L.billboard, Quat::Euler(0, 90, 0));
    auto* fs = face->AddComponent<SpriteRenderer>();
    fs->sprite = faces.sprites[0];
    fs->size = {1.4f, 1.4f};
    fs->billboard = BillboardMode::Full;

    L.uprightBillboard = {1.6f, 2.9f, 0.5f};
    GameObject* face2 = GameObject::Create("Upright face");
    face2->GetTransform()->SetPositionAndRotation(L.uprightBillboard, Quat::Euler(0, -90, 0));
    auto* fs2 = face2->AddComponent<SpriteRenderer>();
    fs2->size = {1.4f, 1.4f};
    fs2->billboard = BillboardMode::YAxis;
    auto* anim = face2->AddComponent<FrameAnimation>();
    // At 4 frames per second the closed and open mouths alternate, and one full cycle takes half a
    // second.
    anim->frames = {faces.sprites[1], faces.sprites[2]};
    anim->framesPerSecond = 4;
    anim->SetFrame(0);

    // A health bar over the red box: a dark back and a green fill, both facing the camera.
    for (int i = 0; i < 2; ++i) {
        GameObject* bar = GameObject::Create(i == 0 ? "Health back" : "Health fill");
        bar->GetTransform()->SetPosition(L.redBox + Vector3(-0.6f, 1.2f, 0));
        auto* s = bar->AddComponent<SpriteRenderer>();
        s->sprite.texture = Texture::White();
        s->size = {1.2f, 0.15f};
        // With the pivot at the left end, a partial fill shrinks towards the left: 0.65 of 1.2 is
        // 0.78 units wide. The -0.6 offset below centres the full bar over the box.
        s->pivot = {0, 0.5f};
        s->billboard = BillboardMode::Full;
        s->color = i == 0 ? Color(0.1f, 0.1f, 0.1f) : Color(0.2f, 0.9f, 0.3f);
        s->fillAmount = i == 0 ? 1.0f : 0.65f;
        s->mode = RenderMode::Transparent;  // drawn after the back, in distance order
        // Moves the fill slightly towards the camera, which looks along +z. Blended quads are
        // drawn far to near, so the back comes first and the fill lands on top of it.
        if (i == 1) bar->GetTransform()->SetPosition(L.redBox + Vector3(-0.6f, 1.2f, -0.01f));
    }

    L.particles = {0, 4.6f, 4};
    GameObject* sparks = GameObject::Create("Sparks");
    sparks->GetTransform()->SetPosition(L.particles);
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->shape = ParticleShape::Sphere;
    ps->radius = 0.5f;
    ps->startSpeed = {0.2f, 0.6f};
    ps->startLifetime = {1.5f, 2.5f};
    ps->startSize = {0.5f, 0.9f};
    ps->rateOverTime = 50;
    ps->bursts = {{0.0f, 40}};
    ps->startColor = Color(1.0f, 0.45f, 0.05f, 0.8f);
    // The end colour multiplies the start colour, so alpha falls to 0 by the end of life and
    // particles fade out instead of popping. Size falls to 0.4 of its start: 0.9 becomes 0.36.
    ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps->sizeOverLifetimeEnd = 0.4f;
    ps->mode = RenderMode::Transparent;
    ps->simulationSpace = SimulationSpace::World;

    GameObject* lineObj = GameObject::Create("Line");
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->points = {{-5, 6.3f, 6}, {-2, 6.8f, 6}, {2, 6.8f, 6}, {5, 6.3f, 6}};
    line->width = 0.25f;
    line->color = Color(0.95f, 0.1f, 0.85f);
    L.lineMiddle = {0, 6.8f, 6};

    // An outlined box hidden behind a wall: its outline shows through.
    Box("Wall", {-5.5f, 1.25f, -1}, {2.4f, 2.5f, 0.3f}, Color(0.6f, 0.55f, 0.5f));
    GameObject* hidden = Box("Hidden box", {-5.5f, 0.6f, 0.8f}, Vector3(1.0f), Color(0.9f, 0.9f, 0.9f));
    hidden->AddComponent<Outline>()->color = Color(1.0f, 0.9f, 0.1f);

    L.sky = {0, 20, 60};
    L.tint = Color(1.0f, 0.9f, 0.8f);
    // Sets the filter on this scene's renderer directly, whereas Renderer::SetColorFilter would
    // address whichever scene is current.
    scene.System<Renderer>().colorFilter = L.tint;
    return L;
}

}  // namespace engine
