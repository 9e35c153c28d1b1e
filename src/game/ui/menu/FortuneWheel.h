#pragma once
/// The fortune wheel's rules, apart from its window: the draw, the sector it
/// lands on, the highlight's timing, where each sector sits, and the prizes.
///
/// A spin draws a number of highlight steps; the highlight visits sector
/// step % count for every step from 0 to the last, so the last step's sector is
/// the drawn sector by construction. The draw never ends on the "try again"
/// sector (7): such a draw takes one step more.
#include <functional>
#include <string>

namespace game {

struct FortuneWheel {
    static constexpr int kSectors = 8;
    static constexpr int kSpinPrice = 300;
    /// The sector a spin never stops on.
    static constexpr int kNeverSector = 7;
    static constexpr int kMinSteps = 60, kMaxSteps = 79;
    /// Wait of a step when the curve reads 0.
    static constexpr float kLongestStep = 0.3f;

    /// A uniform draw in kMinSteps..kMaxSteps (the engine's random numbers, or the test hook).
    static int DrawSteps();
    /// Replaces the draw (an empty function puts the random draw back).
    static void SetDrawForTests(std::function<int()> draw);
    /// One step more when `steps` would stop on the never sector.
    static int AdjustSteps(int steps, int count = kSectors);
    /// The sector the highlight stops on after `steps`.
    static int SectorOf(int steps, int count = kSectors);
    /// The slowdown: 1 at the start (no wait), 0 at the end (the longest wait).
    static float SpeedCurve(float t);
    /// The wait after step `step` of `steps`: (1 - curve(step / steps)) x kLongestStep,
    /// the curve clamped to [0, 1].
    static float StepWait(int step, int steps, const std::function<float(float)>& curve = SpeedCurve);

    /// A sector's centre, in degrees clockwise from the top; and the sector at an angle.
    static float SectorAngle(int sector, int count = kSectors);
    static int SectorAtAngle(float degrees, int count = kSectors);

    enum class PrizeKind { Nothing, Weapon, NextbotSkin, HumanSkin, HumanPoints, NextbotPoints, Gold };
    struct Prize {
        PrizeKind kind = PrizeKind::Nothing;
        /// The weapon or skin id, or the points or gold added.
        int value = 0;
    };
    /// What a sector gives now (Nothing for an owned weapon or when every skin is owned).
    static Prize PrizeOf(int sector);
    /// Gives a sector's prize and saves at once; returns what was given.
    static Prize PayPrize(int sector);
    /// The short caption under the sector's picture on the wheel ("+50", "GOLD", ...).
    static std::string SectorCaption(int sector);
    /// The picture of what the sector gives now (a weapon's icon, the next skin's preview);
    /// empty for the try-again sector.
    static std::string SectorPicture(int sector);
    /// What a paid prize says to the player.
    static std::string PrizeText(const Prize& prize);
};

}  // namespace game
