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

/// One wave as it was played (a mission's restart plays its waves again): which attempt of
/// the run and which wave, how it ended ("passed", "lost", or "running" while it goes on),
/// how long it took and what it cost the local player.
struct WavePlay {
    int attempt = 1;
    /// 1-based.
    int wave = 1;
    bool timed = false;
    const char* result = "running";
    /// Game time when the wave was prepared, and seconds from then to its end.
    double startedAt = 0.0;
    float seconds = 0.0f;
    /// The local player's deaths (each one a Continue or the attempt's end), the health it
    /// lost and the nextbots killed during the wave.
    int playerDeaths = 0;
    float playerHealthLost = 0.0f;
    int kills = 0;
    /// The player's figures when the wave began (what the wave's are counted from).
    int deathsBefore = 0;
    float healthLostBefore = 0.0f;
};

/// "Humans", "Nextbots", "None".
const char* RoundWinnerName(RoundWinner winner);
/// "time", "wipeout", "mission".
const char* RoundEndReasonName(RoundEndReason reason);

}  // namespace game
