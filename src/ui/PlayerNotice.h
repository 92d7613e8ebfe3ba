#pragma once

#include <string>
#include <vector>

// What the game must tell the player about things that happened outside any screen: a save file
// that was damaged and kept aside, a save that cannot be written. Posted messages are shown at
// the top of the main menu, every time it opens, for the rest of the run.
namespace PlayerNotice
{
// The name of the text objects a notice is shown with.
inline constexpr const char* kObjectName = "PLAYER_NOTICE";

// Adds a message (lines split by '\n'); an empty one is ignored.
void Post(const std::string& message);
const std::vector<std::string>& Posted();
void Clear();

// Lists the posted messages as text objects at the top of the current screen; the main menu
// calls it from its Init. Nothing when none are posted, or when the text archetype cannot be
// read (the screen then simply has no notice).
void ShowOnScreen();

// Fills the window with `message` alone for up to `seconds`, or until a key or mouse button is
// pressed or the window is closed. For the end of the game, while the renderer still runs; the
// game's own frame is not run. Nothing without a renderer.
void ShowBeforeExit(const std::string& message, float seconds);
}
