#include "objects/LevelReader.h"

std::vector<std::string> levelList;
bool inputLocked = false;

void ReadLevelList() {}
