#pragma once

// Reads the key bindings and level records from the save file; start-up, after the default
// bindings are set. A missing file leaves the defaults in force.
void LoadSaveData();
// Writes the save file; at exit, after the sound system is closed.
void WriteSaveData();
