#pragma once

#include <vector>

#include "input/Input.h"

class GameObject;

// The focus of the menus, for a player without a mouse: one button at a time is focused, the
// moves step through the buttons on screen in reading order (top to bottom, then left to right,
// by where they are drawn, so a button added to any screen takes part without more work), Confirm
// presses the focused button as a click would, and Left and Right move a focused slider instead.
// The focus frame and the hover look show only while the keys (or a pad) were used last; the
// mouse hides them again and works as it always did.
//
// The focus is live on screens that do not pause (the menus, the level select, the options, the
// credits, the win and lose screens), over a paused level (the pause menu and its sub-menus) and
// while a confirmation window is open; in play the arrows only run.

// The focus, and what the keys asked of it since the last frame.
struct MenuFocusShared
{
    // The focused button's object; not owning. Only compared with the buttons on screen, never
    // followed before it is found among them: it may be gone.
    GameObject* focused = nullptr;
    // The keys (or a pad) drove the menus last: the focus frame shows. Cleared by the mouse.
    bool keysLast = false;
    // Moves reported since the last UpdateMenuFocus, in order.
    std::vector<MenuAction> pending;

    // Every value back to how the game starts.
    void Reset() { *this = MenuFocusShared{}; }
};
extern MenuFocusShared menuFocus;

// The input's report of a menu action (keys now, a pad the same way): queued for the next
// UpdateMenuFocus, except Back, which is StepBack at once, as Escape is, where the focus is live
// (in play it does nothing: pausing is the pause key's).
void FeedMenuAction(MenuAction action);
// Escape, and a pad's back: in a state that pauses, the pause menu's step (togglePauseMenu:
// pause, back one menu, go on). On the other screens it closes what is open over them: the remap
// prompt, a confirmation window, else a menu opened over the screen, back to the one before it.
void StepBack();
// The input's report that the mouse is in use: the frame hides, the focus stays where it was.
void PointerUsed();

// Once per frame, after the pause bookkeeping and before the state's update: drops a focus whose
// button is gone, and carries out the queued moves and presses.
void UpdateMenuFocus();

// The buttons the focus may reach now, in reading order. Empty where the focus is not live.
std::vector<GameObject*> FocusableButtons();
// True when `obj` is focused and the frame shows.
bool ShowsFocus(const GameObject* obj);
