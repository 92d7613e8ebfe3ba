#pragma once

#include <map>
#include <string>

#include <SDL2/SDL.h>

#include "app/Replay.h"

class InputDevices;

// Watching a recorded play inside the running game: the level is entered as the level select
// does, and each frame of the replay is simulated with its own dt and input, so it plays exactly
// as it was recorded, while the viewer's own input only steers the watching: Space or P pauses,
// 1 to 4 (or - and +) choose 0.5x, 1x, 2x or 4x, Enter plays the level from its start and Escape
// or Backspace goes back to the level select. The keys held and the mouse buttons of the replay
// are shown on screen. A win reached while watching is not recorded.
namespace ReplayWatch
{
// The speeds a replay can be watched at, slowest first.
inline constexpr float kSpeeds[] = {0.5f, 1.0f, 2.0f, 4.0f};

// Where a level's shipped solution lies: <content>/Solutions/<name>.txt.
std::string SolutionPath(const std::string& levelName);
bool HasSolution(int levelIndex);

// Enters level `levelIndex` of the level list and starts watching `replay` on it.
void Start(int levelIndex, Replay replay);
// Starts watching the shipped solution of level `levelIndex`; false (and nothing started) when
// it has none or it cannot be read.
bool StartSolution(int levelIndex);
// Stops watching; the game goes back to taking the player's input.
void Stop();
bool Active();
// Whether the level being played was entered by a watch (it may have ended a moment ago): its
// win is the replay's, not the player's, so the level does not record it.
bool Watched();
// The level's Shutdown tells the watch: a watched level left other than by a restart ends the
// watch; once the watch is over the next level is the player's.
void LevelShutDown();

// What a watch has come to.
enum class Outcome { Watching, Won, RanOut, Left };

// One frame of the game while watching, in place of RunFrame, `dt` seconds after the last: the
// viewer's keys from `viewer`, then as many replay frames, each simulated with its own recorded
// dt, as that time times the speed has come to (none on a paused frame, or one shorter than the
// next replay frame, which only redraws). Ends the watch when the level is won (back to the level
// select) or on the viewer's request. A replay that can no longer win (it runs out, or the level
// goes to another screen than its win) answers RanOut from then on and says so on screen over
// the level as it stands, until a key, a click or a few seconds take the viewer back to the level
// select, and the watch ends.
Outcome RunFrame(InputDevices& viewer, float dt = 1.0f / 60.0f);

// The state of the watch, for the overlay and for tests.
struct State
{
    bool active = false;
    bool entering = false;  // the level has not been entered yet: the first frame is played again
    bool paused = false;
    int speedIndex = 1;
    int levelIndex = -1;
    size_t nextFrame = 0;
    float credit = 0.0f;  // real seconds, times the speed, not yet played
    bool telling = false;  // the replay cannot win; the watch says so
    float toldFor = 0.0f;
    Outcome outcome = Outcome::Watching;
    Replay replay;
    // The viewer's pads as last read, by id: a button steers the watch from its press, so the
    // one that chose the watch, still held, does nothing.
    std::map<SDL_JoystickID, Uint32> viewerPads;
    bool viewerPadsRead = false;
    bool viewerUsedPad = false;  // the overlay names the pad's buttons
};
const State& Current();
void SetPaused(bool paused);
void SetSpeed(int speedIndex);

// What the replay's input holds now: "Left Right Space", "LMB", "A RT AIM", ...; for the overlay.
std::string HeldInputText();
}
