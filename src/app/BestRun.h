#pragma once

#include <string>

#include "app/Replay.h"

// The player's best run of each level: every play of a level is recorded from the frame that
// enters it (or restarts its timer), and a win faster than the run kept for the level replaces
// it, in replays/<Level>.txt beside the save file. The file is a replay with its time in a comment
// line ("# time <seconds>"); it is written atomically, so a crash while writing leaves the old run
// whole (and a stray .tmp that nothing reads).
namespace BestRun
{
// <game folder>/replays/<name>.txt, or empty when there is no documents folder.
std::string Path(const std::string& levelName);
// The time a kept run file gives, or 0 when it has none or cannot be read.
float StoredTime(const std::string& path);
// Keeps `run` as the best of `levelName` when there is none yet or `time` beats it. True when
// it was written.
bool Offer(const std::string& levelName, float time, const Replay& run);

// The recorder of the player's runs, wrapping `inner`; the game installs it as the input devices
// at start-up (tests may install one over their own devices). One at a time.
InputRecorder* Install(InputDevices* inner);
void Uninstall();
InputRecorder* Recorder();

// The level tells: its timer starts (a fresh run is recorded), and it ends, won or not.
void LevelStarted();
void LevelEnded(int levelIndex, bool won, float time);

// Whether level `index` has a kept run; watching it from the level select.
bool HasRun(int index);
bool Watch(int index);
}
