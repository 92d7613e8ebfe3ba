#include "app/StateManager.h"

#include "audio/SoundSystem.h"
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

iLevel* CreateState(GameStates value)
{
    switch (value)
    {
    case GsSplash:
        return new SplashScreen();
    default:
        return nullptr;
    }
}

void RequestState(GameStates value)
{
    iLevel* state = CreateState(value);
    if (!state)
        return;
    next = state;
    switchPending = true;
    SoundSystem::stopAll();
}

void PerformStateSwitch()
{
    current->Shutdown();
    if (!restartPending)
    {
        current->Unload();
        previous = current;
        current = next;
        current->Load();
    }
    else
    {
        next = current;
        restartPending = false;
    }
    current->Init();
    switchPending = false;
}
