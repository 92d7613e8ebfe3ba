#pragma once

// The end of the game on an error that reached main: one line on the error stream (`prefix`
// followed by `what`, its line breaks made spaces), then the session's records and bindings go
// to the save as a normal end would write them, atomically (nothing when the save was never
// read). Returns the exit status, 1. Throws nothing.
int EndOnFatalError(const char* prefix, const char* what) noexcept;
