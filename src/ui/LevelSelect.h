#pragma once

#include "app/StateManager.h"

// The level select: reads "LevelSelectLevel.json" on every Init; its Shutdown deletes its
// objects and forgets the respawn point, so the level chosen next starts at its own start.
class LevelSelect : public iLevel
{
public:
    LevelSelect();
    void Init() override;
    void Shutdown() override;
};
