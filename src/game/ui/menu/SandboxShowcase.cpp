/*
 * Drives a scripted tour of the sandbox spawner from Update(), frame by frame. _clock counts match
 * time and _step says how far the tour has come: values below TabCount open the tabs, the next one
 * spawns the fighters, and the one after waits for the allies' picture before the building piece
 * is set up. Shots of the tabs hang on _clock alone, and the last shot has its own timer,
 * _constructClock. Things are spawned through the window's items or SelectItem(), except the last
 * two nextbots, which come straight from the level.
 */
#include "game/ui/menu/SandboxShowcase.h"

#include <cstdlib>

#include "engine/anim/Animation.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "game/agents/Allies.h"
#include "game/agents/Nextbot.h"
#include "game/match/Level.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"
#include "game/ui/Interface.h"
#include "game/match/LevelHost.h"
#include "game/ui/menu/SandboxItem.h"
#include "game/ui/menu/SandboxWindow.h"

namespace game {

using namespace engine;

void SandboxShowcase::AttachIfAsked() {
    const char* prefix = std::getenv("FLATFACE_SANDBOX_SHOTS");
    // An unset variable and an empty one both leave the game without a showcase.
    if (!prefix || !*prefix) return;
    GameObject::Create("SandboxShowcase")->AddComponent<SandboxShowcase>()->prefix = prefix;
}

// Without an open platform window no picture is requested, but the moment is still logged.
void SandboxShowcase::Shoot(const std::string& moment) {
    if (Platform* platform = Platform::Instance(); platform && platform->IsOpen())
        platform->RequestScreenshot(prefix + "-" + moment + ".png");
    Log::Info(Format("Sandbox showcase: {0} on frame {1}", moment, Time::frameCount));
}

void SandboxShowcase::Update() {
    Level* level = LevelNow();
    Player* player = Player::Instance();
    const Interface* ui = Interface::Instance();
    SandboxWindow* window = ui ? ui->Windows().Sandbox.Get() : nullptr;
    // The clock stands still until all of this holds, so loading or a pause in the match delays
    // the tour instead of skipping parts of it.
    if (!level || !player || !window || !SandboxMapSelected()) return;
    if (CurrentGameStatus() != StatusOfGame::Game || LoadingWindowOpen()) return;
    _clock += Time::deltaTime;
    // The tabs, one every 0.6 s from the second second on, each shot 0.3 s after it opens.
    if (_step < SandboxWindow::TabCount && _clock >= 1.0f + 0.6f * float(_step)) {
        // Show() opens the first tab itself, so SetActiveTab() is needed from step 1 on.
        if (_step == 0) window->Show();
        else window->SetActiveTab(_step);
        ++_step;
        // One tab at most is opened per frame, even when a long frame has made several due.
        return;
    }
    static const float shotTimes[SandboxWindow::TabCount] = {1.3f, 1.9f, 2.5f, 3.1f, 3.7f};
    // True on the frame in which the clock passes the shot time: going from 1.296 to 1.312 passes
    // 1.3, and on the next frame the earlier clock is already above it.
    for (int i = 0; i < SandboxWindow::TabCount; ++i)
        if (_clock >= shotTimes[i] && _clock - Time::deltaTime < shotTimes[i]) Shoot("tab" + std::to_string(i));
    if (_step == SandboxWindow::TabCount && _clock >= 4.2f) {
        ++_step;
        // Three nextbots and two allies through the window's own items, then the fight.
        window->SetActiveTab(SandboxWindow::NextbotsTab);
        // (the items that need no video)
        auto clickFree = [&](int count) {
            // Items() reads the tab that is open now, so the tab must be switched before each
            // call. Cells with an ad panel are passed over and don't use up the count.
            for (SandboxItem* item : window->Items())
                if (count > 0 && !item->AdPanelShown()) {
                    item->Click();
                    --count;
                }
        };
        clickFree(3);
        window->SetActiveTab(SandboxWindow::AlliesTab);
        clickFree(2);
        window->Hide();
        for (const Ref<Nextbot>& n : level->Nextbots)
            if (Nextbot* bot = n.Get()) bot->SandboxCanMove = true;
        for (const Ref<GameObject>& a : level->Allies)
            if (GameObject* o = a.Get())
                if (Allies* ally = o->GetComponent<Allies>()) ally->SandboxCanMove = true;
    }
    if (_step == SandboxWindow::TabCount + 1 && !_alliesShot) {
        for (const Ref<GameObject>& a : level->Allies) {
            Allies* ally = a.Get() ? a->GetComponent<Allies>() : nullptr;
            Animator* anim = ally ? ally->GetComponentInChildren<Animator>() : nullptr;
            if (!anim) continue;
            // The shot waits until 0.3 of the attack has played, so that the strike is under way
            // in the picture.
            const AnimatorStateInfo s = anim->GetCurrentAnimatorStateInfo(0);
            if (s.IsName("Attack") && s.normalizedTime >= 0.3f) {
                _alliesShot = true;
                Shoot("allies");
                break;
            }
        }
        // If no ally has been caught attacking by 20 s, the shot is taken anyway; otherwise the
        // tour would never reach the building piece.
        if (!_alliesShot && _clock >= 20.0f) {
            _alliesShot = true;
            Shoot("allies");
        }
        if (_alliesShot) {
            // The building piece: a container 8 m ahead, two nextbots behind it; the player
            // steps back so the piece and the walk round it are in view.
            ++_step;
            // The loop runs over a copy, so it stays valid whatever destroying an object does to
            // the level's own list.
            const std::vector<Ref<GameObject>> allies = level->Allies;
            for (const Ref<GameObject>& a : allies)
                if (GameObject* o = a.Get()) Destroy(o);
            level->Allies.clear();
            const std::vector<Ref<Nextbot>> bots = level->Nextbots;
            for (const Ref<Nextbot>& n : bots)
                if (Nextbot* bot = n.Get()) Destroy(bot->GetGameObject());
            level->Nextbots.clear();
            ConstructObjectPreset piece;
            piece.Name = "Container";
            piece.Type = ConstructType::Container;
            for (const ConstructObjectPreset& p : Configuration::Data().ConstructObjects())
                if (p.Type == ConstructType::Container) piece = p;
            window->SelectItem(piece);
            const Transform* t = player->GetTransform();
            // With the height removed and the length brought back to 1, the 14 m below are
            // measured along the ground even if the player looks up or down.
            Vector3 f = t->Forward();
            f.y = 0;
            f = Vec3::Normalized(f);
            for (int side : {-1, 1}) {
                const Vector3 at = t->Position() + f * 14.0f + Vec3::Cross(f, Vector3(0, 1, 0)) * float(side);
                // The sides -1 and 1 pick presets 3 and 5, so the configuration must hold at least
                // six nextbots.
                if (Nextbot* bot = level->SpawnNextbot(Configuration::Data().Nextbots()[size_t(4 + side)], at, 0)) {
                    bot->SetPlayerType(PlayerType::Nextbot);
                    level->Nextbots.emplace_back(bot);
                    bot->SandboxCanMove = true;
                }
            }
            _constructClock = 0.0f;
        }
    }
    // A negative value means the timer is off. It is set to 0 above, runs for 2.2 s, and goes back
    // to -1 so that the shot is taken once.
    if (_constructClock >= 0.0f && (_constructClock += Time::deltaTime) >= 2.2f) {
        _constructClock = -1.0f;
        Shoot("construct");
    }
}

}  // namespace game
