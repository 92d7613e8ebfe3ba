// The save file on any content: it loads, or it is kept aside whole under a dated name and the
// game starts on the defaults. What loaded then serves everything the game asks of it (bindings, records, the level select's texts,
// a completed level, a new game, the text written at exit) without a failure of its own.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzGameDir.h"
#include "app/SaveData.h"
#include "input/Input.h"
#include "objects/JsonFile.h"
#include "ui/KeyLabels.h"
#include "ui/LevelSelectRules.h"

namespace
{
const char* const kSaveFile = "home/Documents/Velmora/Tessel/save.data";

// The level select of a list of `count` levels shows each level's record and the arrows' targets.
void ShowLevelSelect(int count)
{
    const int top = GetTop();
    for (int i = 0; i < count; ++i)
    {
        FormatLevelTime(GetLevelTime(i));
        FormatLevelScore(GetLevelScore(i));
        RightArrowTarget(i, count, top);
        LeftArrowTarget(i, count, top);
        LevelSelectBackgroundFrame(count, i);
    }
    ContinueLevelIndex(top, count);
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzGame::Enter(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGame::WriteInput(kSaveFile, data, size);
    SetDefaultBindings();
    try
    {
        LoadSaveData();
    }
    catch (const std::exception& error)
    {
        FuzzGame::Finding(std::string("a save file stopped the start: ") + error.what());
    }
    if (!SaveData::damagedCopyPath.empty())
    {
        // Kept byte for byte, then cleared away so the runs do not pile copies up.
        std::ifstream in(SaveData::damagedCopyPath, std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (kept != std::string(reinterpret_cast<const char*>(data), size))
            FuzzGame::Finding("the damaged save was not kept as it was");
        std::filesystem::remove(SaveData::damagedCopyPath);
        if (GetTop() != -1)
            FuzzGame::Finding("a damaged save left records in force");
    }

    for (int action = 0; action < ButtonMap::kCount; ++action)
    {
        const KeyCode code = ButtonMap::keys[action];
        InputState::queryAction(static_cast<ButtonMap::Button>(action), KeyFlag::Pressed);
        KeyLabelText(code);
        KeyLabelFrame(code, 3);
    }
    ShowLevelSelect(12);
    // A completed level, at the index the file says was reached and at a fixed one.
    const int top = GetTop();
    SaveLevelRecord(top >= 0 && top < 64 ? top : 3, 250, 42.5f);
    SaveLevelRecord(0, 0, 0.0f);
    ShowLevelSelect(12);
    SaveDataText();
    ResetProgress();
    ShowLevelSelect(12);
    SaveDataText();
    return 0;
}
