// F11 and the developer keys: hold C and press a digit.
#include "input/Input.h"

#include <SDL2/SDL.h>

#include "app/GameFlow.h"
#include "input/Assist.h"
#include "objects/Behavior.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"

using namespace InputState;

namespace
{
// The digit keys of the C+digit toggles, in the order they are tested.
struct DigitToggle
{
    char digit;
    uint32_t bit;
};
constexpr DigitToggle kDigitToggles[] = {
    {'3', DebugFlag::SkipLevel},      {'4', DebugFlag::KillPlayer},
    {'5', DebugFlag::ShowColliders},  {'6', DebugFlag::Invulnerable},
    {'7', DebugFlag::InfiniteJump},   {'8', DebugFlag::UnlimitedPaste},
    {'9', DebugFlag::WinNow},         {'0', DebugFlag::FlyMode},
};

void KillThePlayer()
{
    GameObject* player = FindByName("PLAYER");
    if (!player)
        return;
    if (CreatureBehavior* creature = player->GetComponent<CreatureBehavior>(CtBehavior))
        creature->TakeDamage(creature->health);
}

// Puts the player just left of the level's win trigger.
void TeleportToTheGoal()
{
    GameObject* player = FindByName("PLAYER");
    GameObject* trigger = nullptr;
    for (GameObject* obj : ObjectManager::objects)
        if (obj && obj->archetype == "WinTrigger")
        {
            trigger = obj;
            break;
        }
    if (!player || !trigger)
        return;
    Transform* to = player->GetComponent<Transform>(CtTransform);
    const Transform* goal = trigger->GetComponent<Transform>(CtTransform);
    if (!to || !goal)
        return;
    to->position = glm::vec2(goal->position.x - 100.0f, goal->position.y);
    to->dirty = true;
}

// Loads the second-to-last level of the list; the skip is armed so that the level, once
// started, asks for the teleport.
void SkipToTheLastLevel()
{
    DebugFlags &= ~DebugFlag::SkipLevel;
    const int index = static_cast<int>(levelCatalog.levelList.size()) - 2;
    if (index < 0)
        return;  // too short a list: nothing to skip to
    GoToLevel(levelCatalog.levelList[index] + "Level.json");
    levelProgress.currentLevelIndex = index;
    DebugFlags ^= DebugFlag::SkipArmed;
}
}

void processHotKeys()
{
    // A press that answers a prompt waiting for a key is that answer and no hot key.
    const bool pressAnswers = inputShared.answerWanted && inputShared.lastInputCode != kNoInput;
    if (inputShared.inputEnabled && !pressAnswers)
    {
        if (query(SDLK_F11, KeyFlag::Pressed))
            DebugFlags ^= DebugFlag::ToggleFullscreen;
        if (query('c', KeyFlag::Held))
            for (const DigitToggle& toggle : kDigitToggles)
                if (query(toggle.digit, KeyFlag::Pressed))
                {
                    DebugFlags ^= toggle.bit;
                    developerKeysUsed.bits |= toggle.bit;
                    if (toggle.bit == DebugFlag::WinNow)
                        levelProgress.levelWon = true;
                }
    }

    if (DebugFlags & DebugFlag::KillPlayer)
    {
        KillThePlayer();
        DebugFlags &= ~DebugFlag::KillPlayer;
    }
    if (DebugFlags & DebugFlag::WinNow)
    {
        RequestState(GsWin);
        DebugFlags &= ~DebugFlag::WinNow;
    }
    if (DebugFlags & DebugFlag::ToggleFullscreen)
    {
        if (inputHooks.toggleFullscreen)
            inputHooks.toggleFullscreen();
        DebugFlags &= ~DebugFlag::ToggleFullscreen;
    }
    const uint32_t skip = DebugFlag::SkipLevel | DebugFlag::SkipArmed;
    if ((DebugFlags & skip) == skip)
    {
        TeleportToTheGoal();
        DebugFlags &= ~skip;
    }
    else if (DebugFlags & DebugFlag::SkipLevel)
        SkipToTheLastLevel();
}
