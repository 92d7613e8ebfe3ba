#pragma once

#include <functional>
#include <string>

#include "app/Replay.h"

class FrameDriver;

// Plays `solution` on level `level` of the list as the game's own loop feeds the recorder of the
// player's runs: the level entered from the level select, the input as a fresh game's, then
// frame by frame the solution's input, `runs->BeginFrame` and the frame with `runs` as the input
// devices (the first frame, which enters the level, again until the screen left lets it in).
// Ends as the level asks for another screen (its win) or the solution runs out.
// `afterFrame`, if given, runs after every frame.
// `feed`, if given, takes each recorded input in place of the driver's devices (a test playing
// the run's keys on a pad).
using InputFeed = std::function<void(const ReplayInput&)>;
void PlayThroughRunRecorder(const std::string& level, const Replay& solution, FrameDriver& driver,
                            InputRecorder* runs, const std::function<void()>& afterFrame = nullptr,
                            const InputFeed& feed = nullptr);

// Steps 1/60 s frames until the level being played has been left (a win is kept as it is left),
// at most `frames` of them.
void StepUntilTheLevelIsLeft(FrameDriver& driver, int frames = 600);
