#pragma once

#include <string>

class GameObject;

// Every state the game can be in, and the requests that move it between them.
enum GameStates : int
{
    GsGenericLevel = -5,
    GsPrevious = -4,
    GsQuit = -3,
    GsRestart = -2,
    GsNone = -1,
    GsSplash = 1,
    GsMainMenu = 2,
    GsTestLevel = 3,
    GsPresentation2 = 4,
    GsWin = 5,
    GsLose = 6,
    GsCredits = 7,
    GsOptions = 8,
    GsLevelSelect = 9,
    GsAssist = 10
};

// A screen or a level. The state manager calls Load then Init on entry, Update every frame,
// Shutdown on every exit, restart and at program end, and Unload after Shutdown on a normal exit.
class iLevel
{
public:
    virtual ~iLevel() = default;
    // Builds or resets the state's objects; on every entry after Load and on every restart.
    virtual void Init() {}
    // Once-per-entry work before Init.
    virtual void Load() {}
    // Per-frame work, before the objects update. dt is 0 while paused.
    virtual void Update(float dt) {}
    // Once-per-exit work after Shutdown; not on a restart nor at program end.
    virtual void Unload() {}
    // Teardown on every exit, restart and at program end.
    virtual void Shutdown() {}

    GameStates type = GsNone;
    bool pausable = true;
};

// The three states the game knows and the flags of a pending switch. The manager owns the state
// objects it holds here: one that is no longer previous, current or next can never be entered
// again and is deleted when it drops out (so whoever installs a state here hands it over).
namespace StateManager
{
extern iLevel* previous;  // left by the last normal switch; GsPrevious goes back to it
extern iLevel* current;   // the running state
extern iLevel* next;      // entered by the next normal switch
extern bool switchPending;        // a switch runs at the next frame update
extern bool restartPending;       // the pending switch restarts current
extern bool endTransitionListed;  // the level's end transition is playing for the pending switch
extern bool nextLevelRequested;   // one-shot guard of the pause menu's next-level request
}

// A new state of the class for `value` (GsSplash to GsLevelSelect); none for every other value.
iLevel* CreateState(GameStates value);
// next = CreateState(value), raise switchPending and stop every sound channel. A value that
// names no state makes no request.
void RequestState(GameStates value);
// The action of state buttons and confirmation windows: GsPrevious goes back (sound keeps
// playing), GsQuit ends the loop after this frame, GsRestart restarts the current state, values
// of 10 and more do nothing, anything else is RequestState. Then the click of "CURSOR" plays.
void ChangeState(GameObject* button, GameStates value);
// Enters a new playable level reading `levelFileName` ("<name>Level.json"), stopping all sound.
// A level other than the last one entered starts at its own start, not at a checkpoint.
void GoToLevel(const std::string& levelFileName);
// Carries out a pending switch at its fixed point in the frame: Shutdown (and Unload) of the old
// state, Load and Init of the new one, or Shutdown and Init of the same one for a restart. While
// the level's end transition still plays the switch waits, and the old state keeps running; it
// waits for the panel it listed itself, whatever a later read does to endTransition meanwhile.
// Every switch closes the menus, the remap prompt and the confirmation window with the old
// state's objects; a quit question it removed unanswered is asked again in the new state.
void PerformStateSwitch();
