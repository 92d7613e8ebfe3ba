#pragma once

#include <cstdint>

#include "app/GameFlow.h"

inline constexpr float kMaxFrameDt = 0.075f;
inline constexpr float kFramePeriod = 0.0167f;
// The longest simulation step: one frame at 60 Hz as the millisecond clock measures it (16 or
// 17 ms), so a paced frame is simulated in one step; a longer frame is split (SimulationSteps).
inline constexpr float kMaxStepDt = 0.0175f;
inline constexpr int kSoundChannels = 100;

// The time source of the frame loop: SDL's millisecond ticks and a real sleep in the game, a
// hand-driven clock in tests.
class FrameClock
{
public:
    virtual ~FrameClock() = default;
    virtual uint64_t Ticks() = 0;
    virtual void Sleep(float seconds) = 0;
};

class SdlFrameClock : public FrameClock
{
public:
    uint64_t Ticks() override;
    void Sleep(float seconds) override;
};

// Measures each frame's dt from the clock: capped at kMaxFrameDt, and a frame shorter than the
// period (kFramePeriod unless set) sleeps for the rest. The sleep is not part of this frame's dt but of the next one.
class FramePacer
{
public:
    float Measure(FrameClock& clock);
    void Reset() { started = false; }
    // The shortest frame; 0 lets every frame run at once (no cap).
    void SetPeriod(float seconds) { period = seconds; }

private:
    float period = kFramePeriod;
    bool started = false;
    uint64_t last = 0;
};

// Opens the game's window and shows the splash screen at once (StartSplash); the rest of start-up
// is read behind it, a slice after each frame (app/StartupLoading.h), and is complete before the
// splash gives way. The game starts so. False when no window could be opened; the caller then ends
// the game. Content errors are thrown as ReaderError, from here or from the frames that load.
bool OpenGame();
// OpenGame, and the whole of start-up finished before it returns.
bool StartGame();
// The default bindings and the splash screen entered as the first state, reading only the splash's
// own level, archetypes and pictures; the loading behind it begun (sound, the save file, the level
// list, every picture, the glow for the window's size). The game's own start places the window
// as the save says once it is read (ApplyDisplaySettings); a tool keeps its window as it is.
void StartSplash(bool placeWindowFromSave);
// Everything of start-up after the window: StartSplash with the loading finished on return. For a
// program that opens a window of its own first, or none: without a renderer every drawing step
// does nothing and the rest runs as in the game. Content errors are thrown as ReaderError.
void StartSubsystems();
// One frame with the measured dt: the pause rule, gameTime, drawing set-up, the frame update
// (SimulateFrame, then the draw pass), the post passes, the projection update and the buffer swap.
// The real loop, the test driver and the benchmarks all run frames through here.
void RunFrame(float dt);

// A frame that simulates and does not draw: gameTime, the cull rectangle and SimulateFrame, as
// RunFrame has them. For watching a replay faster than it was played.
void SimulateOnly(float dt);
// A frame that draws what is there and simulates nothing: a paused or slowed replay.
void RedrawFrame();

// The steps of RunFrame, in order, as frameStepObserver is told of them.
enum class FrameStep
{
    Clear,    // BeginScene
    Update,   // the cull rectangle and SimulateFrame
    Draw,     // DrawObjects
    Post,     // ApplyBloom
    Present,  // PresentScreen and the projection update: the back buffer holds the frame
    Swap,     // the buffer swap
};
// Called as each step of RunFrame ends; lets the benchmarks time them. None in the game.
extern void (*frameStepObserver)(FrameStep step);
// The frame update: SimulateFrame, then the draw pass, once.
void UpdateFrame(float dt);
// Everything of the frame update but drawing. Once per frame: the input step (edges cleared,
// events pumped, hot keys), the sound update and the pause bookkeeping. Then the frame's dt, times
// the assist's game speed (GameSpeedFactor), is simulated in SimulationSteps of that equal steps,
// each one: the pending state switch, input enabled again (unless locked or held), the state's
// Update, the objects, the collision pass and the camera. The steps after the first see no press or release (InputState::edgesTaken), so a
// press or release is seen once, by the first step; a switch requested in one step is carried
// out before the next.
void SimulateFrame(float dt);
// How many steps simulate a frame of dt seconds: 1 up to kMaxStepDt (and for 0 or a paused frame),
// otherwise the fewest equal steps of at most kMaxStepDt.
int SimulationSteps(float dt);
// Takes everything down in order: the state's Shutdown, the renderer, sound, then the save file.
void ShutdownGame();

// Called with the name of each shutdown step as it runs ("state", "renderer", "sound", "save");
// lets tests check the order. None in the game.
extern void (*shutdownStepObserver)(const char* step);
