/*
 * Builds a map or the lobby stage from plain layout data. Both builders open a build scope on the
 * current scene and hang everything from one root, merging visible boxes into one mesh per
 * material. BuildMap adds colliders, trigger volumes and marker points, gathers the markers into a
 * SceneData record and hands that to the Level once they all exist. Lighting stays apart: BuildMap
 * leaves the render settings alone, and ApplyMapLighting writes them.
 */
#include "game/match/MapBuilder.h"

#include <array>

#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/match/BottomPlayersKiller.h"
#include "game/match/Level.h"
#include "game/match/LootManager.h"
#include "game/maps/MapColliders.h"
#include "game/maps/MapGeometry.h"
#include "game/maps/MapLayouts.h"
#include "game/maps/MapNavigation.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

GameObject* Child(const char* name, Transform* parent) { return GameObject::Create(name, parent); }

GameObject* Point(const char* name, Transform* parent, const MapPoint& p) {
    GameObject* o = Child(name, parent);
    o->GetTransform()->SetPositionAndRotation(p.position, engine::Quat::Euler(0, p.yaw, 0));
    return o;
}

engine::TexturePtr SurfaceTexture(const std::string& name) {
    // A material without a texture name gets a null texture and shows just its tint.
    if (name.empty()) return nullptr;
    engine::TextureOptions options;
    // With Repeat, texture coordinates beyond 1 tile the picture across a large surface instead of
    // smearing its edge.
    options.wrap = engine::WrapMode::Repeat;
    options.filter = engine::FilterMode::Trilinear;
    options.mipmaps = true;
    options.anisotropy = 8.0f;  // floors and walls seen at a glancing angle stay sharp
    return engine::Resources::LoadGpuTexture(name, options);
}

engine::MaterialPtr MakeMaterial(const MapMaterial& m) {
    auto mat = engine::Material::Create(m.tint, SurfaceTexture(m.texture), !m.emissive);
    mat->name = m.name;
    // An emissive surface glows in its own tint, so the layout needs no second colour.
    if (m.emissive) mat->emission = m.tint;
    return mat;
}

// Collects boxes into one mesh per material index, then makes one renderer for each mesh that got
// any. A single call draws either the roofs or everything else, so a material used in both ends up
// with two objects.
void AddMeshes(const MapLayout& layout, GameObject* group, bool roofs) {
    std::vector<engine::MeshData> meshes(layout.materials.size());
    for (const MapBox& b : layout.boxes) {
        // The index check keeps a box from reaching past the material table: with 4 materials, a
        // box naming material 4 is left out of the drawing.
        if (!b.visible || b.roof != roofs || b.material >= layout.materials.size()) continue;
        AppendBox(meshes[b.material], b, layout.materials[b.material].uvScale, engine::Color::White(), kRenderCellMetres);
    }
    for (size_t i = 0; i < meshes.size(); ++i) {
        // A material with no boxes in this pass gets no object.
        if (meshes[i].indices.empty()) continue;
        // Vertex colours are plain white: the material tint carries the colour.
        meshes[i].colors.clear();
        GameObject* o = GameObject::Create(layout.materials[i].name, group->GetTransform());
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Create(std::move(meshes[i]));
        r->SetMaterial(MakeMaterial(layout.materials[i]));
    }
}

// The object carries only the centre and yaw; the size travels beside its transform in the
// returned LevelZone.
LevelZone Zone(const char* name, Transform* parent, const MapVolume& v) {
    GameObject* o = Child(name, parent);
    o->GetTransform()->SetPositionAndRotation(v.center, engine::Quat::Euler(0, v.yaw, 0));
    return {o->GetTransform(), v.size};
}

}  // namespace

// Returns null when there is no current scene, so callers must check the result.
GameObject* BuildMap(const MapLayout& layout, Transform* parent) {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    engine::Scene::BuildScope scope(*scene);
    GameObject* root = GameObject::Create("Map_" + MapTypeName(layout.type), parent);
    Transform* rt = root->GetTransform();
    // The Level is added first but receives its scene data near the end, after the points and
    // zones it refers to have been created.
    auto* level = root->AddComponent<Level>();

    // Roofs get a group of their own, so they can be hidden without touching the floors and walls.
    AddMeshes(layout, Child("Geometry", rt), false);
    AddMeshes(layout, Child("Roofs", rt), true);
    AddMapColliders(layout, Child("Colliders", rt));
    // The props' templates belong to the weapons; a map built without them simply has none.
    GameObject* props = Child("Props", rt);
    for (const MapProp& p : layout.props)
        if (engine::Resources::HasTemplate(PropTemplate(p.kind)))
            engine::Resources::Instantiate(PropTemplate(p.kind), props->GetTransform(), p.position,
                                           engine::Quat::Euler(0, p.yaw, 0));

    GameObject* kill = Child("KillVolume", rt);
    const MapVolume killBox = KillVolumeFor(layout);
    // Only the centre and size are used, with no yaw, so the volume stays aligned with the root's
    // axes.
    kill->GetTransform()->SetPosition(killBox.center);
    AddTriggerBox(*kill, killBox.size);
    kill->AddComponent<BottomPlayersKiller>();

    GameObject* noLoot = Child("NoLoot", rt);
    for (const MapVolume& v : layout.noLootVolumes) {
        GameObject* o = Child("NoLootVolume", noLoot->GetTransform());
        o->GetTransform()->SetPositionAndRotation(v.center, engine::Quat::Euler(0, v.yaw, 0));
        AddTriggerBox(*o, v.size);
    }
    // The layer is set after the loop because it reaches only the children that exist by now. A
    // volume left off this layer would be missed by LootManager's downward ray, and pickups could
    // land in it.
    noLoot->SetLayerRecursively(NoLootLayer);

    Level::SceneData data;
    data.gameType = layout.gameType;
    data.experimentalHumanMoves = layout.experimentalHumanMoves;
    data.spawnerRadius = layout.spawnerRadius;
    data.nextbotsAgentType = layout.nextbotsAgentType;
    data.playerSpawn = Point("PlayerSpawn", rt, layout.playerSpawn)->GetTransform();
    data.nextbotSpawn = Point("NextbotSpawn", rt, layout.nextbotSpawn)->GetTransform();
    data.playersSpawnCenter = Point("PlayersSpawnCenter", rt, {layout.playersSpawnCenter, 0})->GetTransform();
    data.humansZone = Zone("HumansZone", rt, layout.humansZone);
    data.nextbotsZone = Zone("NextbotsZone", rt, layout.nextbotsZone);
    // PickPoint searches around this object's position, and spawned pickups become its children,
    // so moving it shifts the whole stocked area.
    Point("LootManager", rt, {layout.lootManagerPosition, 0})->AddComponent<LootManager>();

    GameObject* cam = Child("SpectatingCamera", rt);
    cam->GetTransform()->SetPositionAndRotation(layout.spectatingCamera.position,
                                                engine::Quat::Euler(layout.spectatingPitch, layout.spectatingCamera.yaw, 0));
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->depth = 10.0f;
    camera->farClipPlane = 2000.0f;
    // The camera starts inactive so it does not draw during play; the scene data keeps the pointer
    // needed to switch it on.
    cam->SetActive(false);
    data.spectatingCamera = cam;
    level->SetSceneData(data);

    AttachMapNavigation(layout, *root);
    return root;
}

GameObject* BuildLobby(Transform* parent) {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    engine::Scene::BuildScope scope(*scene);
    const LobbyLayout lobby = BuildLobbyLayout();
    GameObject* root = GameObject::Create("Lobby", parent);
    Transform* rt = root->GetTransform();
    // Only the pass without roofs runs here, so a stage box marked as a roof would not be drawn.
    AddMeshes(lobby.stage, Child("Geometry", rt), false);
    // The faces: upright cards turned to the camera, picture nextbots from the roster.
    const std::array<const char*, 2> faces = {"Textures/Nextbots/Nextbot_1", "Textures/Nextbots/Nextbot_5"};
    for (size_t i = 0; i < lobby.faceSpots.size(); ++i) {
        const MapPoint& spot = lobby.faceSpots[i];
        GameObject* f = GameObject::Create("Face", rt);
        // Each face is 0.6 larger than the one before: 4.0, then 4.6. Raising the card by half its
        // size puts its lower edge on the spot, so the second one is centred 2.3 above it.
        const float size = 4.0f + 0.6f * float(i);
        f->GetTransform()->SetPosition(spot.position + Vector3{0, size * 0.5f, 0});
        // Multiplying by (1, 0, 1) drops the height difference, which keeps the card upright. The
        // target lies on the side away from the camera: with the spot at the origin and the camera
        // at (0, 3, 10), the card looks toward z = -10.
        f->GetTransform()->LookAt(f->GetTransform()->Position() - (lobby.cameraPosition - spot.position) * Vector3{1, 0, 1});
        auto* r = f->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Create(engine::Primitives::Quad(size, size));
        // The index wraps, so a third spot would reuse the first picture.
        engine::TexturePtr picture = engine::Resources::LoadGpuTexture(faces[i % faces.size()]);
        auto mat = engine::Material::Create(engine::Color::White(), picture, false);
        // If the picture fails to load, the card is still visible as a flat colour, reddish for
        // the first and bluish for the others.
        if (!picture) mat->color = i == 0 ? engine::Color::Bytes(240, 90, 90) : engine::Color::Bytes(90, 200, 240);
        // Cutout discards the transparent parts of the picture, so the face shows without its
        // square background.
        mat->mode = engine::RenderMode::Cutout;
        mat->doubleSided = true;
        r->SetMaterial(mat);
    }
    GameObject* cam = Child("LobbyCamera", rt);
    cam->GetTransform()->SetPosition(lobby.cameraPosition);
    cam->GetTransform()->LookAt(lobby.cameraTarget);
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = lobby.cameraFieldOfView;
    cam->SetTag("MainCamera");
    root->AddComponent<StageLighting>()->lighting = lobby.stage.lighting;
    return root;
}

// These settings are shared by the whole scene, so the latest call replaces the earlier look. Fog
// is switched on each time; a layout can shape it only through its colour and its start and end
// distances.
void ApplyMapLighting(const MapLighting& l) {
    engine::RenderSettings& rs = engine::RenderSettings::Current();
    rs.lightDirection = l.sunDirection;
    rs.lightColor = l.sunColor;
    rs.lightIntensity = l.sunIntensity;
    rs.ambientLight = l.ambient;
    rs.fog = true;
    rs.fogColor = l.fogColor;
    rs.fogStart = l.fogStart;
    rs.fogEnd = l.fogEnd;
    rs.skyColor = l.skyHorizon;
}

}  // namespace game
