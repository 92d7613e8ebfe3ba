#pragma once

#include <string>

#include <json/value.h>

class Behavior;
class GameObject;

// The actions buttons are built with. Each takes the button's object first; all but the restart
// request and the fullscreen switch end with the click.

// Plays level `index` of the level list; a negative index (or one past the list) does nothing.
void playLevelAction(GameObject* button, int index);
// Plays the level file `file`; an empty name does nothing. The level index is left as it is.
void playLevelFileAction(GameObject* button, const std::string& file);
// On to the next level of the list, or the credits after the last one; once per state.
void nextLevelAction(GameObject* button);
// From level 0, forgetting all progress but the key bindings.
void newGameAction(GameObject* button);
// Asks the playable level to start again from its beginning.
void requestRestartAction(GameObject* button);
// Switches between fullscreen and a maximised window.
void toggleFullscreenAction(GameObject* button);

// True for the behaviour types ReadUiBehavior builds.
bool IsUiBehaviorType(int type);
// The behaviour reader's rows for buttons (types 8 to 11, 15, 18, 20, 23 to 29) and triggers
// (21): builds the behaviour on obj and returns it; none for any other type or a trigger kind
// outside 0 to 4.
Behavior* ReadUiBehavior(GameObject* obj, int type, const Json::Value& block);
