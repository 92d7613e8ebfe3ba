#pragma once

#include <string>
#include <vector>

#include "ui/ButtonBehavior.h"

class GameObject;

// The window every confirmation opens.
inline constexpr const char* kConfirmationFile = "UI_QuitLevel.json";

// A small modal window, read from "UI_QuitLevel.json", that asks before an action runs. While
// it is open `confirmationOpen` holds the game (dt 0) and only the window's own buttons react:
// "ConfirmationYes" runs the guarded action, "ConfirmationNo" and "ConfirmationX" close it.

// The window's five object names; the modal check lets these through.
bool IsConfirmationObjectName(const std::string& name);

// The confirmation window, while one is open.
struct ConfirmationShared
{
    // The value inputEnabled had when the last confirmation window opened; the closing remap prompt
    // restores it.
    bool savedInputEnabled = true;

    // Every value back to how the game starts.
    void Reset() { *this = ConfirmationShared{}; }
};
extern ConfirmationShared confirmationShared;

// Opens the window for `guarded`, unless one is open already. `button` is the object that asked
// (unused; the window's buttons get their own objects).
void OpenConfirmation(GameObject* button, const ButtonAction& guarded);
// A button action that opens the window for `guarded`.
ButtonAction ConfirmationWindow(ButtonAction guarded);
// Closing the game window: the quit confirmation, or at once the quit itself on a screen
// without a "CURSOR" to answer with.
void OpenQuitConfirmation();

// Lets the game go on: clears confirmationOpen, marks the window's objects for destruction and
// clicks.
void closeConfirmation(GameObject* button);

// Once per frame from the pause bookkeeping: a window whose objects a state switch or a level
// rebuild has deleted no longer holds the game.
void ForgetVanishedConfirmation();

// A state switch deleted the window with every other object: the game is no longer held.
void ForgetConfirmation();
// After a switch, in the new state: the quit question that the switch removed unanswered is
// asked again (or, without a cursor to answer with, the game quits as it would have there).
void AskQuitAgain();
