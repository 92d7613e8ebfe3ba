#pragma once

#include "app/StateManager.h"

// The first screen: the two studio logos, one after the other. Reads "SplashScreenLevel.json"
// in Load and deletes its objects in Unload.
class SplashScreen : public iLevel
{
public:
    SplashScreen();
    void Load() override;
    void Unload() override;
};
