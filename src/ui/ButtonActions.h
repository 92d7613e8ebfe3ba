#pragma once

#include <string>

#include <json/forwards.h>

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

// The button builders of the behaviour table, one per type. Each builds a ButtonBehavior on obj
// with the action its type names and returns it.
// Type 8: "Level" is "GsPrevious", "GsQuit" (which shows "Hovered" as its hover scale),
// "GsOptions", "GsLevelSelect", or the name of a level file without "Level.json".
Behavior* BuildLevelButton(GameObject* obj, const Json::Value& block);
// Type 9: a new game, after a confirmation window.
Behavior* BuildNewGameButton(GameObject* obj, const Json::Value& block);
// Type 10: the first level not yet finished, the last one once all are; inert while nothing has
// been reached (every call only puts the built scale back).
Behavior* BuildContinueButton(GameObject* obj, const Json::Value& block);
// Type 11: quits the game, after a confirmation window.
Behavior* BuildQuitButton(GameObject* obj, const Json::Value& block);
// Type 15: the credits.
Behavior* BuildCreditsButton(GameObject* obj, const Json::Value& block);
// Type 18: the next level of the list.
Behavior* BuildNextLevelButton(GameObject* obj, const Json::Value& block);
// Type 20: the main menu, after a confirmation window.
Behavior* BuildMainMenuButton(GameObject* obj, const Json::Value& block);
// Type 23: opens the menu file "level" over the running state.
Behavior* BuildSubMenuButton(GameObject* obj, const Json::Value& block);
// Type 24: a volume slider's bar, whose handle is the object named "HandleName".
Behavior* BuildVolumeSlider(GameObject* obj, const Json::Value& block);
// Type 25: restarts the level from its beginning, after a confirmation window.
Behavior* BuildRestartButton(GameObject* obj, const Json::Value& block);
// Type 26: opens or closes the pause menu.
Behavior* BuildPauseButton(GameObject* obj, const Json::Value& block);
// Type 27: the state numbered "StateName".
Behavior* BuildStateButton(GameObject* obj, const Json::Value& block);
// Type 28: asks for a new key for the control numbered "Button_Type".
Behavior* BuildRemapButton(GameObject* obj, const Json::Value& block);
// Type 29: switches fullscreen.
Behavior* BuildFullscreenButton(GameObject* obj, const Json::Value& block);
// Type 40: the pad's cursor on the paste grid, or free.
void togglePadSnapAction(GameObject* button);
Behavior* BuildPadSnapButton(GameObject* obj, const Json::Value& block);
