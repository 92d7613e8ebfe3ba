#include "ui/SplashScreen.h"

#include "objects/ObjectManager.h"
#include "ui/MenuScreens.h"

SplashScreen::SplashScreen()
{
    type = GsSplash;
    pausable = false;
}

void SplashScreen::Load()
{
    ReadScreenLevel("SplashScreenLevel.json");
}

void SplashScreen::Unload()
{
    DestroyAll();
}
