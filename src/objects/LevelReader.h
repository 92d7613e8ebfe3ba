#pragma once

#include <string>
#include <vector>

// The playable levels in order, from "../Assets/Levels/LevelList.json".
extern std::vector<std::string> levelList;

// Set while a level's begin transition plays; the frame loop then leaves input disabled.
extern bool inputLocked;

// Fills levelList; once at start-up. Throws ReaderError when the file is missing or malformed.
void ReadLevelList();
