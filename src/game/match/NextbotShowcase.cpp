/*
 * Stages a few nextbot situations around the local player and takes a picture as each one comes
 * up. The per-frame update drives it all: it waits for the match to show, brings the guests or
 * moves a nextbot, then checks the nextbots listed on the level against the player's camera.
 * One-shot flags keep a scene from being staged twice and a picture from being taken twice. The
 * chase picture also opens the way for the second chaser, so that part depends on the first.
 */
#include "game/match/NextbotShowcase.h"

#include <cstdlib>

#include "engine/anim/Animation.h"
#include "engine/nav/Navigation.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "engine/resources/Resources.h"
#include "game/agents/Nextbot.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"

namespace game {

using namespace engine;

void NextbotShowcase::AttachIfAsked(GameObject* level) {
    const char* prefix = std::getenv("FLATFACE_NEXTBOT_SHOTS");
    if (!prefix || !*prefix || !level) return;
    // The text is copied into the component's own string, so later pictures do not depend on the
    // environment's memory.
    level->AddComponent<NextbotShowcase>()->prefix = prefix;
}

// Offsets turn with the player. Unrotated at (10, 0, 5), the player gets the toilet at (10, 0, 45)
// and the helicopter at (16, 0, 35).
void NextbotShowcase::BringGuests() {
    const MapType map = CurrentSelection().map;
    Level* level = GetComponent<Level>();
    Player* player = Player::Instance();
    if (!level || !player || (map != MapType::Sandbox && map != MapType::SandboxLonegrass)) return;
    const Configuration& config = Configuration::Data();
    const Transform* p = player->GetTransform();
    auto bring = [&](const char* path, const NextbotInfoPreset& kind, const Vector3& offset) {
        const Vector3 at = p->Position() + p->Rotation() * offset;
        GameObject* o = Resources::Instantiate(path, GetTransform(), at);
        Nextbot* bot = o ? o->GetComponent<Nextbot>() : nullptr;
        if (!bot) return;
        bot->Set(kind, at, kind.StoreId, false);
        bot->SandboxCanMove = true;
        // Listing the bot is what lets the update's loop watch it. Guests are added before that
        // loop starts, because growing the list inside it could invalidate the iteration.
        level->Nextbots.emplace_back(bot);
    };
    if (!config.SkibidiToilets().empty()) bring("Prefabs/Toilets/ToiletNextbot", config.SkibidiToilets()[0], {0, 0, 40});
    // The remainder keeps the index in range: a list of three gives entry 1, five or more give
    // entry 4. The empty check must come first, as a remainder by zero is undefined.
    if (!config.Nextbots().empty()) bring("Prefabs/Players/HelicopterNextbot", config.Nextbots()[4 % config.Nextbots().size()], {6, 0, 30});
}

// The dot product of two unit vectors is the cosine of the angle between them: 0.8 allows about 37
// degrees off the view axis, 0.5 allows 60. Walls are not considered. A positive `nearest` also
// rejects a zero distance before the division.
bool NextbotShowcase::InView(const Vector3& point, float nearest, float farthest, float cone) const {
    Player* player = Player::Instance();
    Camera* cam = player ? player->MainCamera() : nullptr;
    if (!cam) return false;
    const Vector3 to = point - cam->GetTransform()->Position();
    const float d = Vec3::Magnitude(to);
    return d >= nearest && d <= farthest && Vec3::Dot(to / d, cam->GetTransform()->Forward()) > cone;
}

void NextbotShowcase::Shoot(const char* moment) {
    if (Platform* platform = Platform::Instance(); platform && platform->IsOpen())
        platform->RequestScreenshot(prefix + "-" + moment + ".png");
    Log::Info(Format("Showcase: {0} on frame {1}", moment, Time::frameCount));
}

void NextbotShowcase::Update() {
    Level* level = GetComponent<Level>();
    Player* player = Player::Instance();
    if (!level || !player) return;
    // Nothing before the match shows (the loading screen hides the first seconds).
    if (CurrentGameStatus() != StatusOfGame::Game || LoadingWindowOpen()) return;
    if (!_guests) {
        _guests = true;
        BringGuests();
    }
    // On an ordinary map, once the patrols are out, one nextbot is put 11 m ahead of the
    // player (out of its 10 m sight): the chase that follows is its own.
    if (!_staged && !level->Nextbots.empty() && CurrentSelection().map != MapType::Sandbox &&
        CurrentSelection().map != MapType::SandboxLonegrass && (_clock += Time::deltaTime) >= 6.5f) {
        // The clock is the last term of the condition, so it adds up just the frames in which a
        // nextbot is listed on an ordinary map. Set before the placement, the flag allows a single
        // try.
        _staged = true;
        Camera* cam = player->MainCamera();
        if (Nextbot* bot = level->Nextbots[0].Get(); bot && cam) {
            Vector3 ahead = cam->GetTransform()->Forward();
            // Dropping the height and normalizing again keeps the full 11 m when the player looks
            // up or down.
            ahead.y = 0;
            NavMeshHit hit;
            const Vector3 want = player->GetTransform()->Position() + Vec3::Normalized(ahead) * 11.0f;
            if (NavMesh::SamplePosition(want, hit, 3.0f, NavMesh::AllAreas)) bot->ForceMoveToPoint(hit.position);
        }
    }
    for (const Ref<Nextbot>& ref : level->Nextbots) {
        Nextbot* bot = ref.Get();
        if (!bot || bot->IsDead()) continue;
        const Vector3 face = bot->PreviewRoot() ? bot->PreviewRoot()->Position() : bot->GetTransform()->Position();
        if (!_chase && !bot->IsToilet() && !bot->IsHelicopter() && bot->Target() == static_cast<IPlayer*>(player) &&
            InView(face, 2.5f, 9.0f)) {
            _chase = true;
            Shoot("chase");
        }
        if (!_toilet && bot->IsToilet() && InView(face, 1.0f, 8.0f, 0.5f))
            if (Animator* a = bot->GetComponentInChildren<Animator>()) {
                const AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
                if (s.IsName("Attack") && s.normalizedTime >= 0.15f) {
                    _toilet = true;
                    Shoot("toilet");
                }
            }
        // The count is noted even for a rocket out of view, so turning towards the helicopter
        // later does not pass an old rocket off as new.
        if (bot->IsHelicopter() && bot->RocketsFired > _rocketsSeen) {
            _rocketsSeen = bot->RocketsFired;
            if (!_helicopter && InView(face, 3.0f, 30.0f)) _rocketClock = 0.0f;
        }
    }
    // After the chase in view, a second chaser from behind the right shoulder.
    if (_chase && !_unseenStaged && level->Nextbots.size() > 1) {
        _unseenStaged = true;
        Camera* cam = player->MainCamera();
        if (Nextbot* bot = level->Nextbots[1].Get(); bot && !bot->IsDead() && cam) {
            Vector3 fwd = cam->GetTransform()->Forward(), right = cam->GetTransform()->Right();
            fwd.y = right.y = 0;
            NavMeshHit hit;
            // 5 m right and 4 m back is about 6.4 m from the player, inside the 9 m limit of the
            // picture below.
            const Vector3 want =
                player->GetTransform()->Position() + Vec3::Normalized(right) * 5.0f - Vec3::Normalized(fwd) * 4.0f;
            if (NavMesh::SamplePosition(want, hit, 3.0f, NavMesh::AllAreas)) {
                bot->ForceMoveToPoint(hit.position);
                bot->SetTarget(player);
            }
        }
    }
    // The time adds up from the staging on. Past half a second the test repeats each frame until
    // the picture is taken.
    if (_unseenStaged && !_unseen && level->Nextbots.size() > 1 && (_unseenClock += Time::deltaTime) >= 0.5f)
        if (Nextbot* bot = level->Nextbots[1].Get(); bot && !bot->IsDead() && bot->Target() == static_cast<IPlayer*>(player)) {
            const Vector3 face = bot->PreviewRoot() ? bot->PreviewRoot()->Position() : bot->GetTransform()->Position();
            // The 60 degree cone is wider than the chase's, so a face just off the centre of the
            // view does not pass as unseen.
            if (!InView(face, 0.0f, 100.0f, 0.5f) && Vec3::Distance(face, player->GetTransform()->Position()) <= 9.0f) {
                _unseen = true;
                Shoot("unseen");
            }
        }
    // A negative clock means no picture is pending. With frames of 0.05 s it reads 0.05, 0.10,
    // 0.15 and shoots on the third, a moment after the launch was noticed.
    if (_rocketClock >= 0.0f && (_rocketClock += Time::deltaTime) >= 0.12f) {
        _rocketClock = -1.0f;
        _helicopter = true;
        Shoot("helicopter");
    }
}

}  // namespace game
