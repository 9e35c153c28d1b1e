// Low-poly block models: toilet nextbots, the helicopter nextbot, AI humans with
// a ragdoll layout, their four weapons, first-person hands, the inventory weapons
// with magazines and muzzle points, pickups, building pieces, cars, allies, wings
// and a jetpack; the four content bundles; a contact sheet.
//   gen_models <source dir> <asset dir>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <map>

#include "Canvas.h"
#include "MeshBuilder.h"
#include "Output.h"
#include "Raster.h"
#include "WeaponSkins.h"

using namespace content;

namespace {

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream f(path);
    nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    if (j.is_discarded()) std::fprintf(stderr, "gen_models: cannot read %s\n", path.c_str());
    return j;
}

ModelData One(const std::string& name, MeshData m) {
    ModelData d;
    d.parts.push_back({name, -1, Vector3(0), std::move(m)});
    return d;
}

// The pieces below are modelled looking toward -Z; the game's forward is +Z, so
// characters, vehicles and buildings are turned half a circle before they are written.
ModelData Forward(ModelData m) {
    for (auto& part : m.parts) {
        part.pivot = {-part.pivot.x, part.pivot.y, -part.pivot.z};
        for (auto& p : part.mesh.positions) p = {-p.x, p.y, -p.z};
        for (auto& n : part.mesh.normals) n = {-n.x, n.y, -n.z};
    }
    return m;
}

// The player template's scale of the titan's body: 1.95 m of model to about 9 m.
constexpr float kTitanScale = 4.6f;

const Color kWhite = Hex("#F4F4F4"), kGrey = Hex("#8A8F98"), kDark = Hex("#2B2D33"), kBlack = Hex("#15161A");

// ---- Toilets ------------------------------------------------------------------------
ModelData Toilet(bool attack) {
    // A porcelain toilet, front toward -Z: pedestal, round bowl with a black seat,
    // tank with its lid and chrome handle; a grey neck rises out of the murky water
    // into the picture face. In the attack pose the lid is flung back and the head
    // lunges up and forward out of the bowl.
    const Color porcelain = Hex("#EDEDE6"), shadowed = Hex("#C9CBC4"), seat = Hex("#1E1E24"), water = Hex("#4E6B3A");
    const Color chrome = Hex("#B8C2CC"), neck = Hex("#8A9A84");
    ModelBuilder mb;
    MeshBuilder base;
    base.Tapered({0, 0.22f, 0.05f}, {0.42f, 0.44f, 0.5f}, -0.35f, -0.2f, shadowed);  // pedestal, flaring to the floor
    base.Box({0, 0.02f, 0.05f}, {0.56f, 0.04f, 0.66f}, shadowed);                    // foot
    base.Cylinder({0, 0.5f, -0.08f}, 0.38f, 0.26f, 16, porcelain);                   // bowl
    base.Box({0, 0.5f, 0.18f}, {0.62f, 0.26f, 0.3f}, porcelain);                     // bowl's back, under the tank
    base.Cylinder({0, 0.645f, -0.08f}, 0.4f, 0.035f, 16, seat);                      // seat ring
    base.Cylinder({0, 0.64f, -0.08f}, 0.29f, 0.04f, 16, water);                      // water, inside the ring
    base.Box({0, 0.98f, 0.36f}, {0.72f, 0.7f, 0.24f}, porcelain);                    // tank
    base.Box({0, 1.35f, 0.36f}, {0.78f, 0.06f, 0.3f}, shadowed);                     // tank lid
    base.Box({0.27f, 1.2f, 0.23f}, {0.14f, 0.04f, 0.04f}, chrome);                   // flush handle
    base.Box({0.2f, 1.2f, 0.235f}, {0.04f, 0.07f, 0.03f}, chrome);
    base.Cylinder({0, 0.58f, 0.36f}, 0.05f, 0.12f, 8, chrome);                       // pipe
    // The neck, from the water up to the face.
    const Vector3 faceAt = attack ? Vector3(0, 1.45f, -0.42f) : Vector3(0, 1.12f, -0.12f);
    const Vector3 root(0, 0.62f, -0.08f);
    const Vector3 mid = (root + faceAt) * 0.5f + Vector3(0, 0, attack ? 0.12f : 0.04f);
    const float lean = attack ? -38.0f : -10.0f;
    base.Cylinder(mid, 0.12f, (faceAt - root).y + 0.05f, 10, neck, Euler(lean, 0, 0));
    base.Cylinder(root + Vector3(0, 0.02f, 0), 0.17f, 0.06f, 10, Shade(neck, 0.8f));  // where it breaks the water
    const int body = mb.Part("body", -1, Vector3(0), base.Take());
    // The lid stands open against the tank; in the attack it is thrown back past it.
    MeshBuilder lid;
    const float back = attack ? 0.5f : 0.0f;  // radians past upright, toward the back
    lid.Box({0, 0.38f * std::cos(back), 0.38f * std::sin(back) - 0.02f}, {0.78f, 0.76f, 0.04f}, seat,
            Euler(-back * 57.29578f, 0, 0));
    mb.Part("lid", body, {0, 0.67f, 0.22f}, lid.Take());
    MeshBuilder face;
    face.Quad({0, 0, 0}, 0.95f, 0.95f, kWhite);
    mb.Part("face", body, faceAt, face.Take());
    return mb.Take();
}

ModelData Helicopter() {
    ModelBuilder mb;
    const Color body = Hex("#3E7B27");
    MeshBuilder b;
    b.Box({0, 1.0f, 0}, {1.4f, 1.2f, 2.4f}, body);
    b.Box({0, 1.1f, -1.0f}, {1.2f, 0.8f, 0.6f}, Hex("#9AD1F5"));  // canopy
    b.Tapered({0, 1.2f, 2.2f}, {0.3f, 0.3f, 2.2f}, 0.3f, 0, body);
    b.Box({0.6f, 0.15f, 0}, {0.1f, 0.1f, 2.2f}, kDark).Box({-0.6f, 0.15f, 0}, {0.1f, 0.1f, 2.2f}, kDark);
    b.Box({0.5f, 0.35f, 0}, {0.06f, 0.4f, 0.06f}, kDark).Box({-0.5f, 0.35f, 0}, {0.06f, 0.4f, 0.06f}, kDark);
    const int root = mb.Part("body", -1, Vector3(0), b.Take());
    mb.Part("rotor", root, {0, 1.75f, 0}, MeshBuilder().Box({0, 0, 0}, {4.2f, 0.05f, 0.25f}, kBlack).Box({0, 0, 0}, {0.25f, 0.05f, 4.2f}, kBlack).Take());
    mb.Part("tailRotor", root, {0.2f, 1.3f, 3.2f}, MeshBuilder().Box({0, 0, 0}, {0.05f, 1.0f, 0.15f}, kBlack).Take());
    mb.Part("face", root, {0, 1.0f, -1.25f}, MeshBuilder().Quad({0, 0, 0}, 1.1f, 1.1f, kWhite).Take());
    return mb.Take();
}

// ---- Humans (ragdoll layout) ---------------------------------------------------------
ModelData Human(const nlohmann::json& s) {
    const Color skin = Hex(s.value("skin", "#F2C18D").c_str()), shirt = Hex(s.value("shirt", "#E63946").c_str());
    const Color pants = Hex(s.value("pants", "#1D3557").c_str()), hair = Hex(s.value("hair", "#222222").c_str());
    ModelBuilder mb;
    // Pivots are joints: the hips for the torso, the neck, shoulders and hips for limbs.
    const int torso = mb.Part("torso", -1, {0, 0.95f, 0}, MeshBuilder().Box({0, 0.3f, 0}, {0.5f, 0.6f, 0.28f}, shirt).Take());
    mb.Part("head", torso, {0, 0.62f, 0}, MeshBuilder().Box({0, 0.17f, 0}, {0.34f, 0.34f, 0.34f}, skin)
        .Box({0, 0.32f, 0.02f}, {0.36f, 0.08f, 0.36f}, hair).Box({-0.08f, 0.2f, -0.175f}, {0.06f, 0.06f, 0.01f}, kBlack)
        .Box({0.08f, 0.2f, -0.175f}, {0.06f, 0.06f, 0.01f}, kBlack).Take());
    for (int side : {-1, 1}) {
        mb.Part(side < 0 ? "armLeft" : "armRight", torso, {side * 0.33f, 0.55f, 0},
                MeshBuilder().Box({0, -0.25f, 0}, {0.16f, 0.5f, 0.16f}, shirt).Box({0, -0.56f, 0}, {0.14f, 0.12f, 0.14f}, skin).Take());
        mb.Part(side < 0 ? "legLeft" : "legRight", torso, {side * 0.13f, 0, 0},
                MeshBuilder().Box({0, -0.45f, 0}, {0.2f, 0.9f, 0.22f}, pants).Box({0, -0.9f, -0.05f}, {0.22f, 0.1f, 0.32f}, kDark).Take());
    }
    return mb.Take();
}

// ---- The super titan ------------------------------------------------------------------
// Modelled at a human's 1.95 m and scaled up by the player template, with the human's part
// names and joints so anything that poses a human poses it too. What makes it read as a giant
// rather than a tall man: a head small for its shoulders, a barrel chest under armour plates,
// arms hanging to the knees, pillar legs on wide boots, vents glowing on the back and a hot
// visor slit for eyes, all in scorched steel with rust-orange trim.
ModelData Titan() {
    const Color steel = Hex("#474C57"), plate = Hex("#6E7687"), dark = Hex("#24262C"), trim = Hex("#C4561B");
    const Color glow = Hex("#FF5A1F"), hot = Hex("#FFD166"), skin = Hex("#8C6B5A");
    ModelBuilder mb;
    MeshBuilder t;
    t.Tapered({0, 0.18f, 0}, {0.5f, 0.36f, 0.32f}, -0.45f, -0.25f, steel);      // waist, flaring up into the chest
    t.Box({0, 0.52f, 0}, {0.78f, 0.36f, 0.42f}, steel);                         // barrel chest
    t.Box({0, 0.54f, -0.22f}, {0.6f, 0.28f, 0.04f}, plate);                     // breast plate
    t.Box({0, 0.42f, -0.245f}, {0.5f, 0.03f, 0.02f}, trim);                     // its trim
    t.Box({0, 0.2f, -0.17f}, {0.34f, 0.2f, 0.04f}, plate);                      // belly plate
    t.Box({0, 0.02f, 0}, {0.52f, 0.08f, 0.34f}, dark);                          // belt
    t.Box({0, 0.02f, -0.175f}, {0.12f, 0.07f, 0.02f}, trim);                    // buckle
    for (float x : {-0.18f, 0.18f}) {                                            // back vents, glowing
        t.Box({x, 0.55f, 0.215f}, {0.14f, 0.22f, 0.02f}, dark);
        for (int k = 0; k < 3; ++k) t.Box({x, 0.48f + k * 0.07f, 0.228f}, {0.11f, 0.025f, 0.01f}, glow);
    }
    t.Box({0, 0.74f, 0}, {0.26f, 0.1f, 0.26f}, dark);                           // collar
    const int torso = mb.Part("torso", -1, {0, 0.95f, 0}, t.Take());
    MeshBuilder h;
    h.Box({0, 0.1f, 0}, {0.24f, 0.22f, 0.26f}, skin);                           // a small head for the shoulders
    h.Box({0, 0.2f, 0.01f}, {0.27f, 0.08f, 0.29f}, plate);                      // helmet dome
    h.Box({0, 0.12f, -0.13f}, {0.26f, 0.05f, 0.03f}, dark);                     // brow ridge
    h.Box({0, 0.09f, -0.135f}, {0.2f, 0.025f, 0.02f}, glow);                    // visor slit
    h.Box({-0.06f, 0.09f, -0.146f}, {0.035f, 0.018f, 0.01f}, hot);
    h.Box({0.06f, 0.09f, -0.146f}, {0.035f, 0.018f, 0.01f}, hot);
    h.Box({0, 0.0f, -0.12f}, {0.2f, 0.06f, 0.06f}, dark);                       // jaw guard
    mb.Part("head", torso, {0, 0.78f, 0}, h.Take());
    for (int side : {-1, 1}) {
        MeshBuilder a;
        a.Box({side * 0.04f, 0.02f, 0}, {0.3f, 0.16f, 0.32f}, plate);            // pauldron
        a.Box({side * 0.04f, 0.1f, 0}, {0.22f, 0.04f, 0.26f}, trim);
        a.Box({0, -0.22f, 0}, {0.18f, 0.38f, 0.18f}, steel);                     // upper arm
        a.Box({0, -0.52f, 0}, {0.21f, 0.3f, 0.21f}, plate);                      // forearm guard
        a.Box({0, -0.72f, 0}, {0.2f, 0.14f, 0.16f}, dark);                       // fist
        mb.Part(side < 0 ? "armLeft" : "armRight", torso, {side * 0.5f, 0.6f, 0}, a.Take());
        MeshBuilder l;
        l.Box({0, -0.22f, 0}, {0.24f, 0.44f, 0.26f}, steel);                     // thigh
        l.Box({0, -0.47f, -0.03f}, {0.2f, 0.1f, 0.2f}, plate);                   // knee plate
        l.Box({0, -0.68f, 0}, {0.21f, 0.4f, 0.23f}, steel);                      // shin
        l.Box({0, -0.6f, -0.12f}, {0.16f, 0.2f, 0.02f}, trim);
        l.Box({0, -0.9f, -0.05f}, {0.28f, 0.1f, 0.4f}, dark);                    // wide boot
        mb.Part(side < 0 ? "legLeft" : "legRight", torso, {side * 0.15f, 0, 0}, l.Take());
    }
    return mb.Take();
}

// The titan and a human side by side at their sizes in the game, for the contact sheet.
MeshData ScalePair(const ModelData& titan, float titanScale, const ModelData& human) {
    MeshData out;
    auto add = [&](const MeshData& m, float scale, float x) {
        const uint32_t base = uint32_t(out.positions.size());
        for (const Vector3& p : m.positions) out.positions.push_back(p * scale + Vector3(x, 0, 0));
        out.normals.insert(out.normals.end(), m.normals.begin(), m.normals.end());
        out.colors.insert(out.colors.end(), m.colors.begin(), m.colors.end());
        out.uvs.insert(out.uvs.end(), m.uvs.begin(), m.uvs.end());
        for (uint32_t i : m.indices) out.indices.push_back(base + i);
    };
    add(titan.Merged(), titanScale, -1.6f);
    add(human.Merged(), 1.0f, 2.2f);
    return out;
}

// ---- Weapons ---------------------------------------------------------------------------
// Each family has its own outline, readable in a corner of the screen: a pistol is a slide on a
// short grip (or a revolver's drum), an SMG a stubby box with a stick magazine and a wire stock,
// a rifle a long receiver with a ribbed handguard, a curved magazine and a solid stock, a sniper a
// thin long barrel under a big scope with a skeleton stock, a shotgun a fat barrel over a tube
// with a pump (or two barrels side by side), a launcher a shoulder tube with a coloured warhead.
// The skin gives the main and accent colours; each family adds its own colour mark. Pieces are
// slim (4-5 cm wide) so the weapon stays clear of the middle of a 72 degree view held at the hip.
// Modelled along +Z from the back of the receiver (z = 0); the stock reaches behind it.
struct WeaponShape {
    float length;         // receiver back to muzzle
    bool scope;           // carries an optic (the aimed view looks through it)
    Vector3 muzzle;       // where shots leave
    Vector3 magPivot;     // where the magazine part hangs
    float sightBase;      // iron sights: the top line the rear post stands on; scoped: the optic's top
    float rearZ, frontZ;  // where the rear and front sights stand
    float frontBase;      // iron sights: what the front post rises from (barrel, rib or handguard)
};

Color FamilyColor(const std::string& cls) {
    if (cls == "Pistol") return Hex("#FF8C1A");
    if (cls == "SMG") return Hex("#2EC4B6");
    if (cls == "Rifle") return Hex("#E63946");
    if (cls == "Sniper") return Hex("#4361EE");
    if (cls == "Shotgun") return Hex("#F4D35E");
    return Hex("#8AC926");
}

// A round part along +Z: centre, radius, length. Thin parts get fewer sides: they read the same
// at any distance a weapon is seen from, and every face is stored once per skin.
void Tube(MeshBuilder& b, Vector3 c, float r, float len, int sides, Color col) {
    if (r < 0.04f) sides = std::min(sides, r < 0.015f ? 6 : 8);
    b.Cylinder(c, r, len, sides, col, Euler(90, 0, 0));
}

// An optic along +Z: the tube, bells at both ends, two rings down to the rail at `railY`.
void Optic(MeshBuilder& b, float y, float z0, float z1, float r, float railY, Color ring) {
    Tube(b, {0, y, (z0 + z1) * 0.5f}, r, z1 - z0, 10, kBlack);
    Tube(b, {0, y, z0 + 0.02f}, r * 1.12f, 0.04f, 10, kBlack);  // a slim eyepiece, under the aimed dot
    Tube(b, {0, y, z1 - 0.025f}, r * 1.45f, 0.05f, 10, kBlack);
    Tube(b, {0, y, z1 - 0.003f}, r * 1.2f, 0.006f, 10, ring);  // the lens ring in the family colour
    for (float z : {z0 + 0.3f * (z1 - z0), z0 + 0.7f * (z1 - z0)})
        b.Box({0, (y + railY) * 0.5f, z}, {0.018f, y - railY, 0.014f}, kDark);
}

WeaponShape BuildWeaponBody(const std::string& cls, int id, Color C, Color A, MeshBuilder& b, MeshBuilder& mag) {
    const Color F = FamilyColor(cls);
    WeaponShape w{};
    if (cls == "Pistol") {
        const int kind = (id / 6) % 3;  // 0 a long slide with a compensator, 1 a compact, 2 a revolver
        if (kind == 2) {  // a revolver: round barrel, a drum, a curved wooden grip
            const float len = 0.26f;
            b.Box({0, 0.0f, 0.05f}, {0.026f, 0.045f, 0.1f}, C);                          // frame
            Tube(b, {0, 0.012f, 0.1f + (len - 0.1f) * 0.5f}, 0.011f, len - 0.1f, 8, C);  // barrel
            b.Box({0, 0.026f, 0.12f + (len - 0.12f) * 0.5f}, {0.008f, 0.008f, len - 0.12f}, C);  // top strap
            b.Box({0, -0.06f, 0.005f}, {0.028f, 0.09f, 0.04f}, A, Euler(-22, 0, 0));         // grip
            b.Box({0, -0.032f, 0.055f}, {0.008f, 0.022f, 0.03f}, kDark);                     // trigger guard
            b.Box({0.014f, 0.0f, 0.04f}, {0.003f, 0.02f, 0.05f}, F);                         // colour mark
            mag.Cylinder({0, 0, 0}, 0.022f, 0.045f, 6, kDark, Euler(90, 0, 0));               // the drum
            w = {len, false, {0, 0.012f, len + 0.005f}, {0, 0.005f, 0.075f}, 0.03f, 0.02f, len - 0.01f, 0.03f};
        } else {  // a slide on a frame over a short grip
            const float len = kind == 1 ? 0.18f : 0.215f;
            b.Box({0, 0.036f, len * 0.5f}, {0.028f, 0.032f, len}, C);                    // slide
            for (int k = 0; k < 4; ++k)                                                 // serrations
                b.Box({0, 0.036f, 0.012f + k * 0.01f}, {0.0295f, 0.024f, 0.004f}, kDark);
            b.Box({0.0145f, 0.04f, len * 0.6f}, {0.002f, 0.006f, len * 0.5f}, F);        // colour mark
            b.Box({0, 0.008f, len * 0.46f}, {0.026f, 0.026f, len * 0.88f}, kDark);       // frame
            b.Box({0, -0.02f, 0.085f}, {0.01f, 0.006f, 0.05f}, kDark);                   // trigger guard
            b.Box({0, -0.012f, 0.108f}, {0.01f, 0.022f, 0.006f}, kDark);
            b.Box({0, -0.05f, 0.022f}, {0.03f, 0.095f, 0.044f}, A, Euler(-16, 0, 0));   // grip
            if (kind == 0) b.Box({0, 0.03f, len + 0.015f}, {0.03f, 0.026f, 0.03f}, kBlack);  // compensator
            const float tip = len + (kind == 0 ? 0.03f : 0.0f);
            Tube(b, {0, 0.034f, tip}, 0.007f, 0.006f, 8, kBlack);
            mag.Box({0, -0.045f, 0}, {0.024f, 0.09f, 0.034f}, kBlack, Euler(-16, 0, 0));
            mag.Box({0, -0.092f, 0.012f}, {0.03f, 0.01f, 0.044f}, F, Euler(-16, 0, 0));  // base plate
            w = {tip, false, {0, 0.034f, tip + 0.005f}, {0, -0.005f, 0.01f}, 0.052f, 0.015f, len - 0.01f, 0.052f};
        }
    } else if (cls == "SMG") {
        const bool optic = id % 2 == 0;
        const float rec = 0.27f + 0.02f * float(id % 3), bar = 0.09f;
        b.Box({0, 0.02f, rec * 0.5f}, {0.042f, 0.06f, rec}, C);                          // receiver
        b.Box({0.0215f, 0.03f, rec * 0.5f}, {0.002f, 0.01f, rec * 0.7f}, F);             // colour stripe
        b.Box({0, 0.053f, rec * 0.5f}, {0.022f, 0.008f, rec * 0.8f}, kDark);             // top rail
        Tube(b, {0, 0.025f, rec + bar * 0.5f}, 0.017f, bar, 8, kDark);                   // barrel shroud
        for (int k = 0; k < 3; ++k) Tube(b, {0, 0.025f, rec + 0.015f + k * 0.028f}, 0.019f, 0.006f, 8, kBlack);
        Tube(b, {0, 0.025f, rec + bar + 0.015f}, 0.009f, 0.03f, 8, kBlack);              // muzzle
        b.Box({0, -0.045f, 0.07f}, {0.03f, 0.085f, 0.04f}, A, Euler(-12, 0, 0));        // grip
        b.Box({0, -0.03f, 0.12f}, {0.01f, 0.006f, 0.05f}, kDark);                        // trigger guard
        // The wire stock drops below the sight line, so its butt stays out of the aimed view.
        for (float y : {0.015f, -0.025f}) b.Box({0, y - 0.01f, -0.11f}, {0.006f, 0.006f, 0.22f}, kDark);
        b.Box({0, -0.015f, -0.225f}, {0.03f, 0.055f, 0.012f}, A);                        // butt plate
        if (optic) Optic(b, 0.085f, rec * 0.3f, rec * 0.3f + 0.1f, 0.014f, 0.057f, F);
        mag.Box({0, -0.08f, 0}, {0.026f, 0.16f, 0.034f}, kBlack);                        // long stick
        const float end = rec + bar + 0.03f;
        w = optic ? WeaponShape{end, true, {0, 0.025f, end + 0.005f}, {0, -0.01f, rec * 0.62f}, 0.099f, rec * 0.3f + 0.015f,
                                rec * 0.3f + 0.085f, 0}
                  : WeaponShape{end, false, {0, 0.025f, end + 0.005f}, {0, -0.01f, rec * 0.62f}, 0.057f, 0.03f,
                                rec + bar - 0.01f, 0.042f};
    } else if (cls == "Rifle") {
        const bool optic = id % 3 == 0;
        const float rec = 0.3f, guard = 0.24f, bar = 0.12f + 0.03f * float(id % 2);
        b.Box({0, 0.02f, rec * 0.5f}, {0.045f, 0.065f, rec}, C);                         // receiver
        b.Box({0, 0.058f, rec * 0.55f}, {0.024f, 0.01f, rec * 0.9f}, kDark);             // rail
        b.Box({0, 0.02f, rec + guard * 0.5f}, {0.05f, 0.06f, guard}, A);                 // handguard
        for (int k = 0; k < 4; ++k) b.Box({0, 0.02f, rec + 0.03f + k * 0.05f}, {0.052f, 0.03f, 0.012f}, kDark);
        b.Box({0, 0.02f, rec + guard - 0.01f}, {0.052f, 0.062f, 0.01f}, F);              // colour band
        Tube(b, {0, 0.028f, rec + guard + bar * 0.5f}, 0.011f, bar, 8, kDark);           // barrel
        b.Box({0, 0.028f, rec + guard + bar + 0.015f}, {0.026f, 0.026f, 0.035f}, kBlack);  // muzzle brake
        b.Box({0, -0.05f, 0.1f}, {0.032f, 0.09f, 0.042f}, A, Euler(-14, 0, 0));         // grip
        b.Box({0, -0.025f, 0.15f}, {0.01f, 0.006f, 0.06f}, kDark);                       // trigger guard
        b.Tapered({0, -0.015f, -0.12f}, {0.04f, 0.08f, 0.24f}, 0, 0, A);                 // stock
        b.Box({0, 0.03f, -0.1f}, {0.036f, 0.02f, 0.14f}, A);                             // cheek rest
        b.Box({0, -0.02f, -0.245f}, {0.042f, 0.095f, 0.012f}, F);                        // butt pad
        if (optic) Optic(b, 0.09f, rec * 0.25f, rec * 0.25f + 0.16f, 0.016f, 0.063f, F);
        else b.Box({0, 0.08f, rec * 0.35f}, {0.012f, 0.035f, 0.1f}, kDark);              // carry handle
        // The curved magazine: two pieces angled forward.
        mag.Box({0, -0.045f, 0}, {0.028f, 0.09f, 0.05f}, kBlack, Euler(8, 0, 0));
        mag.Box({0, -0.12f, 0.018f}, {0.028f, 0.07f, 0.048f}, kBlack, Euler(24, 0, 0));
        const float end = rec + guard + bar + 0.033f;
        // Without an optic the rear sight stands on the carry handle, the front one on the handguard.
        w = optic ? WeaponShape{end, true, {0, 0.028f, end + 0.005f}, {0, -0.012f, rec * 0.72f}, 0.106f, rec * 0.25f + 0.02f,
                                rec * 0.25f + 0.14f, 0}
                  : WeaponShape{end, false, {0, 0.028f, end + 0.005f}, {0, -0.012f, rec * 0.72f}, 0.0975f, rec * 0.35f - 0.03f,
                                rec + guard - 0.02f, 0.05f};
    } else if (cls == "Sniper") {
        const float rec = 0.34f, bar = 0.48f + 0.04f * float(id % 2);
        b.Box({0, 0.015f, rec * 0.5f}, {0.044f, 0.06f, rec}, C);                         // receiver
        b.Box({0, 0.0f, rec + 0.14f}, {0.048f, 0.05f, 0.28f}, A);                        // forend
        Tube(b, {0, 0.025f, rec + bar * 0.5f}, 0.0115f, bar, 8, kDark);                  // long thin barrel
        b.Box({0, 0.025f, rec + bar + 0.02f}, {0.034f, 0.022f, 0.045f}, kBlack);         // muzzle brake
        Tube(b, {0.03f, 0.03f, 0.2f}, 0.005f, 0.02f, 6, kDark);                          // bolt handle
        b.Box({0.042f, 0.03f, 0.19f}, {0.012f, 0.012f, 0.012f}, kBlack);
        b.Box({0, -0.045f, 0.1f}, {0.03f, 0.08f, 0.04f}, A, Euler(-10, 0, 0));          // grip
        // Skeleton stock: a top bar, a bottom bar and the butt, open between.
        b.Box({0, 0.03f, -0.13f}, {0.036f, 0.022f, 0.26f}, A);
        b.Box({0, -0.045f, -0.12f}, {0.03f, 0.018f, 0.22f}, A);
        b.Box({0, -0.01f, -0.255f}, {0.04f, 0.11f, 0.02f}, F);
        for (float x : {-0.012f, 0.012f}) b.Box({x, -0.02f, rec + 0.19f}, {0.006f, 0.006f, 0.2f}, kDark);  // folded bipod
        Optic(b, 0.09f, 0.06f, 0.38f, 0.02f, 0.045f, F);
        mag.Box({0, -0.03f, 0}, {0.03f, 0.06f, 0.08f}, kBlack);
        const float end = rec + bar + 0.043f;
        w = {end, true, {0, 0.025f, end + 0.005f}, {0, -0.015f, rec * 0.6f}, 0.11f, 0.1f, 0.34f, 0};
    } else if (cls == "Shotgun") {
        const float rec = 0.2f, bar = 0.46f;
        b.Box({0, 0.02f, rec * 0.5f}, {0.046f, 0.07f, rec}, C);                          // receiver
        b.Box({0, -0.045f, 0.07f}, {0.034f, 0.09f, 0.045f}, A, Euler(-28, 0, 0));       // wrist
        // The wooden stock drops steeply from the wrist, so it stays under the aimed view.
        b.Tapered({0, -0.07f, -0.15f}, {0.042f, 0.09f, 0.3f}, 0, 0, A, Euler(-14, 0, 0));
        b.Box({0, -0.105f, -0.3f}, {0.044f, 0.1f, 0.016f}, kBlack);                      // recoil pad
        b.Box({0, -0.025f, 0.11f}, {0.01f, 0.006f, 0.06f}, kDark);                       // trigger guard
        if (id % 2 == 1) {  // side by side: two barrels on a wooden forend
            for (float x : {-0.013f, 0.013f}) Tube(b, {x, 0.03f, rec + bar * 0.5f}, 0.0135f, bar, 8, kDark);
            b.Box({0, 0.005f, rec + 0.1f}, {0.044f, 0.03f, 0.18f}, A);
            b.Box({0, 0.047f, rec + bar * 0.5f}, {0.008f, 0.006f, bar}, F);              // rib
            mag.Cylinder({0, 0, 0}, 0.012f, 0.05f, 8, Hex("#B22222"), Euler(90, 0, 0));
            mag.Cylinder({0, 0, -0.027f}, 0.013f, 0.006f, 8, F, Euler(90, 0, 0));        // brass
        } else {            // pump: a fat barrel over the tube and a ribbed slide
            Tube(b, {0, 0.035f, rec + bar * 0.5f}, 0.016f, bar, 8, kDark);
            Tube(b, {0, 0.0f, rec + bar * 0.42f}, 0.013f, bar * 0.84f, 8, kDark);       // tube magazine
            b.Box({0, 0.0f, rec + 0.16f}, {0.05f, 0.04f, 0.14f}, A);                    // pump
            for (int k = 0; k < 4; ++k) b.Box({0, 0.0f, rec + 0.1f + k * 0.04f}, {0.052f, 0.042f, 0.008f}, kDark);
            mag.Cylinder({0, 0, 0}, 0.011f, 0.05f, 8, Hex("#B22222"), Euler(90, 0, 0));
            mag.Cylinder({0, 0, -0.027f}, 0.012f, 0.006f, 8, F, Euler(90, 0, 0));
        }
        const float end = rec + bar;
        w = {end, false, {0, id % 2 == 1 ? 0.03f : 0.035f, end + 0.01f}, {0, -0.02f, rec * 0.6f}, 0.055f, 0.03f,
             end - 0.01f, 0.05f};
    } else {  // launcher: a shoulder tube
        const float len = 0.95f, r = 0.055f;
        Tube(b, {0, 0.02f, len * 0.45f}, r, len, 12, C);
        Tube(b, {0, 0.02f, -0.02f}, r * 1.3f, 0.06f, 12, kDark);                         // flared back
        for (float z : {0.15f, 0.62f}) Tube(b, {0, 0.02f, z}, r * 1.06f, 0.04f, 12, F);  // colour bands
        b.Box({0, -0.07f, 0.22f}, {0.032f, 0.08f, 0.04f}, A, Euler(-10, 0, 0));         // rear grip
        b.Box({0, -0.065f, 0.45f}, {0.03f, 0.07f, 0.035f}, A);                           // front grip
        b.Box({-0.07f, 0.05f, 0.3f}, {0.03f, 0.05f, 0.09f}, kDark);                      // sight box at the side
        b.Box({-0.07f, 0.05f, 0.346f}, {0.022f, 0.03f, 0.004f}, F);
        if (id == 22) {  // the guided one: an antenna and a guidance pack
            b.Box({0.06f, 0.06f, 0.2f}, {0.04f, 0.06f, 0.12f}, kDark);
            b.Box({0.07f, 0.13f, 0.17f}, {0.004f, 0.12f, 0.004f}, kBlack);
        }
        mag.Tapered({0, 0, 0.1f}, {0.1f, 0.1f, 0.22f}, 0.55f, 0.55f, Hex("#C0392B"), Euler(90, 0, 0));  // warhead
        // The red dot stands on two raised mounts, well over the tube, so the aimed view looks
        // over the tube rather than into its back end.
        const float mount = 0.02f + r + 0.05f, rearZ = 0.36f, frontZ = len * 0.75f;
        for (float z : {rearZ, frontZ}) b.Box({0, (0.02f + r + mount) * 0.5f, z}, {0.03f, mount - 0.02f - r + 0.004f, 0.03f}, kDark);
        w = {len, true, {0, 0.02f, len * 0.95f}, {0, 0.02f, len * 0.95f}, mount, rearZ, frontZ, 0};
    }
    return w;
}

ModelData Weapon(const std::string& cls, int id, Color mainColor, Color accent, nlohmann::json& sidecar) {
    ModelBuilder mb;
    MeshBuilder body, mag;
    const WeaponShape s = BuildWeaponBody(cls, id, mainColor, accent, body, mag);
    // The sights. Iron sights: a notched rear post on the receiver's top line and a front post
    // near the muzzle, their tops on one line parallel to the bore. Scoped weapons carry a red dot
    // on top of the optic: an open frame at the back, the dot at the front.
    const float sightY = s.sightBase + (s.scope ? 0.022f : 0.016f);
    const Color sightColor = kBlack, dot = Hex("#FF2A2A");
    if (s.scope) {
        const float base = s.sightBase;
        for (float z : {s.rearZ, s.frontZ}) {
            body.Box({-0.016f, (base + sightY + 0.012f) * 0.5f, z}, {0.004f, sightY + 0.012f - base, 0.006f}, sightColor);
            body.Box({0.016f, (base + sightY + 0.012f) * 0.5f, z}, {0.004f, sightY + 0.012f - base, 0.006f}, sightColor);
            body.Box({0, sightY + 0.014f, z}, {0.036f, 0.004f, 0.006f}, sightColor);
        }
        body.Box({0, (base + sightY - 0.003f) * 0.5f, s.frontZ}, {0.002f, sightY - 0.003f - base, 0.002f}, sightColor);
        body.Box({0, sightY, s.frontZ}, {0.005f, 0.005f, 0.003f}, dot);
    } else {
        const float top = s.sightBase, post = sightY - top;
        body.Box({-0.009f, top + (post + 0.006f) * 0.5f, s.rearZ}, {0.008f, post + 0.006f, 0.012f}, sightColor);
        body.Box({0.009f, top + (post + 0.006f) * 0.5f, s.rearZ}, {0.008f, post + 0.006f, 0.012f}, sightColor);
        const float from = std::min(s.frontBase, top);
        body.Box({0, (from + sightY) * 0.5f, s.frontZ}, {0.005f, sightY - from, 0.008f}, sightColor);
        body.Box({0, sightY - 0.002f, s.frontZ}, {0.004f, 0.004f, 0.009f}, dot);  // a bright bead on the post
    }
    const int root = mb.Part("body", -1, Vector3(0), body.Take());
    mb.Part("magazine", root, s.magPivot, mag.Take());
    sidecar = {{"class", cls}, {"muzzle", {s.muzzle.x, s.muzzle.y, s.muzzle.z}}, {"magazinePart", "magazine"},
               {"magazinePivot", {s.magPivot.x, s.magPivot.y, s.magPivot.z}}, {"length", s.length}, {"scope", s.scope},
               {"sightRear", {0.0f, sightY, s.rearZ}}, {"sightFront", {0.0f, sightY, s.frontZ}}};
    return mb.Take();
}

// The first-person weapon wears its skin through materials, not through copies of its mesh:
// every part is split into three submeshes (the paint, the accent and the fixed details), the
// two painted ones in white with box-projected uvs for the skin's pattern tile. The model is
// built with two marker colours that tell the painted faces apart.
const Color kPaintMarker = Hex("#FF00FE"), kAccentMarker = Hex("#00FEFF");

ModelData Paintable(ModelData m) {
    auto same = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    for (auto& part : m.parts) {
        MeshData& mesh = part.mesh;
        std::vector<uint32_t> buckets[3];
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const Color c = mesh.colors[mesh.indices[t]];
            const int slot = same(c, kPaintMarker) ? 0 : same(c, kAccentMarker) ? 1 : 2;
            for (int k = 0; k < 3; ++k) buckets[slot].push_back(mesh.indices[t + size_t(k)]);
        }
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            if (same(mesh.colors[v], kPaintMarker) || same(mesh.colors[v], kAccentMarker)) mesh.colors[v] = Color(1, 1, 1, 1);
            const Vector3 n(std::fabs(mesh.normals[v].x), std::fabs(mesh.normals[v].y), std::fabs(mesh.normals[v].z));
            const Vector3 p = mesh.positions[v] + part.pivot;
            const engine::Vector2 uv = n.x >= n.y && n.x >= n.z ? engine::Vector2(p.z, p.y)
                                       : n.y >= n.z             ? engine::Vector2(p.x, p.z)
                                                                : engine::Vector2(p.x, p.y);
            mesh.uvs[v] = uv * 6.0f;
        }
        mesh.indices.clear();
        mesh.submeshes.clear();
        for (const auto& b : buckets) {
            mesh.submeshes.push_back({uint32_t(mesh.indices.size()), uint32_t(b.size())});
            mesh.indices.insert(mesh.indices.end(), b.begin(), b.end());
        }
    }
    return m;
}

ModelData Hands() {
    ModelBuilder mb;
    const Color sleeve = Hex("#33415C"), skin = Hex("#E0AC69");
    for (int side : {-1, 1})
        mb.Part(side < 0 ? "handLeft" : "handRight", -1, {side * 0.18f, -0.2f, 0.25f},
                MeshBuilder().Box({0, 0, -0.2f}, {0.1f, 0.1f, 0.4f}, sleeve).Box({0, 0, 0.05f}, {0.09f, 0.08f, 0.12f}, skin)
                    .Box({side * -0.04f, 0.03f, 0.08f}, {0.03f, 0.03f, 0.08f}, skin).Take());
    return mb.Take();
}

// ---- Gear ------------------------------------------------------------------------------
ModelData Wings() {
    ModelBuilder mb;
    const int root = mb.Part("harness", -1, Vector3(0), MeshBuilder().Box({0, 0, 0}, {0.3f, 0.3f, 0.08f}, Hex("#8B5E3C")).Take());
    for (int side : {-1, 1}) {
        MeshBuilder w;
        for (int f = 0; f < 4; ++f)
            w.Box({side * (0.2f + f * 0.14f), 0.05f - f * 0.07f, 0}, {0.16f, 0.5f - f * 0.08f, 0.03f}, f % 2 ? Hex("#FFFFFF") : Hex("#E8F1FF"), Euler(0, 0, side * -20.0f));
        mb.Part(side < 0 ? "wingLeft" : "wingRight", root, {side * 0.12f, 0.1f, 0.04f}, w.Take());
    }
    return mb.Take();
}

ModelData Jetpack() {
    MeshBuilder m;
    m.Box({0, 0, 0}, {0.4f, 0.45f, 0.15f}, Hex("#B0B7C3"));
    for (int side : {-1, 1}) {
        m.Cylinder({side * 0.13f, 0, 0.12f}, 0.08f, 0.55f, 8, Hex("#D64545"));
        m.Tapered({side * 0.13f, -0.33f, 0.12f}, {0.12f, 0.12f, 0.12f}, -0.4f, -0.4f, kDark);
    }
    ModelBuilder mb;
    const int root = mb.Part("body", -1, Vector3(0), m.Take());
    mb.Part("flame", root, {0, -0.45f, 0.12f}, MeshBuilder().Tapered({0, 0, 0}, {0.1f, 0.2f, 0.1f}, 0.8f, 0.8f, Hex("#FFB000"), Euler(180, 0, 0)).Take());
    return mb.Take();
}

// ---- Pickups: a weapon or symbol on a glowing pedestal -----------------------------------
ModelData Pickup(const MeshData& content, Color glow) {
    ModelBuilder mb;
    const int base = mb.Part("base", -1, Vector3(0), MeshBuilder().Cylinder({0, 0.05f, 0}, 0.45f, 0.1f, 10, glow).Take());
    mb.Part("item", base, {0, 0.6f, 0}, content);
    return mb.Take();
}

// ---- Building pieces -----------------------------------------------------------------------
MeshData Construct(const std::string& type) {
    MeshBuilder m;
    const Color wood = Hex("#A0703C"), concrete = Hex("#A8A8A0"), metal = Hex("#6D7B8D"), army = Hex("#59663E");
    if (type == "Bridge") { m.Box({0, 1.0f, 0}, {3, 0.2f, 8}, wood); for (int s : {-1, 1}) m.Box({s * 1.45f, 1.5f, 0}, {0.1f, 0.8f, 8}, wood).Box({s * 1.2f, 0.5f, 3.5f}, {0.3f, 1, 0.3f}, wood).Box({s * 1.2f, 0.5f, -3.5f}, {0.3f, 1, 0.3f}, wood); }
    else if (type == "Container") { m.Box({0, 1.3f, 0}, {2.4f, 2.6f, 6}, Hex("#C0392B")); for (int i = -5; i <= 5; ++i) m.Box({1.22f, 1.3f, i * 0.5f}, {0.05f, 2.4f, 0.12f}, Hex("#962D22")); }
    else if (type == "Crate") { m.Box({0, 0.5f, 0}, {1, 1, 1}, wood).Box({0, 0.5f, -0.51f}, {0.15f, 1.2f, 0.02f}, Hex("#7A5230"), Euler(0, 0, 45)); }
    else if (type == "DefaultFence") { for (int i = -2; i <= 2; ++i) m.Box({i * 0.8f, 0.6f, 0}, {0.12f, 1.2f, 0.12f}, wood); m.Box({0, 0.9f, 0}, {3.4f, 0.12f, 0.06f}, wood).Box({0, 0.4f, 0}, {3.4f, 0.12f, 0.06f}, wood); }
    else if (type == "Pillar") { m.Box({0, 0.15f, 0}, {1.1f, 0.3f, 1.1f}, concrete).Cylinder({0, 2, 0}, 0.4f, 3.6f, 10, concrete).Box({0, 3.85f, 0}, {1.1f, 0.3f, 1.1f}, concrete); }
    else if (type == "Ramp") { m.Ramp({0, 0.75f, 0}, {2.5f, 1.5f, 4}, concrete); }
    else if (type == "Roadblock") { m.Tapered({0, 0.45f, 0}, {3, 0.9f, 0.8f}, 0, 0.6f, concrete); for (int i = -1; i <= 1; ++i) m.Box({i * 1.0f, 0.6f, -0.28f}, {0.4f, 0.2f, 0.05f}, Hex("#F1C40F"), Euler(-20, 0, 0)); }
    else if (type == "Tent") { m.Tapered({0, 0.9f, 0}, {3, 1.8f, 3}, 0.98f, 0, army).Box({0, 0.6f, -1.45f}, {0.8f, 1.2f, 0.05f}, kDark); }
    else if (type == "Tower") { for (int sx : {-1, 1}) for (int sz : {-1, 1}) m.Box({sx * 1.2f, 3, sz * 1.2f}, {0.25f, 6, 0.25f}, metal); m.Box({0, 6, 0}, {3, 0.2f, 3}, metal).Box({0, 6.6f, 1.45f}, {3, 1, 0.1f}, metal).Tapered({0, 7.6f, 0}, {3.2f, 0.8f, 3.2f}, 0.9f, 0.9f, Hex("#8E3B2E")); }
    else if (type == "Wall") { m.Box({0, 1.5f, 0}, {4, 3, 0.4f}, Hex("#B5563C")); for (int r = 0; r < 6; ++r) m.Box({0, 0.25f + r * 0.5f, -0.21f}, {4, 0.04f, 0.02f}, Hex("#D9D0C1")); }
    else if (type == "Hangar") { for (int i = 0; i < 7; ++i) { const float a = (i / 6.0f) * engine::Mathf::PI; m.Box({std::cos(a) * 4.5f, std::sin(a) * 4.5f, 0}, {1.8f, 0.2f, 10}, metal, Euler(0, 0, a * engine::Mathf::Rad2Deg + 90)); } m.Box({0, 0.05f, 0}, {9, 0.1f, 10}, concrete); }
    else if (type == "MilitaryFence") { for (int i = -2; i <= 2; ++i) m.Box({i * 0.9f, 1, 0}, {0.1f, 2, 0.1f}, metal); m.Box({0, 1, 0}, {3.6f, 1.8f, 0.03f}, Hex("#7F8C8D")).Cylinder({0, 2.1f, 0}, 0.08f, 3.6f, 6, Hex("#BDC3C7"), Euler(0, 0, 90)); }
    else if (type == "House") { m.Box({0, 1.5f, 0}, {5, 3, 4}, Hex("#E9D8A6")).Tapered({0, 3.75f, 0}, {5.4f, 1.5f, 4.4f}, 0, 0.95f, Hex("#AE2012")).Box({0, 1, -2.01f}, {1, 2, 0.05f}, wood).Box({-1.6f, 1.8f, -2.01f}, {0.9f, 0.9f, 0.05f}, Hex("#9AD1F5")).Box({1.6f, 1.8f, -2.01f}, {0.9f, 0.9f, 0.05f}, Hex("#9AD1F5")); }
    else if (type == "Toilet") { m.Box({0, 1.25f, 0}, {1.4f, 2.5f, 1.4f}, Hex("#2E86AB")).Box({0, 2.55f, 0}, {1.5f, 0.1f, 1.5f}, Hex("#1B4965")).Box({0, 1.1f, -0.71f}, {1, 2, 0.03f}, Hex("#1B4965")).Box({0, 2.2f, -0.73f}, {0.3f, 0.3f, 0.02f}, kWhite); }
    else if (type == "WoodTower") { for (int sx : {-1, 1}) for (int sz : {-1, 1}) m.Box({sx * 1.0f, 2.5f, sz * 1.0f}, {0.3f, 5, 0.3f}, wood); m.Box({0, 5, 0}, {2.6f, 0.2f, 2.6f}, wood).Box({0, 5.5f, 1.25f}, {2.6f, 0.8f, 0.1f}, wood).Box({0, 5.5f, -1.25f}, {2.6f, 0.8f, 0.1f}, wood).Ramp({0, 2.5f, -2.5f}, {0.8f, 5, 3}, Hex("#7A5230"), Euler(0, 180, 0)); }
    return m.Take();
}

ModelData Car(int i) {
    const Color paint = i == 0 ? Hex("#F77F00") : i == 1 ? Hex("#3A86FF") : Hex("#8AC926");
    ModelBuilder mb;
    MeshBuilder b;
    b.Box({0, 0.7f, 0}, {1.8f, 0.6f, i == 1 ? 4.6f : 4}, paint);
    if (i == 1) b.Box({0, 1.5f, 0.3f}, {1.75f, 1.0f, 3.6f}, paint).Box({0, 1.5f, -1.55f}, {1.6f, 0.7f, 0.05f}, Hex("#9AD1F5"));
    else if (i == 2) b.Box({0, 1.3f, -0.6f}, {1.7f, 0.7f, 1.6f}, paint).Box({0, 1.3f, -1.41f}, {1.5f, 0.55f, 0.05f}, Hex("#9AD1F5"));
    else b.Tapered({0, 1.25f, 0.2f}, {1.6f, 0.5f, 2.0f}, 0.1f, 0.3f, Hex("#9AD1F5")).Box({0, 1.55f, 0.2f}, {1.2f, 0.08f, 1.3f}, kDark);
    b.Box({0.6f, 0.75f, -2.01f}, {0.3f, 0.15f, 0.03f}, Hex("#FFF3B0")).Box({-0.6f, 0.75f, -2.01f}, {0.3f, 0.15f, 0.03f}, Hex("#FFF3B0"));
    const int body = mb.Part("body", -1, Vector3(0), b.Take());
    const char* names[4] = {"wheelFrontLeft", "wheelFrontRight", "wheelRearLeft", "wheelRearRight"};
    for (int w = 0; w < 4; ++w)
        mb.Part(names[w], body, {(w % 2 ? 1 : -1) * 0.95f, 0.4f, (w < 2 ? -1 : 1) * 1.3f},
                MeshBuilder().Cylinder({0, 0, 0}, 0.4f, 0.3f, 10, kBlack, Euler(0, 0, 90)).Take());
    return mb.Take();
}

ModelData Ally(int i) {
    const Color cols[4] = {Hex("#FFB703"), Hex("#6A994E"), Hex("#8ECAE6"), Hex("#386641")};
    ModelBuilder mb;
    MeshBuilder b;
    if (i == 0) b.Box({0, 0.7f, 0}, {0.9f, 0.9f, 0.9f}, cols[i]).Box({-0.2f, 0.85f, -0.46f}, {0.15f, 0.15f, 0.02f}, kBlack).Box({0.2f, 0.85f, -0.46f}, {0.15f, 0.15f, 0.02f}, kBlack).Box({0, 0.12f, 0}, {0.6f, 0.24f, 0.5f}, kDark);
    else if (i == 1) b.Box({0, 1.0f, 0}, {0.7f, 0.9f, 0.4f}, cols[i]).Box({0, 1.7f, 0}, {0.45f, 0.45f, 0.45f}, Hex("#E0AC69")).Box({0, 1.95f, 0}, {0.5f, 0.15f, 0.5f}, Hex("#3A5A40")).Box({-0.18f, 0.3f, 0}, {0.22f, 0.6f, 0.25f}, kDark).Box({0.18f, 0.3f, 0}, {0.22f, 0.6f, 0.25f}, kDark);
    else if (i == 2) b.Cylinder({0, 0.9f, 0}, 0.4f, 1.2f, 8, cols[i]).Box({0, 1.7f, 0}, {0.6f, 0.4f, 0.5f}, kGrey).Box({0, 1.72f, -0.26f}, {0.4f, 0.12f, 0.02f}, Hex("#FF006E")).Box({0, 0.15f, 0}, {0.9f, 0.3f, 0.6f}, kDark);
    else b.Box({0, 0.5f, 0}, {1.8f, 0.6f, 2.4f}, cols[i]).Box({0, 1.0f, 0.1f}, {1.1f, 0.5f, 1.2f}, cols[i]).Box({0, 0.2f, 0}, {2.0f, 0.4f, 2.2f}, kDark);
    const int body = mb.Part("body", -1, Vector3(0), b.Take());
    MeshBuilder gun;
    gun.Box({0, 0, -0.35f}, {0.12f, 0.12f, 0.7f}, kDark);
    mb.Part("gun", body, i == 3 ? Vector3(0, 1.1f, -0.3f) : Vector3(0.5f, 1.0f, 0), gun.Take());
    return mb.Take();
}

struct SheetItem { std::string label; MeshData mesh; };

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) { std::fprintf(stderr, "usage: gen_models <source dir> <asset dir>\n"); return 2; }
    const std::string src = argv[1];
    Output out(argv[2], "models");
    const nlohmann::json weapons = ReadJson(src + "/assets/content/weapons.json");
    const nlohmann::json skins = ReadJson(src + "/assets/content/skins.json");
    const nlohmann::json bundles = ReadJson(src + "/assets/content/bundles.json");
    if (weapons.is_discarded() || skins.is_discarded() || bundles.is_discarded()) return 1;
    std::vector<SheetItem> sheet;
    auto put = [&](const std::string& name, const ModelData& m, bool show = true) {
        out.Model(name, m);
        if (show) sheet.push_back({name.substr(name.rfind('/') + 1), m.Merged()});
    };

    put("Models/Toilets/Toilet", Forward(Toilet(false)));
    put("Models/Toilets/Toilet_Attack", Forward(Toilet(true)));
    put("Models/Nextbots/Helicopter", Forward(Helicopter()));
    for (const auto& h : skins["Human"]) put(h.value("model", "Models/Humans/Human_0"), Forward(Human(h)), h.value("id", 0) < 3);
    {
        const ModelData titan = Forward(Titan());
        put("Models/Titan/Titan", titan);
        if (!skins["Human"].empty())
            sheet.push_back({"Titan_vs_Human", ScalePair(titan, kTitanScale, Forward(Human(skins["Human"][0])))});
    }
    put("Models/Hands/Hands", Hands());
    put("Models/Gear/Wings", Wings());
    put("Models/Gear/Jetpack", Jetpack());

    // Inventory weapons and their sidecars. The first-person model is paintable (its skins are
    // materials); pickups, the AI humans' guns and the sheet wear the weapon's own skin in colour.
    std::map<std::string, MeshData> weaponMesh;
    std::map<std::string, int> lootTypeOf;
    for (const auto& w : weapons["weapons"]) lootTypeOf[w.value("name", "")] = w.value("lootType", 1);
    for (const auto& w : weapons["weapons"]) {
        const std::string name = w.value("name", ""), cls = w.value("class", "Rifle");
        const std::string shapeOf = w.value("modelOf", name);
        // A weapon made on another's model keeps that one's outline in its own colours.
        const int id = lootTypeOf.contains(shapeOf) ? lootTypeOf[shapeOf] : w.value("lootType", 1);
        nlohmann::json sidecar, unused;
        const WeaponSkinDesign own = WeaponSkin(name, DefaultWeaponSkin(name, name != shapeOf));
        const ModelData m = Weapon(cls, id, own.main, own.accent, sidecar);
        out.Model(w.value("model", "Models/Weapons/" + name), Paintable(Weapon(cls, id, kPaintMarker, kAccentMarker, unused)));
        sheet.push_back({name, m.Merged()});
        weaponMesh[name] = m.Merged();
        nlohmann::json skinList = nlohmann::json::array();
        for (int k = 0; k < kWeaponSkins; ++k) {
            const WeaponSkinDesign d = WeaponSkin(name, k);
            skinList.push_back({{"pattern", d.pattern}, {"main", {d.main.r, d.main.g, d.main.b}},
                                {"accent", {d.accent.r, d.accent.g, d.accent.b}},
                                {"materials", {WeaponSkinMaterial(name, k, "Paint"), WeaponSkinMaterial(name, k, "Accent"),
                                               kWeaponDetailMaterial}}});
        }
        sidecar["skins"] = skinList;
        sidecar["defaultSkin"] = DefaultWeaponSkin(name, name != shapeOf);
        sidecar["model"] = "Models/Weapons/" + name;
        out.Json(w.value("sidecar", "Data/Weapons/" + name), sidecar);
        put(w.value("pickupModel", "Models/Loot/Loot_" + name), Pickup(m.Merged(), Hex("#FFD23F")), false);
    }
    // The AI humans' four hand-held weapons are those of Weapon_1..Weapon_4.
    for (int i = 1; i <= 4; ++i) put("Models/HumanWeapons/Weapon_" + std::to_string(i), One("body", weaponMesh["Weapon_" + std::to_string(i)]), false);
    // Other pickup kinds.
    put("Models/Loot/Loot_Jump", Pickup(MeshBuilder().Box({0, 0, 0}, {0.2f, 0.5f, 0.2f}, Hex("#00B4D8")).Tapered({0, 0.35f, 0}, {0.5f, 0.25f, 0.5f}, 1, 1, Hex("#00B4D8")).Take(), Hex("#90E0EF")));
    put("Models/Loot/Loot_InfinitySpeed", Pickup(MeshBuilder().Box({0, 0.15f, 0}, {0.15f, 0.4f, 0.1f}, Hex("#FFD60A"), Euler(0, 0, -25)).Box({0.05f, -0.15f, 0}, {0.15f, 0.4f, 0.1f}, Hex("#FFD60A"), Euler(0, 0, 25)).Take(), Hex("#FFC300")));
    put("Models/Loot/Loot_Wings", Pickup(Wings().Merged(), Hex("#E0E1DD")));

    // Building pieces, cars, allies; and the four bundles.
    std::vector<engine::Resources::BundleEntry> entries;
    auto addTemplate = [&](std::vector<engine::Resources::BundleEntry>& list, const std::string& item, const nlohmann::json& t) {
        const std::string text = t.dump();
        list.push_back({item, engine::BundleItemKind::Template, std::vector<uint8_t>(text.begin(), text.end())});
    };
    auto writeBundle = [&](const std::string& name, std::vector<engine::Resources::BundleEntry>& list) {
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        out.Raw("StreamingAssets/" + name, "StreamingAssets/" + name, engine::Resources::EncodeBundle(list), "bundle");
    };
    std::vector<engine::Resources::BundleEntry> constructs, cars, allies, toilets;
    // Menu previews of the sandbox items: the model drawn on a transparent tile.
    auto preview = [&](const std::string& name, const ModelData& m) {
        Canvas tile(128, 128);
        RenderMesh(tile, m.Merged(), 0, 0, 128);
        out.Picture(name, tile.ToImage());
    };
    for (const auto& c : bundles["bundles"]["constructs"]) {
        const std::string type = c.value("name", "Crate");
        ModelData m = Forward(One("body", Construct(type)));
        put(c.value("model", "Models/Constructs/" + type), m);
        preview(c.value("preview", "Textures/Constructs/" + type), m);
        addTemplate(constructs, c.value("item", type), {{"template", "Prefabs/Constructs/Construct"}, {"params", {{"type", type}, {"model", c.value("model", "")}}}});
        constructs.push_back({c.value("item", type) + "_Mesh", engine::BundleItemKind::Model, engine::Resources::Compress(engine::Resources::EncodeModel(m))});
    }
    int ci = 0;
    for (const auto& c : bundles["bundles"]["cars"]) {
        ModelData m = Forward(Car(ci++));
        put(c.value("model", "Models/Cars/Car"), m);
        preview(c.value("preview", "Textures/Cars/Car_" + c.value("name", "")), m);
        addTemplate(cars, c.value("item", "Car"), {{"template", "Prefabs/Cars/Car"}, {"params", {{"name", c.value("name", "")}, {"model", c.value("model", "")}}}});
        cars.push_back({c.value("item", "Car") + "_Mesh", engine::BundleItemKind::Model, engine::Resources::Compress(engine::Resources::EncodeModel(m))});
    }
    for (const auto& a : bundles["bundles"]["allies"]) {
        ModelData m = Forward(Ally(a.value("storeId", 0) % 4));
        put(a.value("model", "Models/Allies/Ally"), m);
        preview(a.value("preview", "Textures/Allies/Ally_" + std::to_string(a.value("storeId", 0))), m);
        addTemplate(allies, a.value("item", "Allies_0"), {{"template", "Prefabs/Allies/Ally"}, {"params", {{"storeId", a.value("storeId", 0)}, {"model", a.value("model", "")}}}});
        allies.push_back({a.value("item", "Allies_0") + "_Mesh", engine::BundleItemKind::Model, engine::Resources::Compress(engine::Resources::EncodeModel(m))});
    }
    for (const auto& t : bundles["bundles"]["toilets"])
        addTemplate(toilets, t.value("item", "ToiletNextbot_0"), {{"template", "Prefabs/Toilets/ToiletNextbot"},
            {"params", {{"storeId", t.value("storeId", 0)}, {"model", t.value("model", "")}, {"attackModel", t.value("attackModel", "")}, {"face", t.value("face", "")}}}});
    toilets.push_back({"ToiletNextbot_Mesh", engine::BundleItemKind::Model, engine::Resources::Compress(engine::Resources::EncodeModel(Forward(Toilet(false))))});
    writeBundle("allies", allies);
    writeBundle("cars", cars);
    writeBundle("constructs", constructs);
    writeBundle("toilets", toilets);

    // Contact sheet.
    const int cols = 8, cell = 160;
    const int rows = int((sheet.size() + cols - 1) / cols);
    Canvas c(cols * cell, rows * (cell + 12), Hex("#2F3640"));
    for (size_t i = 0; i < sheet.size(); ++i) {
        const int x = int(i % cols) * cell, y = int(i / cols) * (cell + 12);
        c.Box({float(x + 2), float(y + 2)}, {float(x + cell - 2), float(y + cell - 2)}, 6, Hex("#3D4654"));
        RenderMesh(c, sheet[i].mesh, x, y, cell);
        DrawText(c, x + 4, y + cell + 2, sheet[i].label.c_str(), 1, Color(1, 1, 1, 1));
    }
    out.Sheet("models", c.ToImage());
    return out.Finish() ? 0 : 1;
}
