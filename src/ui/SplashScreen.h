#pragma once

#include "app/StateManager.h"

// The first screen: the two studio logos, one after the other.
class SplashScreen : public iLevel
{
public:
    SplashScreen()
    {
        type = GsSplash;
        pausable = false;
    }
};
