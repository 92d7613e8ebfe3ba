#pragma once

#include <string>

#include "app/Replay.h"

// The player's best run of each level: every play of a level is recorded from the frame that
// enters it (or restarts its timer), and a win faster than the run kept for the level replaces
// it, in replays/<Level>.txt beside the save file. The file is a replay with its time in a comment
// line ("# time <seconds>"); it is written atomically, so a crash while writing leaves the old run
// whole (and a stray .tmp that nothing reads). Each frame of it holds where the player stood at
// its end, the path the level's ghost retraces while the player races it.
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
// LevelStarted also reads the kept run's path for the ghost.
void LevelStarted();
// The level's every update: the run's clock, the time its places are recorded at and its ghost
// goes by. Simulated time, so a pause stops it.
void AdvanceRun(float dt);
float RunTime();
// Puts the ghost of the kept run in the level just built, where the run's player stood at this
// time of the run: when the options show it, the level has a kept run with a path (a run kept
// before paths were has none) and the level is played, not watched.
void ShowGhost();
void LevelEnded(int levelIndex, bool won, float time);

// Whether level `index` has a kept run; watching it from the level select.
bool HasRun(int index);
bool Watch(int index);
}
