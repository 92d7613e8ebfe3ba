#pragma once

#include "app/StateManager.h"

// The developer's fixed level "TestLevel.json": the object "GREEN_CUBE" becomes the boss, the
// player always starts at (400, 1), and the restart key restarts the level. Pausable.
class TestLevel : public iLevel
{
public:
    TestLevel();
    void Init() override;
    void Update(float dt) override;
    void Shutdown() override;
};
