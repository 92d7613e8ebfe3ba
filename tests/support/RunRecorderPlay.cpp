#include "support/RunRecorderPlay.h"

#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/GameFlow.h"
#include "app/StateManager.h"
#include "input/Input.h"
#include "support/Playthrough.h"

namespace
{
void PlayFrame(const ReplayFrame& frame, FrameDriver& driver, InputRecorder* runs, const InputFeed& feed)
{
    for (const ReplayInput& input : frame.inputs)
        if (feed)
            feed(input);
        else
            ApplyReplayInput(driver.input, input);
    runs->BeginFrame(frame.dt);
    inputDevices = runs;
    RunFrame(frame.dt);
    inputDevices = &driver.input;
}

void FreshInput(const Replay& solution, FrameDriver& driver)
{
    ResetRandomForReplay();
    driver.input = ScriptedInputDevices();
    ResetInput();
    driver.input.SetWindowSize(solution.windowW, solution.windowH);
}
}

void PlayThroughRunRecorder(const std::string& level, const Replay& solution, FrameDriver& driver,
                            InputRecorder* runs, const std::function<void()>& afterFrame, const InputFeed& feed)
{
    if (solution.frames.empty())
        return;
    // From the level select, as a player's run starts.
    RequestState(GsLevelSelect);
    for (int frame = 0; frame < 600 && (StateManager::current->type != GsLevelSelect || StateManager::switchPending);
         ++frame)
        driver.Step(1.0f / 60.0f);
    const iLevel* before = StateManager::current;
    EnterListedLevel(LevelIndex(level));
    // The first frame enters the level. The screen left (a level too, maybe) may hold the switch
    // back while its end transition plays: the first frame is played again, from a fresh start,
    // until it enters.
    for (int tries = 0; tries < 600; ++tries)
    {
        FreshInput(solution, driver);
        PlayFrame(solution.frames[0], driver, runs, feed);
        if (StateManager::current != before && StateManager::current->type == GsGenericLevel)
            break;
    }
    if (afterFrame)
        afterFrame();
    for (size_t i = 1; i < solution.frames.size(); ++i)
    {
        PlayFrame(solution.frames[i], driver, runs, feed);
        if (afterFrame)
            afterFrame();
        if (StateManager::switchPending && StateManager::next && StateManager::next->type != GsGenericLevel)
            break;
    }
}

void StepUntilTheLevelIsLeft(FrameDriver& driver, int frames)
{
    for (int frame = 0; frame < frames && StateManager::current->type == GsGenericLevel; ++frame)
        driver.Step(1.0f / 60.0f);
}
