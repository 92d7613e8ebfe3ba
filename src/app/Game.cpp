#include "app/Game.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "app/Allocator.h"
#include "app/DisplaySettings.h"
#include "app/PictureLoading.h"
#include "app/Readers.h"
#include "app/GameHooks.h"
#include "app/SaveData.h"
#include "app/StateManager.h"
#include "app/StartupLoading.h"
#include "audio/SoundSystem.h"
#include "behaviors/InputHold.h"
#include "graphics/Camera.h"
#include "graphics/PostProcess.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/Transitions.h"
#include "input/Assist.h"
#include "input/Input.h"
#include "input/Pad.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "physics/Collision.h"
#include "ui/MenuFocus.h"
#include "ui/PauseMenu.h"

void (*shutdownStepObserver)(const char* step) = nullptr;
void (*frameStepObserver)(FrameStep step) = nullptr;

uint64_t SdlFrameClock::Ticks()
{
    return SDL_GetTicks64();
}

void SdlFrameClock::Sleep(float seconds)
{
    const Uint32 ms = static_cast<Uint32>(seconds * 1000.0f + 0.5f);
    if (ms > 0)
        SDL_Delay(ms);
}

float FramePacer::Measure(FrameClock& clock)
{
    if (!started)
    {
        last = clock.Ticks();
        started = true;
    }
    const uint64_t now = clock.Ticks();
    const float dt = std::min(kMaxFrameDt, static_cast<float>(now - last) * 0.001f);
    if (dt < period)
        clock.Sleep(period - dt);
    // The reading before the sleep: the next frame's dt includes this frame's sleep and work.
    last = now;
    return dt;
}

bool OpenGame()
{
    TuneAllocator();
    RegisterReaders();
    InstallGameHooks();
    if (!InitRenderer())
        return false;
    StartSplash(true);
    return true;
}

bool StartGame()
{
    if (!OpenGame())
        return false;
    StartupLoading::Finish();
    return true;
}

void StartSplash(bool placeWindowFromSave)
{
    // Again here for the benchmarks and tools, which open their own window and start from here.
    RegisterReaders();
    InstallGameHooks();
    SetDefaultBindings();

    using namespace StateManager;
    previous = CreateState(GsNone);
    RequestState(GsSplash);
    current = next;
    RequestState(GsSplash);
    // The splash's own pictures are made before its objects, which take them as they are built.
    PictureLoading::QueueAhead(current);
    PicturePreload::Finish();
    PictureLoading::Forget();
    current->Load();
    current->Init();
    switchPending = false;
    StartupLoading::Begin(placeWindowFromSave);
}

void StartSubsystems()
{
    StartSplash(false);
    StartupLoading::Finish();
}

int SimulationSteps(float dt)
{
    if (!(dt > kMaxStepDt))
        return 1;
    return static_cast<int>(std::ceil(dt / kMaxStepDt));
}

namespace
{
// One step of the simulation: the pending switch, the state, the objects, the collision pass and
// the camera, all with the step's dt.
void SimulateStep(float dt)
{
    if (StateManager::switchPending)
    {
        // What follows the splash needs all of start-up.
        StartupLoading::Finish();
        PerformStateSwitch();
    }
    // The win and lose sequences keep the input off until the switch; a confirmation window
    // opened over them still takes its answer.
    if (InputHold::Held() && !frameLoop.confirmationOpen)
        inputShared.inputEnabled = false;
    else if (!levelPlacement.inputLocked)
        inputShared.inputEnabled = true;
    StateManager::current->Update(dt);
    UpdateObjects(dt);
    CollisionPass();
    UpdateCamera(dt);
}
}

void SimulateFrame(float dt)
{
    beginFrame();
    pumpEvents(dt);
    processHotKeys();
    if (!StartupLoading::SoundBusy())
        SoundSystem::update();
    updatePauseMenu();
    UpdateMenuFocus();

    // A long frame is simulated as equal steps no longer than a 60 Hz frame, so a fast body
    // cannot pass through a floor between two collision passes, and the drag, taken once per
    // update, slows things as much over a second whatever the frame rate.
    // The presses and releases of the frame are seen once, by its first step. A content error
    // thrown from a step must not leave the next frames deaf to presses.
    struct EdgesGiveBack
    {
        ~EdgesGiveBack() { inputShared.edgesTaken = false; }
    } giveBack;
    // A slowed game (the assist's game speed) simulates less time than the frame took; the steps
    // are cut from what is simulated, so a slowed step is never longer than a full-speed one.
    const float simulated = dt * GameSpeedFactor();
    const int steps = SimulationSteps(simulated);
    const float step = simulated / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i)
    {
        inputShared.edgesTaken = i > 0;
        SimulateStep(step);
    }
}

void UpdateFrame(float dt)
{
    SimulateFrame(dt);
    DrawObjects();
}

namespace
{
void StepDone(FrameStep step)
{
    if (frameStepObserver)
        frameStepObserver(step);
}
}

void RunFrame(float dt)
{
    if (frameLoop.paused || frameLoop.confirmationOpen)
        dt = 0.0f;
    frameLoop.gameTime += dt;
    BeginScene();
    StepDone(FrameStep::Clear);
    UpdateCullRect(1920.0f, 1017.0f, camera.position.x, camera.position.y);
    // Reduced flashing softens the panels' fades.
    transitionLook.soft = assist.reducedFlashing;
    SimulateFrame(dt);
    StepDone(FrameStep::Update);
    DrawObjects();
    StepDone(FrameStep::Draw);
    ApplyBloom();
    StepDone(FrameStep::Post);
    // Reduced flashing holds the screen's flicker still.
    PostProcess::screenMotion.still = assist.reducedFlashing;
    PresentScreen();
    UpdateProjection();
    StepDone(FrameStep::Present);
    SwapRendererWindow();
    StepDone(FrameStep::Swap);
    // Start-up's loading goes on behind the splash, one slice a frame, once the frame is shown.
    StartupLoading::Step();
}

void SimulateOnly(float dt)
{
    if (frameLoop.paused || frameLoop.confirmationOpen)
        dt = 0.0f;
    frameLoop.gameTime += dt;
    UpdateCullRect(1920.0f, 1017.0f, camera.position.x, camera.position.y);
    SimulateFrame(dt);
    // The next frame's mouse and culling see the camera where this frame left it.
    UpdateProjection();
}

void RedrawFrame()
{
    BeginScene();
    DrawObjects();
    ApplyBloom();
    PresentScreen();
    UpdateProjection();
    SwapRendererWindow();
}

namespace
{
void Step(const char* name)
{
    if (shutdownStepObserver)
        shutdownStepObserver(name);
}
}

void ShutdownGame()
{
    // Threads of start-up still at work end before what they fill is taken down.
    StartupLoading::Finish();
    Step("state");
    if (StateManager::current)
        StateManager::current->Shutdown();
    // The archetype prototypes live until the end of the run; their pictures and particles hold
    // renderer objects, so they go before the renderer.
    ClearArchetypeCache();
    Step("renderer");
    Pad::StopPads();
    ShutdownRenderer();
    Step("sound");
    SoundSystem::shutdown();
    Step("save");
    WriteSaveData();
}
