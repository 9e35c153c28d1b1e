/*
 * Puts one map, or the lobby stage, into the scene and lets a camera fly through it by keyboard
 * and mouse. A name is resolved to a layout, whose lighting is applied before its objects are
 * built. The fly component then goes onto the lobby's own camera, or onto a new main camera for a
 * map. It takes its starting pitch and yaw from the transform in Start, then turns and moves that
 * transform in each Update.
 */
#include "game/match/MapViewer.h"

#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "game/match/MapBuilder.h"
#include "game/maps/MapLayouts.h"
#include "game/match/Level.h"

namespace game {

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

namespace {

class FlyCamera : public engine::Component {
public:
    float speed = 8.0f;
    void Start() override {
        const Vector3 e = GetTransform()->EulerAngles();
        // Brings the pitch into the signed range the clamp in Update works on: 350 becomes -10.
        // Left at 350, the first drag would snap the view to 89.
        _pitch = e.x > 180 ? e.x - 360 : e.x;
        _yaw = e.y;
    }
    void Update() override {
        if (Input::GetKey(KeyCode::Mouse1)) {
            const engine::Vector2 d = Input::MouseDelta();
            _yaw += d.x * 0.2f;
            _pitch = engine::Mathf::Clamp(_pitch - d.y * 0.2f, -89.0f, 89.0f);
            GetTransform()->SetRotation(engine::Quat::Euler(_pitch, _yaw, 0));
        }
        Vector3 move{0};
        if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) move.z += 1;
        if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) move.z -= 1;
        if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) move.x += 1;
        if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) move.x -= 1;
        if (Input::GetKey(KeyCode::E)) move.y += 1;
        if (Input::GetKey(KeyCode::Q)) move.y -= 1;
        const float fast = Input::GetKey(KeyCode::LeftShift) ? 4.0f : 1.0f;
        // Unscaled time keeps the camera moving at the same pace when game time is slowed or
        // stopped. With Shift the speed is 8 * 4 = 32 units a second along one axis.
        GetTransform()->Translate(move * speed * fast * engine::Time::unscaledDeltaTime);
    }

private:
    float _pitch = 0, _yaw = 0;
};

}  // namespace

bool BuildMapViewer(const std::string& name, bool overview) {
    RegisterMapTemplates();
    if (name == "Lobby") {
        ApplyMapLighting(BuildLobbyLayout().stage.lighting);
        engine::GameObject* lobby = BuildLobby();
        if (!lobby) return false;
        // A lobby without this child still counts as built; it just gets no fly controls.
        if (engine::Transform* cam = lobby->GetTransform()->Find("LobbyCamera"))
            cam->GetGameObject()->AddComponent<FlyCamera>();
        return true;
    }
    const auto map = EnumParse<MapType>(name);
    if (!map || *map == MapType::None) return engine::Log::Fail(false, "No map named {0}", name);
    const MapLayout layout = BuildMapLayout(*map);
    ApplyMapLighting(layout.lighting);
    engine::GameObject* root = BuildMap(layout);
    if (!root) return false;
    engine::GameObject* cam = engine::GameObject::Create("ViewerCamera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->farClipPlane = 2000.0f;
    cam->AddComponent<FlyCamera>();
    if (overview) {
        Vector3 lo, hi;
        layout.Bounds(lo, hi);
        const Vector3 centre = (lo + hi) * 0.5f;
        const float span = std::max(hi.x - lo.x, hi.z - lo.z);
        // The offsets match the 57 degree tilt, since atan(0.8 / 0.52) is about 57, so the view
        // centres on the map. A span of 100 puts the camera 80 up and 52 back.
        cam->GetTransform()->SetPositionAndRotation(centre + Vector3{0, span * 0.8f, -span * 0.52f},
                                                    engine::Quat::Euler(57.0f, 0.0f, 0.0f));
        // From above, fog would hide everything: push it out.
        engine::RenderSettings& rs = engine::RenderSettings::Current();
        // The camera is about 0.95 * span from the centre, so fog begins just beyond it.
        rs.fogStart = span;
        rs.fogEnd = span * 4.0f;
        if (engine::Transform* roofs = root->GetTransform()->Find("Roofs")) roofs->GetGameObject()->SetActive(false);
    } else {
        const Level* level = root->GetComponent<Level>();
        engine::Transform* spawn = level->PlayerSpawnPoint();
        cam->GetTransform()->SetPositionAndRotation(spawn->Position() + Vector3{0, 1.7f, 0},
                                                    engine::Quat::Euler(5.0f, spawn->EulerAngles().y, 0.0f));
    }
    return true;
}

}  // namespace game
