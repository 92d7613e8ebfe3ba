#pragma once

#include <string>

#include "ui/RunResults.h"

// The playable level's run: the timer, what the run costs, the campaign run it belongs to, the
// run's HUD lines and, once the level is won, its records and the result the win screen shows.
// Called by GenericLevel at fixed points; the state lives in runTally (RunTally.h) and in
// campaignRun and lastRun (ui/RunResults.h).

// From Init, once the level is read and the player placed. `fromStart`: the player starts at the
// level's start (not at a checkpoint after a death), so a new run begins unless the restart key
// keeps the old one. Also puts the timer and the pastes left on the HUD.
void BeginLevelRun(int levelIndex, bool fromStart, bool keepRun);
// From Update, with the step's dt: the timer grows with simulated time until the goal is
// reached; a run that sees an assist on is marked; the HUD lines follow.
void TickLevelRun(float dt);
// The restart key, or the pause menu's restart.
void CountRestart();
// From Shutdown: the run's counts go into the statistics; a won run's time and score are offered
// as records (an assisted one never becomes one) and become lastRun.
void EndLevelRun(int levelIndex, int levelScore, bool won);

// The pastes-left text beside the clipboard, "x3" (as the level's signs count pastes), "endless"
// while pasting uses nothing up, and empty when the clipboard holds nothing.
std::string PastesLeftText();
