#pragma once

#include <cstdint>

// Frame-loop globals. `running` is cleared by a confirmed quit; `paused` by the pause menu and
// `confirmationOpen` by a confirmation window force the frame's dt to 0; `gameTime` sums every
// frame's dt after that rule and drives the screen pass.
extern bool running;
extern bool paused;
extern bool confirmationOpen;
extern float gameTime;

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

// Measures each frame's dt from the clock: capped at kMaxFrameDt, and a frame shorter than
// kFramePeriod sleeps for the rest. The sleep is not part of this frame's dt but of the next one.
class FramePacer
{
public:
    float Measure(FrameClock& clock);
    void Reset() { started = false; }

private:
    bool started = false;
    uint64_t last = 0;
};

// Brings every subsystem up in order and enters the splash screen. False when no window could be
// opened; the caller then ends the game. Content errors are thrown as ReaderError.
bool StartGame();
// One frame with the measured dt: the pause rule, gameTime, drawing set-up, UpdateFrame, the
// post passes, the projection update and the buffer swap. The real loop and the test driver both
// run frames through here.
void RunFrame(float dt);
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
