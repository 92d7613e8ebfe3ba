#pragma once

#include <deque>
#include <string>
#include <vector>

class GameObject;

// The pause menu and its sub-menus: overlays read from level files while the game stands still
// (`paused` makes the frame's dt 0). Escape steps back one menu at a time; a state switch closes
// whatever is open.

inline constexpr const char* kPauseMenuFile = "PauseMenuLevel.json";
inline constexpr const char* kControlsMenuFile = "ControlsMenuLevel.json";

// The open menu and the ones behind it.
struct MenuShared
{
    // The file of the open menu, empty when none. Written by openMenu and closeMenu.
    std::string currentMenu;
    // The open menu's objects; not owning.
    std::vector<GameObject*> menuObjects;
    // The menus Escape goes back to; the back is the top.
    std::deque<std::string> menuStack;

    // Every value back to how the game starts.
    void Reset() { *this = MenuShared{}; }
};
extern MenuShared menuShared;

// Pause-menu, key-remap and volume-slider bookkeeping; once per frame before the state switch.
void updatePauseMenu();
// Opens the pause menu in a pausable state, closes it, or steps back from a sub-menu; Escape's
// key-down and the pause button.
void togglePauseMenu();

// Reads a menu file as an overlay on the HUD, in front of the level.
void openMenu(const std::string& file);
// Removes the open menu at once (its objects vanish this frame and go at the next update).
void closeMenu();
// The action of a sub-menu button: remembers the open menu and shows `file` instead.
void openSubMenu(GameObject* button, const std::string& file);

// At every state switch, once the old state's objects are gone: no menu, remap prompt or
// confirmation window is open any more, and nothing points at their objects. Any menu counts,
// also one a sub-menu button opened outside the pause menu.
void ForgetOverlays();
