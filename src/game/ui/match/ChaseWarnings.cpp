#include "game/ui/match/ChaseWarnings.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Render.h"
#include "game/agents/Nextbot.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/match/LevelHost.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

/// Height of a nextbot's face above its feet, metres (what the eye looks for).
constexpr float FaceHeight = 1.3f;
/// Side of a marker, canvas units, at its nearest and at the edge of its range.
constexpr float MarkerNearSize = 150.0f, MarkerFarSize = 96.0f;

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// White, transparent in the middle and opaque towards the corners (the Image's
/// colour makes it red).
std::shared_ptr<UISprite> VignetteSprite() {
    static std::shared_ptr<UISprite> sprite = [] {
        ImageData img;
        img.width = 160;
        img.height = 90;
        img.pixels.assign(size_t(img.width * img.height * 4), 255);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float u = (x + 0.5f) / img.width * 2.0f - 1.0f, v = (y + 0.5f) / img.height * 2.0f - 1.0f;
                const float r = std::sqrt(u * u + v * v);
                img.pixels[size_t((y * img.width + x) * 4 + 3)] = uint8_t(255.0f * Smooth(0.5f, 1.3f, r));
            }
        return UISprite::Whole(UITexture::FromImage(img));
    }();
    return sprite;
}

/// A red disc with a white outline and a white arrow pointing up (+Y).
std::shared_ptr<UISprite> MarkerSprite() {
    static std::shared_ptr<UISprite> sprite = [] {
        constexpr int n = 96;
        ImageData img;
        img.width = img.height = n;
        img.pixels.assign(size_t(n * n * 4), 0);
        const float c = n * 0.5f, radius = n * 0.46f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Rows run from the top of the picture: py grows upwards.
                const float px = x + 0.5f - c, py = c - (y + 0.5f);
                const float d = std::sqrt(px * px + py * py);
                const float disc = std::clamp(radius - d, 0.0f, 1.0f);
                if (disc <= 0.0f) continue;
                // The arrow: a triangle with its tip up, inside the disc.
                const float tipY = n * 0.30f, baseY = -n * 0.18f, halfBase = n * 0.24f;
                const float t = (tipY - py) / (tipY - baseY);
                const bool arrow = py <= tipY && py >= baseY && std::abs(px) <= halfBase * t;
                const bool rim = d > radius - 5.0f;
                Color col = rim || arrow ? Color(1, 1, 1, 1) : Color(0.85f, 0.08f, 0.06f, 1);
                const size_t i = size_t((y * n + x) * 4);
                img.pixels[i + 0] = uint8_t(col.r * 255);
                img.pixels[i + 1] = uint8_t(col.g * 255);
                img.pixels[i + 2] = uint8_t(col.b * 255);
                img.pixels[i + 3] = uint8_t(disc * 255);
            }
        return UISprite::Whole(UITexture::FromImage(img));
    }();
    return sprite;
}

}  // namespace

ChaseWarnings* ChaseWarnings::Create(RectTransform* hudRoot) {
    RectTransform* root = UIFactory::Element("ChaseWarnings", hudRoot);
    root->StretchToParent();
    auto* warnings = root->GetGameObject()->AddComponent<ChaseWarnings>();
    warnings->_root.Reset(root);

    // The vignette lies beneath everything else of the HUD (the controls stay clear on
    // it); the markers go over the controls, so a button never hides one.
    RectTransform* under = UIFactory::Element("ChaseVignette", hudRoot);
    under->StretchToParent();
    under->GetTransform()->SetAsFirstSibling();
    Image* vignette = UIFactory::Panel(under, Color(0.8f, 0.0f, 0.0f, 0.0f));
    vignette->GetGameObject()->SetName("Vignette");
    vignette->sprite = VignetteSprite();
    vignette->raycastTarget = false;
    vignette->GetComponent<RectTransform>()->StretchToParent();
    vignette->GetGameObject()->SetActive(false);
    warnings->_vignetteImage.Reset(vignette);

    for (int i = 0; i < MaxMarkers; ++i) {
        Image* marker = UIFactory::Panel(root, Color(1, 1, 1, 1));
        marker->GetGameObject()->SetName("ChaseMarker");
        marker->sprite = MarkerSprite();
        marker->raycastTarget = false;
        marker->GetComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                    {MarkerFarSize, MarkerFarSize});
        marker->GetGameObject()->SetActive(false);
        warnings->_markers.emplace_back(marker);
    }
    return warnings;
}

float ChaseWarnings::VignetteFor(float distance) {
    if (!std::isfinite(distance)) return 0.0f;
    return std::clamp((VignetteFar - distance) / (VignetteFar - VignetteNear), 0.0f, 1.0f);
}

ChaseWarnings::Edge ChaseWarnings::MarkerEdge(const Nextbot* bot) const {
    for (const Shown& s : _shown)
        if (s.bot.Get() == bot) return s.edge;
    return Edge::None;
}

int ChaseWarnings::MarkersShown() const { return int(_shown.size()); }

void ChaseWarnings::HideAll() {
    _shown.clear();
    _vignette = 0.0f;
    for (auto& m : _markers)
        if (Image* image = m.Get()) image->GetGameObject()->SetActive(false);
    if (Image* v = _vignetteImage.Get()) v->GetGameObject()->SetActive(false);
}

void ChaseWarnings::LateUpdate() {
    Player* player = Player::Instance();
    Level* level = LevelNow();
    RectTransform* root = _root.Get();
    if (!player || !level || !root || player->IsDead() || player->PlayerType() != PlayerType::Human ||
        !player->GetGameObject()->ActiveInHierarchy()) {
        HideAll();
        return;
    }
    const Camera* camera = player->MainCamera();
    if (!camera) camera = Camera::Main();
    if (!camera) {
        HideAll();
        return;
    }
    const Transform* eye = camera->GetTransform();
    const Vector3 eyePos = eye->Position();
    const Quaternion toView = Quat::Inverse(eye->Rotation());
    const Vector3 feet = player->GetTransform()->Position();
    const Rect area = root->CanvasRect();
    const float aspect = area.height > 0 ? area.width / area.height : 16.0f / 9.0f;
    const float tanV = std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const float tanH = tanV * aspect;

    struct Chaser {
        Nextbot* bot;
        float distance;
        Vector2 direction;  // on screen, from the centre towards the nextbot
    };
    std::vector<Chaser> hidden;
    float nearest = INFINITY;
    const IPlayer* me = player;
    for (const Ref<Nextbot>& ref : level->Nextbots) {
        Nextbot* bot = ref.Get();
        if (!bot || bot->IsDead() || !bot->GetGameObject()->ActiveInHierarchy() || bot->Target() != me) continue;
        const Vector3 at = bot->GetTransform()->Position();
        const float distance = Vec3::Distance(at, feet);
        nearest = std::min(nearest, distance);
        if (distance > MarkerRange) continue;
        const Vector3 rel = toView * (at + Vector3(0, FaceHeight, 0) - eyePos);
        // In view: in front and inside the frame (a little inside, so a face cut by the
        // screen's edge still gets its marker).
        const bool inView = rel.z > 0.1f && std::abs(rel.x) <= rel.z * tanH * 0.92f &&
                            std::abs(rel.y) <= rel.z * tanV * 0.92f;
        if (inView) continue;
        Vector2 dir;
        if (rel.z > 0.1f) {
            dir = {rel.x / (rel.z * tanH), rel.y / (rel.z * tanV)};  // where it would be on screen
        } else {
            // Behind: its bearing round the player (straight behind is the bottom edge).
            const float bearing = std::atan2(rel.x, rel.z);
            dir = {std::sin(bearing), std::cos(bearing)};
        }
        if (glm::length(dir) < 1e-4f) dir = {0, -1};
        hidden.push_back({bot, distance, glm::normalize(dir)});
    }
    std::sort(hidden.begin(), hidden.end(), [](const Chaser& a, const Chaser& b) { return a.distance < b.distance; });
    if (hidden.size() > size_t(MaxMarkers)) hidden.resize(size_t(MaxMarkers));

    _shown.clear();
    const float halfW = std::max(1.0f, area.width * 0.5f - EdgeMargin);
    const float halfH = std::max(1.0f, area.height * 0.5f - EdgeMargin);
    for (size_t i = 0; i < _markers.size(); ++i) {
        Image* image = _markers[i].Get();
        if (!image) continue;
        if (i >= hidden.size()) {
            image->GetGameObject()->SetActive(false);
            continue;
        }
        const Chaser& c = hidden[i];
        const float tx = std::abs(c.direction.x) > 1e-6f ? halfW / std::abs(c.direction.x) : INFINITY;
        const float ty = std::abs(c.direction.y) > 1e-6f ? halfH / std::abs(c.direction.y) : INFINITY;
        Edge edge;
        if (tx < ty) edge = c.direction.x < 0 ? Edge::Left : Edge::Right;
        else edge = c.direction.y < 0 ? Edge::Bottom : Edge::Top;
        const Vector2 place = c.direction * std::min(tx, ty);
        const float closeness = std::clamp(1.0f - c.distance / MarkerRange, 0.0f, 1.0f);
        const float size = MarkerFarSize + (MarkerNearSize - MarkerFarSize) * closeness;
        RectTransform* rt = image->GetComponent<RectTransform>();
        rt->anchoredPosition = place;
        rt->sizeDelta = {size, size};
        // The arrow points up in the picture: turn it towards the nextbot.
        const float angle = glm::degrees(std::atan2(c.direction.y, c.direction.x)) - 90.0f;
        image->GetTransform()->SetLocalEulerAngles({0, 0, angle});
        image->color = Color(1, 1, 1, 0.55f + 0.45f * closeness);
        image->GetGameObject()->SetActive(true);
        _shown.push_back({Ref<Nextbot>(c.bot), edge});
    }

    _vignette = VignetteFor(nearest);
    if (Image* v = _vignetteImage.Get()) {
        v->GetGameObject()->SetActive(_vignette > 0.0f);
        v->color.a = VignetteMaxAlpha * _vignette;
        // Far off only a thin band at the corners; close, the red reaches well in.
        const float scale = 1.0f + 0.6f * (1.0f - _vignette);
        v->GetTransform()->SetLocalScale({scale, scale, 1.0f});
    }
}

}  // namespace game
