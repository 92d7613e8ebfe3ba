#include "app/StateManager.h"

#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/TestLevel.h"
#include "audio/SoundEmitter.h"
#include "audio/SoundSystem.h"
#include "behaviors/ObjectHelpers.h"
#include "graphics/Camera.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "ui/LevelSelect.h"
#include "ui/MenuScreens.h"
#include "ui/SplashScreen.h"

namespace StateManager
{
iLevel* previous = nullptr;
iLevel* current = nullptr;
iLevel* next = nullptr;
bool switchPending = false;
bool restartPending = false;
bool endTransitionListed = false;
bool nextLevelRequested = false;
}

using namespace StateManager;

namespace
{
// Deletes a state that has dropped out of previous, current and next.
void Release(iLevel* state)
{
    if (state && state != previous && state != current && state != next)
        delete state;
}

void SetNext(iLevel* state)
{
    iLevel* old = next;
    next = state;
    Release(old);
}

// The click of every button: effect 0 through the cursor's emitter.
void PlayClick()
{
    PlayInterfaceEffect(0);
}
}

iLevel* CreateState(GameStates value)
{
    switch (value)
    {
    case GsSplash:
        return new SplashScreen();
    case GsMainMenu:
        return new MainMenu();
    case GsTestLevel:
        return new TestLevel();
    case GsPresentation2:
        return new Presentation2();
    case GsWin:
        return new WinScreen();
    case GsLose:
        return new LoseScreen();
    case GsCredits:
        return new CreditsScreen();
    case GsOptions:
        return new OptionsScreen();
    case GsLevelSelect:
        return new LevelSelect();
    default:
        return nullptr;
    }
}

void RequestState(GameStates value)
{
    iLevel* state = CreateState(value);
    if (!state)
        return;
    SetNext(state);
    switchPending = true;
    SoundSystem::stopAll();
}

void ChangeState(GameObject* button, GameStates value)
{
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
        running = false;
        break;
    case GsRestart:
        restartPending = true;
        switchPending = true;
        break;
    default:
        if (value < 10)
            RequestState(value);
        break;
    }
    PlayClick();
}

void GoToLevel(const std::string& levelFileName)
{
    // Another level starts at its own start: a checkpoint of the level left by the pause menu's
    // main menu (which passes no win screen) would otherwise place the player in the new one.
    if (levelFileName != lastLevelFile)
        respawnPoint = glm::vec2(0.0f, 0.0f);
    SetNext(new GenericLevel());
    levelFile = levelFileName;
    lastLevelFile = levelFileName;
    switchPending = true;
    SoundSystem::stopAll();
}

void PerformStateSwitch()
{
    if (endTransition)
    {
        if (!endTransitionListed)
        {
            AddObject(endTransition);
            endTransitionListed = true;
        }
        if (transitionPlaying && transitionPlaying(endTransition))
            return;  // tried again next frame; the old state runs on under the transition
    }
    const bool transitionWasListed = endTransitionListed;
    endTransitionListed = false;
    if (!restartPending && !next)
    {
        switchPending = false;  // nothing to enter
        return;
    }

    current->Shutdown();

    if (camera.mode >= Fixed)
    {
        camera.position = glm::vec2(0.0f, 0.0f);
        camera.targetPosition = glm::vec2(0.0f, 0.0f);
        camera.positionPending = true;
        camera.mode = Fixed;
    }

    InputState::inputEnabled = false;
    nextLevelRequested = false;

    const bool restart = restartPending;
    if (!restart)
        current->Unload();
    // The listed end transition now belongs to the object list, and the teardown normally
    // deleted it with the old state's objects; the level file read next gives the new one.
    if (transitionWasListed)
        endTransition = nullptr;

    if (!restart)
    {
        iLevel* left = previous;
        previous = current;
        current = next;
        Release(left);
        current->Load();
    }
    else
    {
        SetNext(current);
        restartPending = false;
    }

    current->Init();
    switchPending = false;
}
