#pragma once

#include "app/GameFlow.h"

namespace StateManager
{
// Deletes every state held in previous, current and next (a state held twice once), empties the
// three and clears the flags of a pending switch. No Shutdown is called: the caller shuts the
// running state down first where it has to (ShutdownGame does).
void ReleaseAll();
}

// A new state of the class for `value` (GsSplash to GsLevelSelect); none for every other value.
iLevel* CreateState(GameStates value);

// Carries out a pending switch at its fixed point in the frame: Shutdown (and Unload) of the old
// state, Load and Init of the new one, or Shutdown and Init of the same one for a restart. While
// the level's end transition still plays the switch waits, and the old state keeps running; it
// waits for the panel it listed itself, whatever a later read does to endTransition meanwhile.
// Every switch closes the menus, the remap prompt and the confirmation window with the old
// state's objects; a quit question it removed unanswered is asked again in the new state.
void PerformStateSwitch();
