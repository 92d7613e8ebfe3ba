#include "ui/LevelSelectRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

std::string FormatLevelTime(float seconds)
{
    const long long total = std::max(0LL, std::llround(static_cast<double>(seconds) * 1000.0));
    const long long minutes = total / 60000;
    const long long secs = (total / 1000) % 60;
    const long long millis = total % 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%03lld", minutes, secs, millis);
    return text;
}

std::string FormatLevelScore(float score)
{
    std::ostringstream out;
    out << std::setw(5) << std::setfill('0');
    // Scores are whole numbers; printing them as such keeps a large one from turning into
    // exponent notation.
    if (std::floor(score) == score && std::fabs(score) < 1e15f)
        out << static_cast<long long>(score);
    else
        out << score;
    out << " pts";
    return out.str();
}

int LevelSelectBackgroundFrame(int levelCount, int index)
{
    const int distanceFromEnd = levelCount - index - 1;
    if (distanceFromEnd >= 10)
        return 3;
    if (distanceFromEnd < 0)
        return -1;
    return distanceFromEnd / 2 - 1;
}

int RightArrowTarget(int index, int levelCount, int top)
{
    const int next = index + 1;
    if (next < levelCount && next <= top)
        return next;
    return 0;
}

int LeftArrowTarget(int index, int levelCount, int top)
{
    if (index - 1 >= 0)
        return index - 1;
    return std::min(top, levelCount - 1);
}

int ContinueLevelIndex(int top, int levelCount)
{
    // "Top" counts the levels finished in order, so it is also the index of the first one not
    // yet finished; once the last is finished too, Top is the count and the last is played.
    if (top < 0 || levelCount <= 0)
        return -1;
    return std::min(top, levelCount - 1);
}
