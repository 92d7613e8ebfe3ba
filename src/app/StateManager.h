#pragma once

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
    GsLevelSelect = 9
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

namespace StateManager
{
extern iLevel* previous;
extern iLevel* current;
extern iLevel* next;
extern bool switchPending;
extern bool restartPending;
extern bool endTransitionListed;
extern bool nextLevelRequested;
}

// A new state of the class for `value` (1 to 9); none for every other value.
iLevel* CreateState(GameStates value);
// next = CreateState(value), raise switchPending and stop every sound channel.
void RequestState(GameStates value);
// Carries out a pending switch at its fixed point in the frame (it may wait for an end
// transition to finish playing).
void PerformStateSwitch();
