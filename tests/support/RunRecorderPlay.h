#pragma once

#include <functional>
#include <string>

#include "app/Replay.h"

class FrameDriver;

// Plays `solution` on level `level` of the list as the game's own loop feeds the recorder of the
// player's runs: the level entered as the level select does, the input as a fresh game's, then
// frame by frame the solution's input, `runs->BeginFrame` and the frame with `runs` as the input
// devices (the first frame, which enters the level, again until the screen left lets it in).
// Ends as the level asks for another screen (its win) or the solution runs out.
// `afterFrame`, if given, runs after every frame.
void PlayThroughRunRecorder(const std::string& level, const Replay& solution, FrameDriver& driver,
                            InputRecorder* runs, const std::function<void()>& afterFrame = nullptr);

// Steps 1/60 s frames until the level being played has been left (a win is kept as it is left),
// at most `frames` of them.
void StepUntilTheLevelIsLeft(FrameDriver& driver, int frames = 600);
