#pragma once
/// What one finished round came to: who won, why it ended, the gold it paid, how
/// long it lasted and each side's score. The level keeps one per round for the match report.
namespace game {

/// The side that won a round.
enum class RoundWinner { None, Humans, Nextbots };
/// Why a round ended: the clock ran out, one deathmatch side was wiped out, or a
/// mission finished.
enum class RoundEndReason { Time, Wipeout, Mission };

struct RoundRecord {
    RoundWinner winner = RoundWinner::None;
    RoundEndReason reason = RoundEndReason::Time;
    /// Gold the round-end window paid for this round (0 until it pays).
    int goldPaid = 0;
    /// Seconds of game time from the end of the countdown to the round's end.
    float durationS = 0.0f;
    /// Each side's kills in the round as the level counted them when it ended (the
    /// participants' scores go back to 0 with the next round).
    int humansScore = 0;
    int nextbotsScore = 0;
    /// The local player's kills and deaths since the previous round ended (0 without a player).
    int playerKills = 0;
    int playerDeaths = 0;
};

/// "Humans", "Nextbots", "None".
const char* RoundWinnerName(RoundWinner winner);
/// "time", "wipeout", "mission".
const char* RoundEndReasonName(RoundEndReason reason);

}  // namespace game
