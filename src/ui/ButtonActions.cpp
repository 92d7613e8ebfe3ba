#include "ui/ButtonActions.h"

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
#include "ui/TriggerBehavior.h"
#include "ui/UiSound.h"

void playLevelAction(GameObject* button, int index)
{
    if (index >= 0 && index < static_cast<int>(levelList.size()))
    {
        GoToLevel(levelList[index] + "Level.json");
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

void nextLevelAction(GameObject* button)
{
    if (!StateManager::nextLevelRequested)
    {
        StateManager::nextLevelRequested = true;
        const int count = static_cast<int>(levelList.size());
        if (levelProgress.currentLevelIndex < count - 1)
        {
            ++levelProgress.currentLevelIndex;
            GoToLevel(levelList[levelProgress.currentLevelIndex] + "Level.json");
        }
        else
        {
            RequestState(GsCredits);
        }
    }
    PlayInterfaceEffect(kClickEffect);
}

void newGameAction(GameObject* button)
{
    levelProgress.currentLevelIndex = 0;
    closeConfirmation(button);
    if (!levelList.empty())
        GoToLevel(levelList[0] + "Level.json");
    ForgetProgress();
    PlayInterfaceEffect(kClickEffect);
}

void requestRestartAction(GameObject* button)
{
    levelProgress.restartFromStart = true;
}

void toggleFullscreenAction(GameObject* button)
{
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

// Type 10: the first level not yet finished, the last one once all are; inert while nothing has
// been reached (every call only puts the built scale back).
ButtonBehavior* ContinueButton(GameObject* obj)
{
    const int index = ContinueLevelIndex(SavedTop(), static_cast<int>(levelList.size()));
    if (index < 0)
    {
        const ButtonAction still = RestoreUnhover(BuiltScale(obj));
        return new ButtonBehavior(obj, still, still, still);
    }
    return MakeButton(obj, [index](GameObject* button) { playLevelAction(button, index); });
}

// Type 8: "GsPrevious", "GsQuit" (which shows "Hovered" as its hover scale), "GsOptions",
// "GsLevelSelect", or the name of a level file without "Level.json".
ButtonBehavior* LevelButton(GameObject* obj, const Json::Value& block)
{
    const std::string level = block["Level"].asString();
    if (level == "GsPrevious")
        return StateButton(obj, GsPrevious);
    if (level == "GsQuit")
    {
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
}

bool IsUiBehaviorType(int type)
{
    switch (type)
    {
    case 8: case 9: case 10: case 11: case 15: case 18: case 20: case 21:
    case 23: case 24: case 25: case 26: case 27: case 28: case 29:
        return true;
    default:
        return false;
    }
}

Behavior* ReadUiBehavior(GameObject* obj, int type, const Json::Value& block)
{
    if (!obj)
        return nullptr;
    switch (type)
    {
    case 8:
        return LevelButton(obj, block);
    case 9:
        return MakeButton(obj, ConfirmationWindow(newGameAction));
    case 10:
        return ContinueButton(obj);
    case 11:
        return MakeButton(obj, ConfirmationWindow(StateAction(GsQuit)));
    case 15:
        return StateButton(obj, GsCredits);
    case 18:
        return MakeButton(obj, nextLevelAction);
    case 20:
        return MakeButton(obj, ConfirmationWindow(StateAction(GsMainMenu)));
    case 21:
        return MakeTrigger(obj, ReadTriggerBlock(block));
    case 23:
    {
        const std::string file = block["level"].asString();
        return MakeButton(obj, [file](GameObject* button) { openSubMenu(button, file); });
    }
    case 24:
    {
        const std::string handle = block["HandleName"].asString();
        return MakePlainButton(obj, [handle](GameObject* bar) { setVolumeAction(bar, handle); });
    }
    case 25:
        return MakeButton(obj, ConfirmationWindow(requestRestartAction));
    case 26:
        return MakeButton(obj, [](GameObject*) { togglePauseMenu(); });
    case 27:
        return StateButton(obj, static_cast<GameStates>(block["StateName"].asInt()));
    case 28:
    {
        const auto action = static_cast<ButtonMap::Button>(block["Button_Type"].asInt());
        return MakeButton(obj, [action](GameObject* button) { openRemapPrompt(button, action); });
    }
    case 29:
        return MakeButton(obj, toggleFullscreenAction);
    default:
        return nullptr;
    }
}
