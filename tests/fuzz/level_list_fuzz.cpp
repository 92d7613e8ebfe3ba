// The level list reader on any file: it fills the list, or stops with a ReaderError naming it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzGameDir.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzGame::Enter(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGame::WriteInput("Assets/Levels/LevelList.json", data, size);
    try
    {
        ReadLevelList();
    }
    catch (const ReaderError& error)
    {
        FuzzGame::ExpectNamesPath(error.what(), {"../Assets/Levels/LevelList.json"});
    }
    catch (const std::exception& error)
    {
        FuzzGame::Finding(std::string("the reader failed with no file named: ") + error.what());
    }
    levelCatalog.levelList.clear();
    return 0;
}
