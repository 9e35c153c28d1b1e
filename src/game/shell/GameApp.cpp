#include "game/shell/GameApp.h"

#include <algorithm>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UI.h"
#include "game/data/GameStatusHelper.h"
#include "game/match/Level.h"
#include "game/match/MapBuilder.h"
#include "game/maps/MapKinds.h"
#include "game/match/MatchSummary.h"
#include "game/match/MatchTemplates.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/services/AdManager.h"
#include "game/services/AM_Analytics.h"
#include "game/services/AnalyticsFile.h"
#include "game/services/AnalyticsUploader.h"
#include "game/services/ConnetionChecker.h"
#include "game/services/FBSetup.h"
#include "game/services/FB_Analytics.h"
#include "game/services/GA_Analytics.h"
#include "game/services/GDPR.h"
#include "game/services/MapTimeEvents.h"
#include "game/services/ServiceSettings.h"
#include "game/ui/Interface.h"
#include "game/ui/LoadingWindow.h"
#include "game/shell/Map.h"
#include "game/ui/MatchStart.h"
#include "game/shell/MusicBed.h"
#include "game/shell/SaveSoak.h"
#include "game/ui/Settings.h"
#include "game/tools/Sounds.h"
#include "game/ui/match/CompleteWindow.h"
#include "game/ui/match/FailWindow.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/PauseWindow.h"
#include "game/ui/match/RespawnWindow.h"
#include "game/ui/match/ScoreboardWindow.h"
#include "game/ui/match/SpectatingWindow.h"
#include "game/ui/menu/LeaderboardWindow.h"
#include "game/ui/menu/ConsentPanel.h"
#include "game/ui/menu/MenuEntryFrame.h"
#include "game/ui/menu/MenuWindow.h"
#include "game/ui/menu/ProfileWindow.h"
#include "game/ui/menu/QuestsWindow.h"
#include "game/ui/menu/RateUsWindow.h"
#include "game/ui/menu/RouletteWindow.h"
#include "game/ui/menu/RankShowcase.h"
#include "game/ui/match/InteractShowcase.h"
#include "game/ui/menu/SandboxShowcase.h"
#include "game/ui/menu/SandboxWindow.h"
#include "game/ui/menu/SettingsWindow.h"
#include "game/ui/menu/StoreWindow.h"

namespace game {

using namespace engine;
using namespace engine::ui;

void RegisterGameTemplates() {
    RegisterMapTemplates();
    RegisterMatchTemplates();
}

namespace {
/// A window whose content arrives with its own feature: a full-screen element, hidden.
template <typename T>
T* PlainWindow(RectTransform* root, const char* name) {
    RectTransform* rt = UIFactory::Element(name, root);
    rt->StretchToParent();
    T* window = rt->GetGameObject()->AddComponent<T>();
    rt->GetGameObject()->SetActive(false);
    return window;
}

// Builds the windows under one canvas, where a later sibling covers an earlier one, so the order
// of creation decides what lies on top. Inserting or moving a window changes what it covers. The
// canvas order of 10 leaves room above for others, such as the sponsor break at 1000.
Interface* BuildInterface() {
    GameObject* object = GameObject::Create("Interface");
    Interface* ui = object->AddComponent<Interface>();
    Canvas* canvas = UIFactory::CreateCanvas("InterfaceCanvas", 10);
    canvas->GetTransform()->SetParent(object->GetTransform(), false);
    auto* root = canvas->GetComponent<RectTransform>();

    WindowsPreset w;
    w.Menu.Reset(MenuWindow::Create(root));
    w.Game.Reset(GameWindow::Create(root));
    w.Leaderboard.Reset(LeaderboardWindow::Create(root));
    w.Scoreboard.Reset(ScoreboardWindow::Create(root));
    w.Respawn.Reset(RespawnWindow::Create(root));
    w.Spectating.Reset(SpectatingWindow::Create(root));
    w.Complete.Reset(CompleteWindow::Create(root));
    w.Fail.Reset(FailWindow::Create(root));
    w.Store.Reset(PlainWindow<StoreWindow>(root, "StoreWindow"));
    w.Roulette.Reset(PlainWindow<RouletteWindow>(root, "RouletteWindow"));
    w.Quests.Reset(PlainWindow<QuestsWindow>(root, "QuestsWindow"));
    w.Sandbox.Reset(SandboxWindow::Create(root));
    // The menu's entry points open these over its panels; their content grows inside the frame.
    w.Store->Build(BuildMenuEntryFrame(w.Store.Get(), "STORE"));
    // The quests also receive the menu's object, so the menu has to exist by now.
    w.Quests->Build(BuildMenuEntryFrame(w.Quests.Get(), "DAILY QUESTS"), w.Menu->GetGameObject());
    w.Roulette->Build(BuildMenuEntryFrame(w.Roulette.Get(), "FORTUNE WHEEL"));
    w.Pause.Reset(PauseWindow::Create(root));
    // The settings open over the pause overlay.
    w.Settings.Reset(SettingsWindow::Create(root));
    w.RateUs.Reset(RateUsWindow::Create(root));
    w.Menu->SetProfileWindow(ProfileWindow::Create(root));
    // The loading screen covers everything else.
    w.Loading.Reset(LoadingWindow::Create(root));
    // ... except the leaderboard, whose rows join over the loading screen as players arrive.
    w.Leaderboard->GetTransform()->SetAsLastSibling();
    // The settings, opened over a running match, cover the leaderboard too.
    w.Settings->GetTransform()->SetAsLastSibling();
    ui->SetWindows(w);
    return ui;
}
}  // namespace

GameApp* GameApp::Build(const CommandLine& commandLine) {
    RegisterGameTemplates();
    Scene::BuildScope build(*Scene::Current());

    GameObject* services = GameObject::Create("Services");
    // First use of the saved state: it loads here and creates its one lifetime helper.
    services->AddComponent<Settings>();
    // The connectivity monitor first: the ad gateway subscribes to it when it starts.
    GameObject::Create("ConnetionChecker", services->GetTransform())->AddComponent<ConnetionChecker>();
    services->AddComponent<AdManager>();
    GameObject* soundObject = GameObject::Create("Sounds", services->GetTransform());
    AudioSource* source = soundObject->AddComponent<AudioSource>();
    // A blend of 0 makes the source flat: interface sounds do not fade with distance from the
    // listener.
    source->spatialBlend = 0.0f;
    source->playOnAwake = false;
    Sounds* sounds = soundObject->AddComponent<Sounds>();
    sounds->SetPresets(Sounds::DefaultPresets());
    GameObject::Create("Music", services->GetTransform())->AddComponent<MusicBed>();

    // Built before the consent part, because the consent panel is attached inside the menu window.
    Interface* ui = BuildInterface();

    // Consent: the panel sits in the menu; the look-up starts with the first frame.
    const ServiceSettings serviceSettings = LoadServiceSettings();
    GDPR* gdpr = GameObject::Create("GDPR", services->GetTransform())->AddComponent<GDPR>();
    gdpr->endpoint = serviceSettings.geoEndpoint;
    gdpr->privacyUrl = serviceSettings.privacyUrl;
    gdpr->termsUrl = serviceSettings.termsUrl;
    // The last argument tells the panel whether an analytics address is configured at all; with an
    // empty endpoint it is false.
    if (MenuWindow* menu = ui->Windows().Menu.Get())
        BuildConsentPanel(menu->GetGameObject()->GetComponent<RectTransform>(), *gdpr,
                          !serviceSettings.analyticsEndpoint.empty());
    if (ConnetionChecker* checker = ConnetionChecker::Instance()) {
        // Looks the interface up on each call instead of capturing it, so the answer is simply
        // false when the interface or its menu is gone.
        checker->menuOpen = [] {
            const Interface* i = Interface::Instance();
            return i && i->Windows().Menu && i->Windows().Menu->Opened();
        };
        checker->returnToMenu = [] { ReturnToMenu(); };
    }
    // Analytics senders: they write to the data folder, and to the configured address
    // (none by default) once the consent check allows it.
    AnalyticsFile::ResetCounts();
    // The counts are reset before any sender exists, so the summary covers the reports of this run
    // alone.
    GameObject* analytics = GameObject::Create("Analytics", services->GetTransform());
    AnalyticsUploader* uploader = analytics->AddComponent<AnalyticsUploader>();
    uploader->endpoint = serviceSettings.analyticsEndpoint;
    Ref<GDPR> consent(gdpr);
    // Asked through a Ref rather than a raw pointer: if the consent object is destroyed, the test
    // fails and the answer becomes false, so sending stays off without a consent check to allow
    // it.
    uploader->sendingAllowed = [consent] { return consent && consent->SendingAllowed(); };
    analytics->AddComponent<FBSetup>();
    analytics->AddComponent<GA_Analytics>();
    analytics->AddComponent<FB_Analytics>();
    analytics->AddComponent<AM_Analytics>();

    GameObject* mapObject = GameObject::Create("Map");
    Map* host = mapObject->AddComponent<Map>();
    // The lobby is hidden at once and handed to the map host. When it cannot be instantiated the
    // host simply gets none, and the build goes on.
    if (GameObject* lobby = Resources::Instantiate("Maps/Lobby", mapObject->GetTransform())) {
        lobby->SetActive(false);
        host->SetLobbyObject(lobby);
    }

    GameApp* app = GameObject::Create("Game")->AddComponent<GameApp>();
    // Start and Update read this copy, so it has to be stored before the first frame runs. The
    // caller's own CommandLine need not outlive Build.
    app->_commandLine = commandLine;
    if (commandLine.autoplay) Scene::Current()->System<AutoplayBot>();
    SandboxShowcase::AttachIfAsked();
    RankShowcase::AttachIfAsked();
    InteractShowcase::AttachIfAsked();
    if (commandLine.saveSoak) GameObject::Create("SaveSoak")->AddComponent<SaveSoak>();
    return app;
}

void GameApp::Start() {
    if (_commandLine.map.empty()) return;  // the map host opens the menu
    const auto map = EnumParse<MapType>(_commandLine.map);
    if (!map || *map == MapType::None) return Log::Failed("Unknown map: {0}; staying in the menu", _commandLine.map);
    Interface* ui = Interface::Instance();
    MenuWindow* menu = ui ? ui->Windows().Menu.Get() : nullptr;
    if (!menu) return;
    menu->SelectedMap = *map;
    // The menu never showed to pick a side: the human one unless the command line names another.
    if (menu->SelectedPlayer == PlayerType::None) menu->SelectedPlayer = PlayerType::Human;
    if (!_commandLine.side.empty())
        if (auto side = EnumParse<PlayerType>(_commandLine.side)) {
            if (MapOffersSide(*map, *side)) menu->SelectedPlayer = *side;
            else Log::Error(_commandLine.side + " does not fit on " + _commandLine.map + "; playing as Human");
        }
    if (_commandLine.autoplay) AutoplayBot::ChooseStartWeapon(*menu);
    StartMatch(true);
}

void GameApp::Update() {
    if (_commandLine.rounds <= 0) return;
    Map* map = Map::Instance();
    Level* level = map ? map->CurrentLevel() : nullptr;
    if (!level || int(level->Book().Rounds().size()) < _commandLine.rounds) return;
    // The last round's reward is taken first (a video may be playing for it), for at
    // most a minute; then a moment on the round-end window before the run ends.
    _rewardWaitFor += Time::unscaledDeltaTime;
    const Interface* ui = Interface::Instance();
    const RespawnWindow* window = ui ? ui->Windows().Respawn.Get() : nullptr;
    if (window && window->RewardPanelShown() && _rewardWaitFor < 60.0f) return;
    _roundsDoneFor = std::max(_roundsDoneFor, 0.0f) + Time::unscaledDeltaTime;
    if (_roundsDoneFor >= 3.0f)
        if (Engine* engine = Engine::Current()) engine->Quit();
}

// Extends the match summary with the state of the services. Sections whose service is absent are
// left out altogether, so a reader of the file has to test for keys such as "rewarded_videos",
// "analytics_upload" and "consent".
std::string GameApp::SummaryJson() const {
    // Map, side, frames, the listed nextbots and humans, and the local player.
    nlohmann::json j = MatchSummaryJson();
    Interface* ui = Interface::Instance();
    j["gameStatus"] = ui ? EnumName(ui->GameStatus()) : "";
    j["levelLoaded"] = Map::Instance() && Map::Instance()->CurrentLevel() != nullptr;
    if (AdManager* ads = AdManager::Instance()) {
        const AdManager::VideoCounts& c = ads->Counts();
        j["rewarded_videos"] = {{"requested", c.requested},
                                {"shown", c.shown},
                                {"rewarded", c.rewarded},
                                {"closed_early", c.closedEarly}};
    }
    // Reports each analytics service received (they stay in the data folder).
    nlohmann::json reports = nlohmann::json::object();
    for (const auto& [service, count] : AnalyticsFile::ReportCounts()) reports[service] = count;
    // Always present: the reports start as an empty object, so a run without any gives {} where a
    // default json value would give null.
    j["analytics"] = reports;
    // Written only with a configured address; without one, zeros here would look like an upload
    // that had been tried.
    if (const AnalyticsUploader* uploader = AnalyticsUploader::Instance(); uploader && !uploader->endpoint.empty()) {
        const AnalyticsUploader::Counts& c = uploader->GetCounts();
        j["analytics_upload"] = {{"batches_sent", c.batchesSent},
                                 {"reports_sent", c.reportsSent},
                                 {"batches_failed", c.batchesFailed},
                                 {"reports_dropped", c.reportsDropped},
                                 {"queued", uploader->Queued()}};
    }
    if (GDPR* consent = FindObjectOfType<GDPR>(true)) {
        // The panel reference is tested first, as the consent object can exist without a panel
        // when there was no menu to build it in.
        const bool panel = consent->panelGDPR && consent->panelGDPR->ActiveSelf();
        j["consent"] = {{"checked", consent->CheckDone()}, {"accepted", consent->Accepted()}, {"panel", panel}};
    }
    return j.dump(2);
}

void GameApp::OnApplicationQuit() {
    if (_summaryWritten || _commandLine.summaryJson.empty()) return;
    // Set before the work begins, so a second quit call, even one arriving during the save, writes
    // nothing more.
    _summaryWritten = true;
    // The quit's save first, so that the report counts it; the same for the map's time report.
    GameStatusHelper::SaveForQuit();
    // Called by hand because the engine's own order of quit calls might reach these timers after
    // this one, too late for their reports to be counted.
    for (MapTimeEvents* timer : FindObjectsOfType<MapTimeEvents>()) timer->OnApplicationQuit();
    std::ofstream out(_commandLine.summaryJson, std::ios::trunc);
    out << SummaryJson() << "\n";
    // A file that could not be opened leaves the stream failed, which turns the write above into
    // nothing, so this one test also covers a failed open.
    if (!out) Log::Error("Summary cannot be written: " + _commandLine.summaryJson);
}

}  // namespace game
