// The sound list on any file: the game starts either way, with the sounds the list names or in
// silence. Nothing escapes the sound system's start; every alias then plays or stays silent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzGameDir.h"
#include "audio/SoundSystem.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzGame::Enter(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGame::WriteInput("Assets/Sounds/SoundList.json", data, size);
    try
    {
        SoundSystem::init();
        // The aliases the game plays, a negative one and one past them.
        for (int alias = -1; alias <= 17; ++alias)
        {
            SoundSystem::playEffect(alias);
            SoundSystem::playMusic(alias);
        }
        SoundSystem::update();
        SoundSystem::stopAll();
        SoundSystem::shutdown();
    }
    catch (const std::exception& error)
    {
        FuzzGame::Finding(std::string("the sound list stopped the start: ") + error.what());
    }
    return 0;
}
