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

// ---- Weapons ---------------------------------------------------------------------------
struct WeaponShape { float length, height, barrel, stock; int magStyle; bool scope; float barrelRadius; };

WeaponShape ShapeFor(const std::string& cls, int id) {
    const float v = float(id % 5) * 0.04f;
    if (cls == "Pistol") return {0.22f + v, 0.12f, 0.05f, 0, 0, false, 0.018f};
    if (cls == "SMG") return {0.4f + v, 0.13f, 0.12f, 0.12f, 1, id % 2 == 0, 0.02f};
    if (cls == "Rifle") return {0.7f + v, 0.14f, 0.25f, 0.25f, 1, id % 3 == 0, 0.022f};
    if (cls == "Sniper") return {0.95f + v, 0.13f, 0.45f, 0.3f, 2, true, 0.02f};
    if (cls == "Shotgun") return {0.8f + v, 0.14f, 0.35f, 0.28f, 3, false, 0.035f};
    return {0.9f + v, 0.2f, 0.1f, 0, 4, true, 0.09f};  // launcher
}

ModelData Weapon(const std::string& cls, int id, Color mainColor, Color accent, nlohmann::json& sidecar) {
    const WeaponShape s = ShapeFor(cls, id);
    ModelBuilder mb;
    MeshBuilder body;
    const float bodyLen = s.length - s.barrel;
    body.Box({0, 0, bodyLen * 0.5f}, {0.06f, s.height, bodyLen}, mainColor);
    body.Box({0, -s.height * 0.75f, bodyLen * 0.25f}, {0.05f, s.height * 0.9f, 0.06f}, accent, Euler(-15, 0, 0));  // grip
    if (s.stock > 0) body.Tapered({0, -0.02f, -s.stock * 0.5f}, {0.05f, s.height * 1.1f, s.stock}, 0, 0, accent);
    if (s.scope) body.Cylinder({0, s.height * 0.75f, bodyLen * 0.5f}, 0.03f, bodyLen * 0.5f, 8, kBlack, Euler(90, 0, 0));
    if (cls == "Launcher") body.Cylinder({0, 0.02f, s.length * 0.45f}, s.barrelRadius, s.length, 10, mainColor, Euler(90, 0, 0));
    else body.Cylinder({0, s.height * 0.2f, bodyLen + s.barrel * 0.5f}, s.barrelRadius, s.barrel + 0.02f, 8, kDark, Euler(90, 0, 0));
    if (cls == "Shotgun") body.Box({0, -0.03f, bodyLen + s.barrel * 0.3f}, {0.05f, 0.05f, s.barrel * 0.5f}, accent);  // pump
    // The sights. Iron sights: a notched rear post over the body's back and a front post near the
    // muzzle, their tops on one line parallel to the bore. Scoped weapons carry a red dot on top
    // of the scope: an open frame at the back, the dot at the front.
    const float sightY = s.scope ? s.height * 0.75f + 0.03f + 0.022f : s.height * 0.5f + 0.016f;
    const float rearZ = s.scope ? bodyLen * 0.3f : bodyLen * 0.12f;
    const float frontZ = s.scope ? bodyLen * 0.7f : (cls == "Launcher" ? s.length * 0.8f : bodyLen + s.barrel * 0.85f);
    const Color sightColor = kBlack, dot = Hex("#FF2A2A");
    if (s.scope) {
        const float base = s.height * 0.75f + 0.03f;
        for (float z : {rearZ, frontZ}) {
            body.Box({-0.016f, (base + sightY + 0.012f) * 0.5f, z}, {0.004f, sightY + 0.012f - base, 0.006f}, sightColor);
            body.Box({0.016f, (base + sightY + 0.012f) * 0.5f, z}, {0.004f, sightY + 0.012f - base, 0.006f}, sightColor);
            body.Box({0, sightY + 0.014f, z}, {0.036f, 0.004f, 0.006f}, sightColor);
        }
        body.Box({0, (base + sightY - 0.003f) * 0.5f, frontZ}, {0.002f, sightY - 0.003f - base, 0.002f}, sightColor);
        body.Box({0, sightY, frontZ}, {0.005f, 0.005f, 0.003f}, dot);
    } else {
        const float top = s.height * 0.5f, post = sightY - top;
        body.Box({-0.009f, top + (post + 0.006f) * 0.5f, rearZ}, {0.008f, post + 0.006f, 0.012f}, sightColor);
        body.Box({0.009f, top + (post + 0.006f) * 0.5f, rearZ}, {0.008f, post + 0.006f, 0.012f}, sightColor);
        const float barrelTop = cls == "Launcher" ? 0.02f + s.barrelRadius : s.height * 0.2f + s.barrelRadius;
        const float from = std::min(barrelTop, top);
        body.Box({0, (from + sightY) * 0.5f, frontZ}, {0.005f, sightY - from, 0.008f}, sightColor);
        body.Box({0, sightY - 0.002f, frontZ}, {0.004f, 0.004f, 0.009f}, dot);  // a bright bead on the post
    }
    const int root = mb.Part("body", -1, Vector3(0), body.Take());
    MeshBuilder mag;
    switch (s.magStyle) {
        case 0: mag.Box({0, -0.06f, 0}, {0.04f, 0.12f, 0.05f}, kBlack); break;
        case 1: mag.Tapered({0, -0.08f, 0}, {0.045f, 0.16f, 0.07f}, 0, -0.2f, kBlack, Euler(10, 0, 0)); break;
        case 2: mag.Box({0, -0.04f, 0}, {0.045f, 0.08f, 0.1f}, kBlack); break;
        case 3: mag.Cylinder({0, -0.02f, 0}, 0.02f, 0.1f, 6, Hex("#B22222"), Euler(90, 0, 0)); break;
        default: mag.Tapered({0, 0, 0.1f}, {0.12f, 0.12f, 0.25f}, 0.5f, 0.5f, Hex("#C0392B"), Euler(90, 0, 0)); break;  // rocket
    }
    const Vector3 magPivot = s.magStyle == 4 ? Vector3(0, 0.02f, s.length * 0.95f) : Vector3(0, -s.height * 0.5f, bodyLen * 0.6f);
    mb.Part("magazine", root, magPivot, mag.Take());
    const Vector3 muzzle = cls == "Launcher" ? Vector3(0, 0.02f, s.length * 0.95f) : Vector3(0, s.height * 0.2f, bodyLen + s.barrel + 0.01f);
    sidecar = {{"class", cls}, {"muzzle", {muzzle.x, muzzle.y, muzzle.z}}, {"magazinePart", "magazine"},
               {"magazinePivot", {magPivot.x, magPivot.y, magPivot.z}}, {"length", s.length}, {"scope", s.scope},
               {"sightRear", {0.0f, sightY, rearZ}}, {"sightFront", {0.0f, sightY, frontZ}}};
    return mb.Take();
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
    put("Models/Hands/Hands", Hands());
    put("Models/Gear/Wings", Wings());
    put("Models/Gear/Jetpack", Jetpack());

    // Inventory weapons, their skins (colour variants) and sidecars.
    const Color skinColors[3][2] = {{Hex("#3B3F46"), Hex("#6B4F3A")}, {Hex("#C9A227"), Hex("#2B2D33")}, {Hex("#5E8C31"), Hex("#D9D9D9")}};
    std::map<std::string, MeshData> weaponMesh;
    for (const auto& w : weapons["weapons"]) {
        const std::string name = w.value("name", ""), cls = w.value("class", "Rifle");
        const std::string shapeOf = w.value("modelOf", name);
        const int id = w.value("lootType", 1);
        nlohmann::json sidecar;
        const int variant = name == shapeOf ? 0 : 1;
        ModelData m = Weapon(cls, id, skinColors[variant][0], skinColors[variant][1], sidecar);
        put(w.value("model", "Models/Weapons/" + name), m);
        weaponMesh[name] = m.Merged();
        nlohmann::json skinList = nlohmann::json::array();
        for (int k = 0; k < 3; ++k) {
            nlohmann::json unused;
            const std::string skinName = "Models/Weapons/" + name + "_Skin_" + std::to_string(k);
            put(skinName, Weapon(cls, id, skinColors[k][0], skinColors[k][1], unused), false);
            skinList.push_back({{"model", skinName}, {"main", {skinColors[k][0].r, skinColors[k][0].g, skinColors[k][0].b}},
                                {"accent", {skinColors[k][1].r, skinColors[k][1].g, skinColors[k][1].b}}});
        }
        sidecar["skins"] = skinList;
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
        constructs.push_back({c.value("item", type) + "_Mesh", engine::BundleItemKind::Model, engine::Resources::EncodeModel(m)});
    }
    int ci = 0;
    for (const auto& c : bundles["bundles"]["cars"]) {
        ModelData m = Forward(Car(ci++));
        put(c.value("model", "Models/Cars/Car"), m);
        preview(c.value("preview", "Textures/Cars/Car_" + c.value("name", "")), m);
        addTemplate(cars, c.value("item", "Car"), {{"template", "Prefabs/Cars/Car"}, {"params", {{"name", c.value("name", "")}, {"model", c.value("model", "")}}}});
        cars.push_back({c.value("item", "Car") + "_Mesh", engine::BundleItemKind::Model, engine::Resources::EncodeModel(m)});
    }
    for (const auto& a : bundles["bundles"]["allies"]) {
        ModelData m = Forward(Ally(a.value("storeId", 0) % 4));
        put(a.value("model", "Models/Allies/Ally"), m);
        preview(a.value("preview", "Textures/Allies/Ally_" + std::to_string(a.value("storeId", 0))), m);
        addTemplate(allies, a.value("item", "Allies_0"), {{"template", "Prefabs/Allies/Ally"}, {"params", {{"storeId", a.value("storeId", 0)}, {"model", a.value("model", "")}}}});
        allies.push_back({a.value("item", "Allies_0") + "_Mesh", engine::BundleItemKind::Model, engine::Resources::EncodeModel(m)});
    }
    for (const auto& t : bundles["bundles"]["toilets"])
        addTemplate(toilets, t.value("item", "ToiletNextbot_0"), {{"template", "Prefabs/Toilets/ToiletNextbot"},
            {"params", {{"storeId", t.value("storeId", 0)}, {"model", t.value("model", "")}, {"attackModel", t.value("attackModel", "")}, {"face", t.value("face", "")}}}});
    toilets.push_back({"ToiletNextbot_Mesh", engine::BundleItemKind::Model, engine::Resources::EncodeModel(Forward(Toilet(false)))});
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
