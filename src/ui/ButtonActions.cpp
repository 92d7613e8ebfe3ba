/*
 * Turns the button entries of a level file into behaviours, and holds the actions those buttons
 * run. A builder that needs settings reads them from its JSON block once and binds them by value
 * into a function object, so the click works without the JSON. The actions then steer the game
 * through shared state such as levelProgress and DebugFlags, or ask for a level or a state. Where
 * a question comes first, ConfirmationWindow wraps the real action: the click only opens the
 * window, and the window's yes button runs what was wrapped.
 */
#include "ui/ButtonActions.h"

#include <json/value.h>

#include "app/GameFlow.h"
#include "behaviors/BehaviorReader.h"
#include "input/Input.h"
#include "objects/LevelReader.h"
#include "objects/ReaderSupport.h"
#include "ui/ButtonBehavior.h"
#include "ui/ConfirmationWindow.h"
#include "ui/LevelSelectRules.h"
#include "ui/PauseMenu.h"
#include "ui/RemapPrompt.h"
#include "ui/Sliders.h"
#include "ui/UiSound.h"

// levelProgress follows only when a level is really asked for, so an index outside the list leaves
// the progress alone; the click still sounds.
void playLevelAction(GameObject* button, int index)
{
    if (index >= 0 && index < static_cast<int>(levelCatalog.levelList.size()))
    {
        GoToLevel(levelCatalog.levelList[index] + "Level.json");
        levelProgress.currentLevelIndex = index;
    }
    PlayInterfaceEffect(kClickEffect);
}

void playLevelFileAction(GameObject* button, const std::string& file)
{
    if (!file.empty())
        GoToLevel(file);
    PlayInterfaceEffect(kClickEffect);
}

// nextLevelRequested makes repeated clicks count once: without it a second click before the switch
// would skip a level. With 5 levels, index 3 moves to 4 and loads the last one; at index 4 the
// test 4 < 4 fails and the credits follow, with the index left at 4.
void nextLevelAction(GameObject* button)
{
    if (!StateManager::nextLevelRequested)
    {
        StateManager::nextLevelRequested = true;
        // The cast to int matters for an empty list: count - 1 is then -1 and the credits are
        // chosen, where an unsigned size would wrap to a huge number.
        const int count = static_cast<int>(levelCatalog.levelList.size());
        if (levelProgress.currentLevelIndex < count - 1)
        {
            ++levelProgress.currentLevelIndex;
            GoToLevel(levelCatalog.levelList[levelProgress.currentLevelIndex] + "Level.json");
        }
        else
        {
            RequestState(GsCredits);
        }
    }
    PlayInterfaceEffect(kClickEffect);
}

// Runs as the guarded action of BuildNewGameButton, so it closes the window itself. With an empty
// level list no level is loaded, but the progress is still forgotten.
void newGameAction(GameObject* button)
{
    levelProgress.currentLevelIndex = 0;
    closeConfirmation(button);
    if (!levelCatalog.levelList.empty())
        GoToLevel(levelCatalog.levelList[0] + "Level.json");
    ForgetProgress();
    PlayInterfaceEffect(kClickEffect);
}

void requestRestartAction(GameObject* button)
{
    // Only leaves a request behind; the level is not touched from inside the click.
    levelProgress.restartFromStart = true;
}

void toggleFullscreenAction(GameObject* button)
{
    // The flag is a request to switch, not the wanted mode: flipping it twice before it is acted
    // on cancels out.
    DebugFlags ^= DebugFlag::ToggleFullscreen;
}

namespace
{
ButtonAction StateAction(GameStates state)
{
    return [state](GameObject* button) { ChangeState(button, state); };
}

ButtonBehavior* StateButton(GameObject* obj, GameStates state)
{
    return MakeButton(obj, StateAction(state));
}
}

// The four state names are tested first, so a level file cannot be reached under one of them. Any
// other text is a file name: "Cave" plays "CaveLevel.json".
Behavior* BuildLevelButton(GameObject* obj, const Json::Value& block)
{
    const std::string level = block["Level"].asString();
    if (level == "GsPrevious")
        return StateButton(obj, GsPrevious);
    if (level == "GsQuit")
    {
        // This button goes to the fixed "Hovered" scale instead of growing by the usual eighth, so
        // it needs its own hover function; the unhover is the common one.
        const glm::vec2 hovered = ReadVec2(block["Hovered"]);
        const glm::vec2 built = BuiltScale(obj);
        return new ButtonBehavior(obj, StateAction(GsQuit),
                                  [hovered](GameObject* o) { setScale(o, hovered); }, RestoreUnhover(built));
    }
    if (level == "GsOptions")
        return StateButton(obj, GsOptions);
    if (level == "GsLevelSelect")
        return StateButton(obj, GsLevelSelect);
    const std::string file = level + "Level.json";
    return MakeButton(obj, [file](GameObject* button) { playLevelFileAction(button, file); });
}

Behavior* BuildNewGameButton(GameObject* obj, const Json::Value&)
{
    return MakeButton(obj, ConfirmationWindow(newGameAction));
}

Behavior* BuildContinueButton(GameObject* obj, const Json::Value&)
{
    // The level is chosen when the button is built, and the click plays that index even if the
    // progress has changed since.
    const int index = ContinueLevelIndex(SavedTop(), static_cast<int>(levelCatalog.levelList.size()));
    if (index < 0)
    {
        // The same function serves as action, hover and unhover, so the button reacts to the
        // cursor like the others but stays at its built size.
        const ButtonAction still = RestoreUnhover(BuiltScale(obj));
        return new ButtonBehavior(obj, still, still, still);
    }
    return MakeButton(obj, [index](GameObject* button) { playLevelAction(button, index); });
}

Behavior* BuildQuitButton(GameObject* obj, const Json::Value&)
{
    return MakeButton(obj, ConfirmationWindow(StateAction(GsQuit)));
}

Behavior* BuildCreditsButton(GameObject* obj, const Json::Value&)
{
    return StateButton(obj, GsCredits);
}

Behavior* BuildNextLevelButton(GameObject* obj, const Json::Value&)
{
    return MakeButton(obj, nextLevelAction);
}

Behavior* BuildMainMenuButton(GameObject* obj, const Json::Value&)
{
    return MakeButton(obj, ConfirmationWindow(StateAction(GsMainMenu)));
}

Behavior* BuildSubMenuButton(GameObject* obj, const Json::Value& block)
{
    // The key is lower-case "level" here, unlike the "Level" of BuildLevelButton; JSON keys are
    // case-sensitive.
    const std::string file = block["level"].asString();
    return MakeButton(obj, [file](GameObject* button) { openSubMenu(button, file); });
}

Behavior* BuildVolumeSlider(GameObject* obj, const Json::Value& block)
{
    const std::string handle = block["HandleName"].asString();
    SliderBehavior* slider = MakeSlider(obj, handle);
    // The handle name is copied into the function object because the local string is gone by the
    // time a key is pressed. MakeSlider may return null, which is passed on.
    if (slider)
        slider->nudge = [handle](GameObject* bar, int direction) { NudgeVolume(bar, handle, direction); };
    return slider;
}

Behavior* BuildRestartButton(GameObject* obj, const Json::Value&)
{
    return MakeButton(obj, ConfirmationWindow(requestRestartAction));
}

Behavior* BuildPauseButton(GameObject* obj, const Json::Value&)
{
    return MakeButton(obj, [](GameObject*) { togglePauseMenu(); });
}

Behavior* BuildStateButton(GameObject* obj, const Json::Value& block)
{
    return StateButton(obj, static_cast<GameStates>(block["StateName"].asInt()));
}

Behavior* BuildRemapButton(GameObject* obj, const Json::Value& block)
{
    const auto action = static_cast<ButtonMap::Button>(block["Button_Type"].asInt());
    return MakeButton(obj, [action](GameObject* button) { openRemapPrompt(button, action); });
}

Behavior* BuildFullscreenButton(GameObject* obj, const Json::Value&)
{
    return MakeButton(obj, toggleFullscreenAction);
}

// The flag flips before the labels are refreshed, so a refresh that depends on it sees the new
// mode.
void togglePadSnapAction(GameObject* button)
{
    inputShared.snapPadCursor = !inputShared.snapPadCursor;
    refreshKeyLabels();
    PlayInterfaceEffect(kClickEffect);
}

Behavior* BuildPadSnapButton(GameObject* obj, const Json::Value&)
{
    return MakeButton(obj, togglePadSnapAction);
}
