#include "app/StartupLoading.h"

#include <atomic>
#include <exception>
#include <thread>

#include <SDL2/SDL.h>

#include "app/DisplaySettings.h"
#include "app/PictureLoading.h"
#include "app/SaveData.h"
#include "audio/SoundSystem.h"
#include "graphics/PostProcess.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "input/Pad.h"
#include "objects/LevelReader.h"

namespace
{
// One thread works behind the frames at a time: on two cores the rasteriser's threads take both,
// and each more thread that runs beside them slows the splash's frame by its share.
enum class Stage
{
    Idle,      // nothing to load
    Begun,     // the splash is up; nothing read yet
    Sound,     // sound opening on its thread
    Pictures,  // save file and level list read; pictures decoding on the worker and going up
    Glow,      // the reduced glow for the window's size being readied
};

// A game that ends on an error while sound opens waits for it at exit.
struct JoinedAtExit : std::thread
{
    using std::thread::operator=;
    ~JoinedAtExit()
    {
        if (joinable())
            join();
    }
};

Stage stage = Stage::Idle;
bool placeWindow = false;
JoinedAtExit soundThread;
std::atomic<bool> soundOpened{false};

void OpenSound()
{
    Renderer::YieldToFrames();
    try
    {
        SoundSystem::init();
    }
    catch (const std::exception&)
    {
        // Sound never keeps the game from starting; init reports its own problems.
    }
    // SDL keeps storage of its own (its error text) for a thread it did not start, until the
    // thread says it is done with SDL.
    SDL_TLSCleanup();
    soundOpened = true;
}

void StartThreads()
{
    soundOpened = false;
    soundThread = std::thread(OpenSound);
    stage = Stage::Sound;
}

// The steps that followed sound at start-up, in their order.
void ReadSaveAndLevels()
{
    if (soundThread.joinable())
        soundThread.join();
    try
    {
        Pad::StartPads();
        LoadSaveData();
        ReadLevelList();
        // The save is read: the window goes where the player had it.
        if (placeWindow)
            ApplyDisplaySettings();
        PictureLoading::QueueStartup();
    }
    catch (...)
    {
        // The game ends on a content error; no thread of start-up may outlive it.
        PicturePreload::Stop();
        stage = Stage::Idle;
        throw;
    }
    stage = Stage::Pictures;
}
}

void StartupLoading::Begin(bool placeWindowFromSave)
{
    Finish();
    placeWindow = placeWindowFromSave;
    stage = Stage::Begun;
}

void StartupLoading::Step()
{
    switch (stage)
    {
    case Stage::Idle:
        // Pictures asked for ahead of a state switch go up a slice a frame.
        PicturePreload::Step(PictureLoading::kSliceMs);
        return;
    case Stage::Begun:
        StartThreads();
        return;
    case Stage::Sound:
        if (soundOpened)
            ReadSaveAndLevels();
        return;
    case Stage::Pictures:
        if (PicturePreload::Step(PictureLoading::kSliceMs))
            stage = Stage::Glow;
        return;
    case Stage::Glow:
        if (PrepareReducedGlow())
            stage = Stage::Idle;
        return;
    }
}

void StartupLoading::Finish()
{
    if (stage == Stage::Idle)
        return;
    if (stage == Stage::Begun)
        StartThreads();
    if (stage == Stage::Sound)
        ReadSaveAndLevels();
    PicturePreload::Finish();
    FinishReducedGlow();
    stage = Stage::Idle;
}

bool StartupLoading::Done()
{
    return stage == Stage::Idle;
}

bool StartupLoading::SoundBusy()
{
    return stage == Stage::Sound && !soundOpened;
}
