#pragma once

#include "input/InputDevices.h"

// Runs the game's frames by hand for tests, tools and replays: exactly the frame steps of the
// real loop, with a dt the caller chooses and no sleeping. Input goes through `input`, fed the way
// SDL delivers it; while a driver exists the input step reads from it instead of SDL.
class FrameDriver
{
public:
    FrameDriver();
    ~FrameDriver();

    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // One frame simulated with dt seconds (the pause rule still applies).
    void Step(float dt);
    // `frames` frames of dt each.
    void Run(int frames, float dt);

    ScriptedInputDevices input;

private:
    InputDevices* previousDevices;
};
