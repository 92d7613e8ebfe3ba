#pragma once

// The game's flow as every layer sees it: the states and their requests, the frame-loop flags and
// the progress of the level being played. Header-only and built on the object layer alone, so
// graphics, input, behaviours and the interface may include it; what only the game can do (make
// a state, stop the sound, click) it reaches through the hooks start-up sets (InstallGameHooks).

#include <string>
#include <vector>

#include "objects/LevelReader.h"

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

// Frame-loop globals. `running` is cleared by a confirmed quit; `paused` by the pause menu and
// `confirmationOpen` by a confirmation window force the frame's dt to 0; `gameTime` sums every
// frame's dt after that rule and drives the screen pass.
struct FrameLoopState
{
    bool running = true;
    bool paused = false;
    bool confirmationOpen = false;
    float gameTime = 0.0f;

    // Every value back to how the game starts.
    void Reset() { *this = FrameLoopState{}; }
};
inline FrameLoopState frameLoop;

// The playable level's globals. Written by GoToLevel, the level select and the progression
// (levelFile, lastLevelFile, currentLevelIndex), by collectables (score, coinAvailable), by the
// goal and the C+9 hot key (levelWon), by the restart key and the pause menu's restart
// (keepProgress, restartFromStart); read by the level itself, the transitions and the save data.
struct LevelProgressState
{
    std::string levelFile;                  // the level being played, "<name>Level.json"; emptied by Unload
    std::string lastLevelFile;              // set with levelFile, never emptied (GsPrevious comes back)
    int currentLevelIndex = 0;              // index in levelList of the level being played
    int score = 0;                          // points collected in this level
    float levelTime = 0.0f;                 // seconds spent in this level
    bool keepProgress = false;              // the next Init keeps score, time and coins (restart key)
    bool restartFromStart = false;          // restart with the player at levelStartPoint, progress reset
    std::vector<bool> coinAvailable{true};  // one entry per "Coin" of the level, true until taken
    bool levelWon = false;                  // the goal was reached; the record is saved at Shutdown

    // Every value back to how the game starts.
    void Reset() { *this = LevelProgressState{}; }
};
inline LevelProgressState levelProgress;

// The three states the game knows and the flags of a pending switch. The manager owns the state
// objects it holds here: one that is no longer previous, current or next can never be entered
// again and is deleted when it drops out (so whoever installs a state here hands it over).
namespace StateManager
{
inline iLevel* previous = nullptr;  // left by the last normal switch; GsPrevious goes back to it
inline iLevel* current = nullptr;   // the running state
inline iLevel* next = nullptr;      // entered by the next normal switch
inline bool switchPending = false;        // a switch runs at the next frame update
inline bool restartPending = false;       // the pending switch restarts current
inline bool endTransitionListed = false;  // the level's end transition is playing for the pending switch
inline bool nextLevelRequested = false;   // one-shot guard of the pause menu's next-level request

// Deletes a state that has dropped out of previous, current and next.
inline void Release(iLevel* state)
{
    if (state && state != previous && state != current && state != next)
        delete state;
}

// Makes `state` the next one; the state it replaces is released.
inline void SetNext(iLevel* state)
{
    iLevel* old = next;
    next = state;
    Release(old);
}
}

// What the game lends the layers below it. Start-up sets every hook (InstallGameHooks); one left
// empty makes its step do nothing (a request names no state, a record reads as none).
struct GameHooks
{
    // A new state of the class for a value, GsSplash to GsLevelSelect; none for every other value.
    iLevel* (*createState)(GameStates value) = nullptr;
    // A new playable level, reading levelFile.
    iLevel* (*createLevel)() = nullptr;
    // Stops every sound channel.
    void (*stopAllSound)() = nullptr;
    // The click that ends every button action.
    void (*playClick)() = nullptr;
    // The save file's records: "Top" (-1 when absent), a level's best time and best score (0 when
    // there is none), and forgetting all progress but the bindings.
    int (*savedTop)() = nullptr;
    float (*savedTime)(int index) = nullptr;
    float (*savedScore)(int index) = nullptr;
    void (*forgetProgress)() = nullptr;
    // Whether a level has a recorded solution to watch, and watching it from the level select;
    // the same for the player's best run of the level.
    bool (*hasSolution)(int index) = nullptr;
    bool (*watchSolution)(int index) = nullptr;
    bool (*hasBestRun)(int index) = nullptr;
    bool (*watchBestRun)(int index) = nullptr;
};
inline GameHooks gameHooks;

// next = a new state for `value` (gameHooks.createState), raise switchPending and stop every sound channel. A value that
// names no state makes no request.
inline void RequestState(GameStates value)
{
    iLevel* state = gameHooks.createState ? gameHooks.createState(value) : nullptr;
    if (!state)
        return;
    StateManager::SetNext(state);
    StateManager::switchPending = true;
    if (gameHooks.stopAllSound)
        gameHooks.stopAllSound();
}

// The action of state buttons and confirmation windows: GsPrevious goes back (sound keeps
// playing), GsQuit ends the loop after this frame, GsRestart restarts the current state, values
// of 10 and more do nothing, anything else is RequestState. Then the click of "CURSOR" plays.
inline void ChangeState(GameObject* button, GameStates value)
{
    using namespace StateManager;
    switch (value)
    {
    case GsPrevious:
        // Only the first splash screen has nothing to go back to.
        if (previous)
        {
            SetNext(previous);
            switchPending = true;
        }
        break;
    case GsQuit:
        frameLoop.running = false;
        break;
    case GsRestart:
        restartPending = true;
        switchPending = true;
        break;
    default:
        if (value <= GsAssist)
            RequestState(value);
        break;
    }
    if (gameHooks.playClick)
        gameHooks.playClick();
}

// Enters a new playable level reading `levelFileName` ("<name>Level.json"), stopping all sound.
// A level other than the last one entered starts at its own start, not at a checkpoint.
inline void GoToLevel(const std::string& levelFileName)
{
    if (!gameHooks.createLevel)
        return;
    // Another level starts at its own start: a checkpoint of the level left by the pause menu's
    // main menu (which passes no win screen) would otherwise place the player in the new one.
    if (levelFileName != levelProgress.lastLevelFile)
        levelPlacement.respawnPoint = glm::vec2(0.0f, 0.0f);
    StateManager::SetNext(gameHooks.createLevel());
    levelProgress.levelFile = levelFileName;
    levelProgress.lastLevelFile = levelFileName;
    StateManager::switchPending = true;
    if (gameHooks.stopAllSound)
        gameHooks.stopAllSound();
}

// The save file's records, through the game: "Top" (-1 when absent), a level's best time and
// best score (0 when there is none); forgetting all progress but the bindings.
inline int SavedTop()
{
    return gameHooks.savedTop ? gameHooks.savedTop() : -1;
}
inline float SavedLevelTime(int index)
{
    return gameHooks.savedTime ? gameHooks.savedTime(index) : 0.0f;
}
inline float SavedLevelScore(int index)
{
    return gameHooks.savedScore ? gameHooks.savedScore(index) : 0.0f;
}
inline void ForgetProgress()
{
    if (gameHooks.forgetProgress)
        gameHooks.forgetProgress();
}
