// The level reader on any level file, with the shipped archetypes to place: it lists the objects,
// or stops with a ReaderError naming the level or the archetype file at fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzGameDir.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"

namespace
{
void Reset()
{
    DestroyAll();
    ClearArchetypeCache();
    if (levelPlacement.endTransition)
        delete levelPlacement.endTransition;
    levelPlacement.Reset();
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzGame::Enter(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGame::WriteInput("Assets/Levels/FuzzLevel.json", data, size);
    try
    {
        ReadLevel("FuzzLevel.json");
    }
    catch (const ReaderError& error)
    {
        FuzzGame::ExpectNamesPath(error.what(), {"../Assets/Levels/FuzzLevel.json", "../Assets/Objects/"});
    }
    catch (const std::exception& error)
    {
        FuzzGame::Finding(std::string("the reader failed with no file named: ") + error.what());
    }
    Reset();
    return 0;
}
