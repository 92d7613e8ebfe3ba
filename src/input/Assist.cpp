/*
 * Rounds the stored speed to a valid step on every read, and masks switch changes so other debug
 * bits stay untouched.
 */
#include "input/Assist.h"

#include <algorithm>

AssistSettings assist;
DeveloperKeysUsed developerKeysUsed;

int StepGameSpeed(int percent, int steps)
{
    // Rounds to the nearest step: 74 gives 79 / 10 * 10 = 70, 75 gives 80.
    const int snapped = (percent + kGameSpeedStep / 2) / kGameSpeedStep * kGameSpeedStep;
    return std::clamp(snapped + steps * kGameSpeedStep, kSlowestGameSpeed, kFullGameSpeed);
}

float GameSpeedFactor()
{
    return static_cast<float>(StepGameSpeed(assist.speedPercent, 0)) / 100.0f;
}

bool AssistInUse()
{
    return (DebugFlags & kAdvantageFlags) != 0 || GameSpeedFactor() < 1.0f;
}

void SetAssistSwitch(uint32_t bit, bool on)
{
    bit &= kAssistSwitches;
    if (on)
        DebugFlags |= bit;
    else
        DebugFlags &= ~bit;
}
