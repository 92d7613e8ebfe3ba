#pragma once

#include <cstdint>

// The input step of every frame: clears the one-frame flags, drains the event queue into the
// input tables and runs the global hot keys. Runs first in the frame, before any state or
// component update.
void beginFrame();
void pumpEvents();
void processHotKeys();

// Sets the ten default action bindings; once at start-up, before the save data is read.
void SetDefaultBindings();

namespace InputState
{
// While clear, presses are neither recorded nor reported; releases still are. The frame loop
// clears it on the frame of a state switch and sets it again unless input is locked.
extern bool inputEnabled;
}
