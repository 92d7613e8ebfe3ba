#include "app/StateManager.h"

#include <algorithm>

#include "app/Allocator.h"
#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/PictureLoading.h"
#include "app/TestLevel.h"
#include "audio/SoundEmitter.h"
#include "audio/SoundSystem.h"
#include "behaviors/ObjectHelpers.h"
#include "graphics/Camera.h"
#include "graphics/Texture.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "ui/AssistScreen.h"
#include "ui/LevelSelect.h"
#include "ui/ConfirmationWindow.h"
#include "ui/MenuScreens.h"
#include "ui/PauseMenu.h"
#include "ui/SplashScreen.h"

using namespace StateManager;

namespace
{
// The end transition the pending switch listed and waits for. Kept apart from endTransition:
// whatever replaces that while the panel plays, the switch still waits for its own panel only.
GameObject* waitedTransition = nullptr;

bool IsListed(const GameObject* obj)
{
    const auto& objects = ObjectManager::objects;
    return std::find(objects.begin(), objects.end(), obj) != objects.end();
}

// True while the listed panel has not yet covered the screen. A panel that has left the object
// list can cover nothing any more, and the switch goes ahead.
bool StillCovering()
{
    return IsListed(waitedTransition) && transitionPlaying && transitionPlaying(waitedTransition);
}
}

void StateManager::ReleaseAll()
{
    iLevel* const held[] = {previous, current, next};
    previous = current = next = nullptr;
    for (int i = 0; i < 3; ++i)
        if (std::find(held, held + i, held[i]) == held + i)
            delete held[i];
    switchPending = false;
    restartPending = false;
    endTransitionListed = false;
    nextLevelRequested = false;
    waitedTransition = nullptr;
    PictureLoading::Forget();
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
    case GsAssist:
        return new AssistScreen();
    case GsLevelSelect:
        return new LevelSelect();
    default:
        return nullptr;
    }
}

void PerformStateSwitch()
{
    if (!endTransitionListed && levelPlacement.endTransition)
    {
        AddObject(levelPlacement.endTransition);
        waitedTransition = levelPlacement.endTransition;
        endTransitionListed = true;
    }
    if (endTransitionListed && StillCovering())
    {
        // The next state's pictures decode from the switch's first frame, behind the old state's
        // end transition.
        if (!restartPending)
            PictureLoading::QueueAhead(next);
        return;  // tried again next frame; the old state runs on under the transition
    }
    const bool transitionWasListed = endTransitionListed;
    endTransitionListed = false;
    if (!restartPending && !next)
    {
        switchPending = false;  // nothing to enter
        if (transitionWasListed && levelPlacement.endTransition == waitedTransition)
            levelPlacement.endTransition = nullptr;  // the object list has it now
        waitedTransition = nullptr;
        PictureLoading::Forget();
        return;
    }

    // Which end panels are still ours to delete is told before the teardown deletes the listed.
    const bool ownsEndTransition =
        levelPlacement.endTransition && !(transitionWasListed && levelPlacement.endTransition == waitedTransition) && !IsListed(levelPlacement.endTransition);
    GameObject* const unlisted = ownsEndTransition ? levelPlacement.endTransition : nullptr;
    levelPlacement.endTransition = nullptr;
    waitedTransition = nullptr;

    current->Shutdown();

    if (camera.mode >= Fixed)
    {
        camera.position = glm::vec2(0.0f, 0.0f);
        camera.targetPosition = glm::vec2(0.0f, 0.0f);
        camera.positionPending = true;
        camera.mode = Fixed;
    }

    inputShared.inputEnabled = false;
    nextLevelRequested = false;

    const bool restart = restartPending;
    if (!restart)
        current->Unload();
    // The listed end transition belonged to the object list, and the teardown normally deleted
    // it with the old state's objects; one that was never listed goes here. The level file read
    // next gives the new one.
    delete unlisted;

    if (!restart)
    {
        // What only the old state showed goes, then the next state's pictures are all made: the
        // two are not held at once. With no transition to decode them behind, they are asked for
        // only now.
        PictureLoading::ReleaseLeftBehind(next);
        // What the old state's objects held goes back to the system before the pictures are decoded.
        ReturnFreeMemory();
        PictureLoading::QueueAhead(next);
        PicturePreload::Finish();
        PictureLoading::ReleaseFor(next);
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

    // The menus, the remap prompt and the confirmation window pointed at objects the teardown
    // has deleted.
    ForgetOverlays();

    current->Init();
    // Reading the level and building its objects leave free pages between the blocks they keep.
    ReturnFreeMemory();
    // A quit the player was asked about is asked again in the new state, not dropped with the
    // old state's window.
    AskQuitAgain();
    switchPending = false;
    PictureLoading::Entered(current);
}
