#pragma once

#include <cstdint>

#include "input/Input.h"

// What the assist screen offers. Invulnerability, air jumps and endless pastes are the developer
// keys' own switches in DebugFlags (C+6, C+7, C+8), so either way of turning one on is the same
// switch; game speed and reduced flashing are the assist's own. Written by the assist screen and
// the save data, read by the frame driver (speed), the lose sequence (flashing) and the level,
// which marks a run assisted.
struct AssistSettings
{
    int speedPercent = 100;        // the simulation runs at this share of real time
    bool reducedFlashing = false;  // no screen-wide bursts, softer fades

    void Reset() { *this = AssistSettings{}; }
};
extern AssistSettings assist;

// The switches the developer keys turned on (C+digit), one-shots included, since the playable
// level last cleared it: a run it saw them in is assisted. Written by the hot keys.
struct DeveloperKeysUsed
{
    uint32_t bits = 0;

    void Reset() { bits = 0; }
};
extern DeveloperKeysUsed developerKeysUsed;

inline constexpr int kSlowestGameSpeed = 50;
inline constexpr int kFullGameSpeed = 100;
inline constexpr int kGameSpeedStep = 10;

// The switches of DebugFlags the assist screen turns on and off.
inline constexpr uint32_t kAssistSwitches =
    DebugFlag::Invulnerable | DebugFlag::InfiniteJump | DebugFlag::UnlimitedPaste;
// Everything that makes a level easier than it is: a run that saw any of these, or a slowed game,
// is assisted. Reduced flashing changes only the looks and is not among them.
inline constexpr uint32_t kAdvantageFlags = kAssistSwitches | DebugFlag::FlyMode | DebugFlag::WinNow |
                                            DebugFlag::SkipLevel | DebugFlag::SkipArmed;

// `percent` moved by `steps` steps of 10, kept within 50 to 100 and on the steps.
int StepGameSpeed(int percent, int steps);
// The factor the frame's dt is simulated with: speedPercent as a fraction, kept within range.
float GameSpeedFactor();
// Whether anything that eases the game is on now.
bool AssistInUse();
// Turns one of kAssistSwitches on or off.
void SetAssistSwitch(uint32_t bit, bool on);
