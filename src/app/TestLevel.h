#pragma once

#include "app/StateManager.h"

// The developer's fixed level "TestLevel.json": the player always starts at (400, 1), and the
// restart key restarts it.
class TestLevel : public iLevel
{
public:
    TestLevel();
    void Init() override;
    void Update(float dt) override;
    void Shutdown() override;
};
