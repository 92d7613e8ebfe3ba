// A pop-up's card on any file: a sign whose behaviour shows the card "FuzzCard" (the input) is
// read, cloned and placed by a level, and the player touching it shows the card (a listed copy)
// and something else touching it takes the card away, as in a level. The card file loads, or is
// refused with a ReaderError naming an archetype file: a card over a limit, a card whose file
// leads back to the sign or to itself, a card that cannot be read.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzGameDir.h"
#include "behaviors/UIPopUpBehavior.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"

namespace
{
const char* const kCardFile = "Assets/Objects/FuzzCardObject.json";

const char* const kSign = R"({"_Name": "FuzzSign", "Transform": {"scale": [100, 100]},
  "Behavior": {"type": 31, "Filename": "FuzzCard"},
  "Collider": {"isGhost": true, "isStatic": true, "shape": "Box"}})";

// The sign placed twice: once with its archetype's card, once with the level's own block for it.
const char* const kSignsLevel = R"({
  "Archetypes": {"size": 1, "filenames": ["FuzzSign"]},
  "Objects": {"FuzzSign": {"amount": 2, "Names": ["SIGN", ""], "Positions": [[1, 2], [-3, 0]],
                           "Scales": [[1, 1], [2, 0.5]],
                           "Behavior": [{"type": 31, "Filename": "FuzzCard"}, {"type": 31, "Filename": "FuzzCard"}]}}
})";

GameObject* Toucher(const char* archetype)
{
    GameObject* obj = new GameObject(archetype);
    obj->SetArchetype(archetype);
    new Transform(obj, 0.0f, 0.0f, 0.0f, 50.0f, 50.0f);
    return obj;
}

// The player touches the sign, then a box does: the card is shown, then taken away; the player
// touches it again and the card stays listed until the level goes.
void TouchInTurn(GameObject* sign, GameObject* player, GameObject* box)
{
    auto* popUp = sign->GetComponent<UIPopUpBehavior>(CtBehavior);
    if (!popUp)
        return;
    popUp->Update(0.016f);  // set-up
    for (GameObject* toucher : {player, box, player})
    {
        PopUpContact(sign, toucher);
        popUp->Update(0.016f);
    }
}

void Reset()
{
    DestroyAll();
    ClearArchetypeCache();
    popUpShared.Reset();
    levelPlacement.Reset();
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzGame::Enter(argc, argv);
    std::ofstream(FuzzGame::Root() / "Assets/Objects/FuzzSignObject.json") << kSign;
    std::ofstream(FuzzGame::Root() / "Assets/Levels/FuzzSignsLevel.json") << kSignsLevel;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGame::WriteInput(kCardFile, data, size);
    GameObject* player = Toucher("PLAYER");
    GameObject* box = Toucher("Box");
    try
    {
        GameObject* sign = AddArchetype("FuzzSign");
        if (sign)
        {
            TouchInTurn(sign, player, box);
            AddObject(sign->Clone());  // a pasted sign
        }
        for (GameObject* placed : ReadLevel("FuzzSignsLevel.json"))
            if (placed->name == "SIGN")
                TouchInTurn(placed, player, box);
    }
    catch (const ReaderError& error)
    {
        // A card whose "_Name" is the sign's own takes the sign's place in the archetype cache; the
        // level that places the sign then names itself and what its object lacks.
        FuzzGame::ExpectNamesPath(error.what(), {"../Assets/Objects/", "../Assets/Levels/FuzzSignsLevel.json"});
    }
    catch (const std::exception& error)
    {
        FuzzGame::Finding(std::string("the reader failed with no file named: ") + error.what());
    }
    Reset();
    delete player;
    delete box;
    return 0;
}
