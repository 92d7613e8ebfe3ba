#pragma once

// Connects the layers below the game to it: the game-flow hooks (making states, stopping the
// sound, the click, the save file's records), what input reports (the close button, Escape, a
// new window size, the fullscreen key) and asks (the pointer in world units, the window's size),
// and the key names of texts that name actions in braces. Start-up calls it first; so do the
// frame driver and the tests and tools that start parts of the game by hand. Calling it again
// changes nothing.
void InstallGameHooks();
