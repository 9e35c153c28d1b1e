#include <nlohmann/json.hpp>

#include "game/match/MatchSummary.h"

#include "game/agents/Allies.h"
#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/data/DailyQuests.h"
#include "game/data/Saves.h"
#include "game/match/Level.h"
#include "game/match/LootManager.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/player/PlayerUi.h"
#include "game/match/LevelHost.h"

namespace game {

using nlohmann::json;

namespace {

/// The report entry of a computer participant: its name, its figures and its round score.
json ParticipantJson(const PlayersCore& p) {
    const ParticipantStats& s = p.Stats();
    return {{"name", p.PlayerInfo() ? p.PlayerInfo()->Name : ""},
            {"kills", s.kills},
            {"deaths", s.deaths},
            {"score", p.PlayerInfo() ? p.PlayerInfo()->Score : 0},
            {"shots", s.shots},
            {"distance_m", s.distanceM},
            {"longest_still_s", s.longestStillS},
            {"longest_still_at", {s.longestStillAt.x, s.longestStillAt.y, s.longestStillAt.z}}};
}

/// `text` with every byte that is not part of a whole UTF-8 character read as '?' (the
/// bytes of a damaged file quoted in a log line, a line cut inside a character): the
/// report is JSON, which carries UTF-8 only.
std::string ValidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool whole = length > 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (whole && length > 1) {
            // No overlong forms, no surrogates, nothing past U+10FFFF.
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            if (length == 2) whole = c >= 0xC2;
            if (length == 3) whole = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
            if (length == 4) whole = c <= 0xF4 && !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
        }
        if (whole) {
            out.append(text, i, length);
            i += length;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

}  // namespace

json MatchSummaryJson() {
    const MatchSelection selection = CurrentSelection();
    json out;
    out["map"] = EnumName(selection.map);
    out["side"] = EnumName(selection.side);
    out["frames"] = engine::Time::frameCount;
    out["nextbots"] = json::array();
    out["humans"] = json::array();
    out["allies"] = json::array();
    out["rounds"] = json::array();
    if (Level* level = LevelNow()) {
        if (IsMissionMap(selection.map)) {
            // The mission of this level (a restart makes a new one; `fails` counts the lost ones).
            const char* outcome = "none";
            switch (level->Waves().CurrentMissionOutcome()) {
                case MissionWaves::MissionOutcome::Running: outcome = "running"; break;
                case MissionWaves::MissionOutcome::Complete: outcome = "complete"; break;
                case MissionWaves::MissionOutcome::Failed: outcome = "failed"; break;
                default: break;
            }
            out["waves"] = {{"reached", level->Waves().WavesReached()},
                            {"outcome", outcome},
                            {"survived", level->Waves().SurvivedWaves()},
                            {"count", level->Waves().WavesCount()},
                            {"fails", MissionWaves::MissionFails},
                            {"continues", MissionWaves::MissionContinues},
                            {"best_reached", MissionWaves::BestWavesReached}};
            // Every wave played in the run, attempt after attempt.
            json plays = json::array();
            for (const WavePlay& w : level->Waves().WaveLogNow())
                plays.push_back({{"attempt", w.attempt},
                                 {"wave", w.wave},
                                 {"timed", w.timed},
                                 {"result", w.result},
                                 {"seconds", w.seconds},
                                 {"kills", w.kills},
                                 {"player_deaths", w.playerDeaths},
                                 {"player_health_lost", w.playerHealthLost}});
            out["waves"]["played"] = std::move(plays);
        }
        for (const RoundRecord& r : level->Book().Rounds())
            out["rounds"].push_back({{"winner", RoundWinnerName(r.winner)},
                                     {"reason", RoundEndReasonName(r.reason)},
                                     {"gold_paid", r.goldPaid},
                                     {"duration_s", r.durationS},
                                     {"humans_score", r.humansScore},
                                     {"player_kills", r.playerKills},
                                     {"player_deaths", r.playerDeaths},
                                     {"nextbots_score", r.nextbotsScore}});
        for (const auto& ref : level->Nextbots)
            if (Nextbot* bot = ref.Get()) {
                json entry = ParticipantJson(*bot);
                entry["kind"] = bot->IsToilet() ? "Toilet" : bot->IsHelicopter() ? "Helicopter" : bot->Info().Name;
                // How it hunted: time and pace with a target, and the longest stand with one.
                const Nextbot::ChaseFigures& c = bot->Chase();
                entry["chase_s"] = c.seconds;
                entry["chase_speed_mps"] = c.seconds > 0.0f ? c.distance / c.seconds : 0.0f;
                entry["top_chase_speed_mps"] = c.topSpeed;
                entry["longest_still_target_s"] = c.longestStill;
                if (bot->IsHelicopter()) entry["rockets"] = bot->RocketsFired;
                out["nextbots"].push_back(std::move(entry));
            }
        for (const auto& ref : level->Humans)
            if (Human* h = ref.Get()) {
                json entry = ParticipantJson(*h);
                entry["kind"] = "Human";
                out["humans"].push_back(std::move(entry));
            }
        // Sandbox allies still on the map (a dead one goes a second after its death).
        for (const auto& ref : level->Allies)
            if (const engine::GameObject* o = ref.Get())
                if (const Allies* a = o->GetComponent<Allies>()) {
                    json entry = ParticipantJson(*a);
                    entry["kind"] = o->Name();
                    entry["health"] = a->Health();
                    out["allies"].push_back(std::move(entry));
                }
    }
    if (Player* p = Player::Instance()) {
        const engine::Vector3 pos = p->GetTransform()->Position();
        out["player"] = {{"side", EnumName(p->PlayerType())},
                         {"health", p->Health()},
                         {"position", {pos.x, pos.y, pos.z}},
                         {"distance_m", p->Travel().DistanceMetres()},
                         {"longest_still_s", p->Travel().LongestStillSeconds()}};
        out["player"]["shots"] = p->ShotsInMatch();
        out["player"]["kills"] = p->KillsInMatch;
        out["player"]["deaths"] = p->DeathsInMatch;
        // Life lengths: ended by a death, and cut by a new round or by the end of the run.
        out["player"]["lives_died_s"] = p->LivesDiedS;
        json cut = p->LivesCutS;
        if (!p->IsDead()) cut.push_back(p->CurrentLifeS());
        out["player"]["lives_cut_s"] = std::move(cut);
        out["player"]["score"] = p->PlayerInfo() ? p->PlayerInfo()->Score : 0;
    } else {
        out["player"] = nullptr;
    }
    // Pickups taken, by kind, and who took them.
    out["pickups"] = json::object();
    for (const auto& [kind, count] : LootManager::TakenByKind()) out["pickups"][EnumName(kind)] = count;
    const LootManager::TakenBy& by = LootManager::TakenByWho();
    out["pickups_by"] = {{"player", by.player}, {"humans", by.humans}, {"nextbots", by.nextbots}};
    auto kinds = [](const std::map<LootType, int>& taken) {
        json o = json::object();
        for (const auto& [kind, count] : taken) o[EnumName(kind)] = count;
        return o;
    };
    out["pickups_by_kind"] = {{"player", kinds(by.playerKinds)},
                              {"humans", kinds(by.humanKinds)},
                              {"nextbots", kinds(by.nextbotKinds)}};
    // The error lines of the run (the first ones, each cut short) and how many there were.
    out["errors"] = json::array();
    for (const std::string& line : engine::Log::ErrorLines()) out["errors"].push_back(ValidUtf8(line));
    out["errors_count"] = engine::Log::ErrorCount();
    // Saves that reached the disk as a complete unit, and those that did not.
    out["saves"] = {{"written", Saves::SavesWritten()}, {"failed", Saves::SavesFailed()}};
    // The day's quests as the match left them.
    out["quests"] = json::array();
    const std::vector<QuestInfoPreset> quests = DailyQuests::ActiveQuests();
    for (int slot = 0; slot < int(quests.size()); ++slot)
        out["quests"].push_back({{"id", quests[size_t(slot)].Id},
                                 {"progress", DailyQuests::GetTaskValue(slot)},
                                 {"target", quests[size_t(slot)].TargetValue},
                                 {"reward_taken", DailyQuests::GetTaskRewardReceived(slot)}});
    return out;
}

}  // namespace game
