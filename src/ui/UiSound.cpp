/*
 * Passes an alias on to SoundSystem only while an object named "CURSOR" exists.
 */
#include "ui/UiSound.h"

#include "audio/SoundSystem.h"
#include "objects/ObjectManager.h"

void PlayInterfaceEffect(int alias)
{
    if (FindByName("CURSOR"))
        SoundSystem::playEffect(alias);
}

void PlayInterfaceMusic(int alias)
{
    if (FindByName("CURSOR"))
        SoundSystem::playMusic(alias);
}
