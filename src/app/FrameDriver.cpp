/*
 * Saves the global input source, installs its own and restores the saved one when destroyed, so
 * nested drivers must end in reverse order.
 */
#include "app/FrameDriver.h"

#include "app/Game.h"
#include "app/GameHooks.h"

FrameDriver::FrameDriver() : previousDevices(inputDevices)
{
    InstallGameHooks();
    inputDevices = &input;
}

FrameDriver::~FrameDriver()
{
    inputDevices = previousDevices;
}

void FrameDriver::Step(float dt)
{
    RunFrame(dt);
}

void FrameDriver::Run(int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
        RunFrame(dt);
}
