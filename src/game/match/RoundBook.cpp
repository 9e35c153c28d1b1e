/*
 * Works out the state and result of a round by walking the level's two participant lists and then
 * adding the local player, who is handled apart from them. Empty references are skipped. Counts
 * and scores are computed afresh on each call; the finished rounds are what is kept, and a new
 * record is built from the earlier ones.
 */
#include "game/match/RoundBook.h"

#include <algorithm>

#include "game/agents/Human.h"
#include "game/agents/Nextbot.h"
#include "game/match/Level.h"
#include "game/player/Player.h"

namespace game {

using namespace engine;

RoundBook::LivingCounts RoundBook::CountLiving() const {
    LivingCounts c;
    for (const Ref<Human>& h : _level.Humans)
        if (h && !h->IsDead()) ++c.humans;
    for (const Ref<Nextbot>& n : _level.Nextbots)
        if (n && !n->IsDead()) ++c.nextbots;
    if (Player* p = Player::Instance(); p && !p->IsDead()) {
        if (p->PlayerType() == PlayerType::Human) ++c.humans;
        else ++c.nextbots;
    }
    return c;
}

RoundWinner RoundBook::DecideRoundWinner() const {
    if (_level.CurrentGameType() == GameType::Deathmatch) {
        // The living count includes the player, who is taken out again by the same side test that
        // added him. With two humans, one of them the player, against two nextbots, it compares 1
        // with 2 and the nextbots win.
        LivingCounts ai = CountLiving();
        if (Player* p = Player::Instance(); p && !p->IsDead()) {
            if (p->PlayerType() == PlayerType::Human) --ai.humans;
            else --ai.nextbots;
        }
        return ai.humans >= ai.nextbots ? RoundWinner::Humans : RoundWinner::Nextbots;
    }
    const SideScores scores = CountSideScores();
    return scores.humans > scores.nextbots ? RoundWinner::Humans : RoundWinner::Nextbots;
}

RoundBook::SideScores RoundBook::CountSideScores() const {
    SideScores s;
    for (const Ref<Human>& h : _level.Humans)
        if (h && h->PlayerInfo()) s.humans += h->PlayerInfo()->Score;
    for (const Ref<Nextbot>& n : _level.Nextbots)
        if (n && n->PlayerInfo()) s.nextbots += n->PlayerInfo()->Score;
    if (Player* p = Player::Instance(); p && p->PlayerInfo()) {
        if (p->PlayerType() == PlayerType::Human) s.humans += p->PlayerInfo()->Score;
        else if (p->PlayerType() == PlayerType::Nextbot) s.nextbots += p->PlayerInfo()->Score;
    }
    return s;
}

const RoundRecord& RoundBook::RecordRoundEnd(RoundEndReason reason, float durationS) {
    RoundRecord r;
    r.reason = reason;
    r.durationS = durationS;
    r.winner = reason == RoundEndReason::Mission ? RoundWinner::None : DecideRoundWinner();
    const SideScores scores = CountSideScores();
    r.humansScore = scores.humans;
    r.nextbotsScore = scores.nextbots;
    if (const Player* p = Player::Instance()) {
        // The player's totals run over the whole match, so the earlier rounds are subtracted: 7
        // kills with 3 and 2 already recorded leave 2 for this round.
        int kills = p->KillsInMatch, deaths = p->DeathsInMatch;
        for (const RoundRecord& before : _rounds) {
            kills -= before.playerKills;
            deaths -= before.playerDeaths;
        }
        r.playerKills = std::max(0, kills);
        r.playerDeaths = std::max(0, deaths);
    }
    _rounds.push_back(r);
    // The reference points into the vector, so it holds until the next round is recorded.
    return _rounds.back();
}

}  // namespace game
