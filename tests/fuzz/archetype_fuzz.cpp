// The archetype reader on any file: it builds a prototype, or stops with a ReaderError naming the
// file. The prototype is also cloned and placed by a small level, as every archetype of the game
// is, so the clone of whatever components it got runs too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <fstream>

#include "FuzzGameDir.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"

namespace
{
const char* const kArchetypeFile = "Assets/Objects/FuzzObject.json";

// Two instances, the second with a text, a tint and its own behaviour: every step the level reader
// applies to a placed object.
const char* const kPlacingLevel = R"({
  "Archetypes": {"size": 1, "filenames": ["Fuzz"]},
  "Objects": {"Fuzz": {"amount": 2, "Names": ["FIRST", "PLAYER"],
                       "Positions": [[1, 2], [-3.5, 0]], "Scales": [[1, 1], [2, 0.5]],
                       "Text": ["", "Hello\nworld\t!"], "Tint": [[1, 0, 0], [0.5, 0.5, 1]],
                       "Behavior": [{}, {"type": 2, "canCut": true, "Limit": 300}]}}
})";

void Reset()
{
    DestroyAll();
    ClearArchetypeCache();
    levelPlacement.Reset();
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzGame::Enter(argc, argv);
    std::ofstream(FuzzGame::Root() / "Assets/Levels/FuzzPlacesLevel.json") << kPlacingLevel;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGame::WriteInput(kArchetypeFile, data, size);
    try
    {
        GameObject* obj = CreateFromArchetype("Fuzz");
        delete obj;
        ClearArchetypeCache();
        ReadLevel("FuzzPlacesLevel.json");
    }
    catch (const ReaderError& error)
    {
        // The file itself, or a file it names (a pop-up's card is an archetype of its own).
        FuzzGame::ExpectNamesPath(error.what(), {"../Assets/Objects/", "../Assets/Levels/FuzzPlacesLevel.json"});
    }
    catch (const std::exception& error)
    {
        FuzzGame::Finding(std::string("the reader failed with no file named: ") + error.what());
    }
    Reset();
    return 0;
}
