#pragma once

// Pause-menu, key-remap and volume-slider bookkeeping; once per frame before the state switch.
void updatePauseMenu();
// Opens the pause menu in a pausable state, or closes it; Escape's key-down.
void togglePauseMenu();
