#pragma once

#include <array>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "input/InputDevices.h"

class FrameDriver;

// A recorded play: frame by frame, the dt the frame was simulated with and the input the player
// gave during it, as SDL delivered it. Text, one line per item:
//
//   tessel-replay 1
//   version <v>             the game's version that recorded it (a file without it is older)
//   window <w> <h>          window size in pixels the mouse positions refer to
//   frame <dt>              starts a frame; the lines below belong to it
//   kd <keycode> / ku <keycode>               key down / up (SDL key codes)
//   md <button> / mu <button>                 mouse button down / up (1 left, 2 middle, 3 right)
//   mm <x> <y>              the mouse moved to window pixel (x, y)
//   ws <w> <h>              the window was resized
//   quit                    the window was closed
//   pad <id> <buttons> <a0> .. <a5>   a pad plugged in or changed: its state from this frame on
//                           (bit b of buttons is SDL game-controller button b; the six axes as
//                           SDL gives them)
//   padout <id>             the pad was pulled out
//   at <t> <x> <y>          where the player stood at the end of the frame, <t> seconds of play
//                           into the run (the ghost follows these); a file without them plays
//                           the same
//
// Lines starting with '#' and blank lines are ignored.
struct ReplayInput
{
    enum Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, Resize, Quit, Pad, PadOut };
    Kind kind = KeyDown;
    int a = 0;
    int b = 0;
    // A pad's axes (Pad; a is its id, b its buttons).
    std::array<int, SDL_CONTROLLER_AXIS_MAX> axes{};
};

// The player's place at the end of a frame, `time` simulated seconds into the run.
struct ReplayPlace
{
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

struct ReplayFrame
{
    float dt = 0.0f;
    std::vector<ReplayInput> inputs;
    std::optional<ReplayPlace> place;
};

struct Replay
{
    std::string version;  // empty when the file does not say
    int windowW = 1920;
    int windowH = 1017;
    std::vector<ReplayFrame> frames;
};

// A replay file that cannot be read; the message names the file and the line.
class ReplayError : public std::runtime_error
{
public:
    explicit ReplayError(const std::string& message) : std::runtime_error(message) {}
};

// The version of the game running, as replays record it.
std::string ReplayVersion();

Replay ParseReplay(std::istream& in, const std::string& sourceName);
Replay LoadReplay(const std::string& path);
// Writes `replay` with this game's version (ReplayVersion), whatever version it was read with.
void WriteReplay(std::ostream& out, const Replay& replay);

// Feeds one frame's input into scripted devices, the way SDL would have delivered it.
void ApplyReplayInput(ScriptedInputDevices& devices, const ReplayInput& input);

// Puts every random generator the game draws on (the C generator and the particles' own) back
// where a freshly started game has it. PlayReplay starts with it; so does whatever writes a
// replay by playing the game, so that its replay plays back the same way.
void ResetRandomForReplay();

// Plays a replay through the frame driver from the current state of the game. The random
// generators are first reset (ResetRandomForReplay), and the input starts as a fresh game's: the
// driver's devices new (no key or button down, the mouse at the corner, nothing pending) and the
// input tables cleared (ResetInput); the pads are the replay's alone, none until it plugs one in.
// So the same file on the same content gives the same result
// every time, whatever was played before it. `afterFrame`, if given, runs after every frame and
// may stop the replay early by answering false.
void PlayReplay(const Replay& replay, FrameDriver& driver,
                const std::function<bool(int frame)>& afterFrame = nullptr);

// Records what the player does while the game runs. Wraps the real devices: everything passes
// through unchanged, and while recording each event and mouse move is written down. F9 starts a
// recording and F9 again saves it (the developer key for making playthroughs).
class InputRecorder : public InputDevices
{
public:
    // `folder` is where recordings are saved; empty means the working directory.
    InputRecorder(InputDevices* inner, std::string folder);
    // Records without the F9 key, which passes through to `inner`'s reader: a second recorder
    // the game keeps running (the player's runs), under the F9 one.
    void IgnoreF9() { f9 = false; }
    // Writes down, at the end of every recorded frame, the place `placeNow` answers (none when
    // it answers nothing): the player's run recorder keeps the path its ghost follows.
    void RecordPlaces(std::function<std::optional<ReplayPlace>()> placeNow) { this->placeNow = std::move(placeNow); }

    // Called by the loop before each frame with the dt that frame is simulated with.
    void BeginFrame(float dt);

    bool PollEvent(SDL_Event* event) override;
    const Uint8* KeyboardState() override { return inner->KeyboardState(); }
    Uint32 MouseState(int* x, int* y) override;
    void WindowSize(int* w, int* h) override { inner->WindowSize(w, h); }
    // The pads pass through too; while recording, each change of one is written down.
    void ReadPads(std::vector<PadReading>& pads) override;

    bool Recording() const { return recording; }
    // Starts recording afresh; `announce` says so on the error stream (the F9 recording does).
    void Start(bool announce = true);
    // Ends the recording and hands it over instead of saving it. The frame running now gets its
    // place first.
    Replay Take();
    // Saves the recording; returns the path written, or an empty string on failure.
    std::string Stop();

private:
    void NotePlace();

    InputDevices* inner;
    std::string folder;
    bool recording = false;
    bool f9 = true;
    float frameDt = 0.0f;
    std::function<std::optional<ReplayPlace>()> placeNow;
    Replay replay;
    int lastX = -1;
    int lastY = -1;
    std::vector<PadReading> lastPads;
};
