/*
 * Compares run times and words them for the screens, and defines the shared run and option state.
 * CompareSplit and FormatTimeDifference both subtract times already rounded by Millis, so look and
 * sign agree whenever a best time exists.
 */
#include "ui/RunResults.h"

#include <cmath>
#include <cstdlib>

#include "ui/LevelSelectRules.h"

PlayerOptions playerOptions;
CampaignRun campaignRun;
RunResult lastRun;
LevelStatistics (*levelStatisticsOf)(int index) = nullptr;

namespace
{
// 12.3454 and 12.3446 both round to 12345, so they compare as even.
long long Millis(float seconds)
{
    return std::llround(static_cast<double>(seconds) * 1000.0);
}
}

SplitLook CompareSplit(float time, float best)
{
    // The negated test also catches a NaN best, along with zero and below.
    if (!(best > 0.0f))
        return SplitLook::NoBest;
    const long long difference = Millis(time) - Millis(best);
    if (difference < 0)
        return SplitLook::Ahead;
    return difference > 0 ? SplitLook::Behind : SplitLook::Even;
}

glm::vec3 SplitColour(SplitLook look)
{
    switch (look)
    {
    case SplitLook::Ahead:
        return {0.35f, 1.0f, 0.45f};
    case SplitLook::Behind:
        return {1.0f, 0.35f, 0.35f};
    // Even and NoBest share white.
    default:
        return {1.0f, 1.0f, 1.0f};
    }
}

std::string FormatTimeDifference(float time, float best)
{
    const long long difference = Millis(time) - Millis(best);
    const char sign = difference < 0 ? '-' : difference > 0 ? '+' : ' ';
    std::string text(1, sign);
    return text + FormatLevelTime(static_cast<float>(std::llabs(difference)) / 1000.0f);
}

std::string TimerText(float seconds)
{
    return "Time " + FormatLevelTime(seconds);
}

std::string FullRunText(float seconds)
{
    return "Full run " + FormatLevelTime(seconds);
}
