// The archetype reader on files with bitmap-font text: the shipped text archetypes are the seeds.
// Every text fill it builds, on the prototype, on a clone and on an object a level places with
// a text of every byte, must answer each character with a cell inside its glyph table (or none),
// whatever "cnum", "cols" and the text say; or the file is refused with a ReaderError naming it.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzGameDir.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "graphics/Text.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"

namespace
{
const char* const kFontFile = "Assets/Objects/FuzzFontObject.json";

// One instance with a text of every byte from 1 to 255 (line breaks and tabs among them), one
// with an empty text.
std::string PlacingLevel()
{
    std::string everyByte;
    for (int c = 1; c < 256; ++c)
    {
        if (c == '"' || c == '\\')
            everyByte += '\\';
        if (c < 32)
        {
            const char* hex = "0123456789abcdef";
            everyByte += std::string("\\u00") + hex[c >> 4] + hex[c & 15];
        }
        else if (c < 128)
            everyByte += static_cast<char>(c);
        else  // as UTF-8: the reader passes the bytes through
            everyByte += std::string{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return R"({
  "Archetypes": {"size": 1, "filenames": ["FuzzFont"]},
  "Objects": {"FuzzFont": {"amount": 2, "Names": ["SHOWN", ""], "Positions": [[1, 2], [0, 0]],
                           "Scales": [[1, 1], [2, 0.5]], "Text": [")" +
           everyByte + R"(", ""], "Tint": [[1, 0, 0], [0.5, 0.5, 1]]}}
})";
}

void CheckText(const Text& text)
{
    const size_t cells = text.glyphRects.size() / 4;
    for (int c = 0; c < 256; ++c)
    {
        const int cell = text.CellOf(static_cast<unsigned char>(c));
        if (cell < -1 || (cell >= 0 && static_cast<size_t>(cell) >= cells))
            FuzzGame::Finding("character " + std::to_string(c) + " has cell " + std::to_string(cell) + " of " +
                              std::to_string(cells));
        if (cell >= 0)
        {
            // The corners drawing reads, read here where the sanitizer watches them.
            volatile float corner = text.glyphRects[static_cast<size_t>(cell) * 4 + 3].x;
            (void)corner;
        }
    }
}

void CheckObject(const GameObject* obj)
{
    if (!obj)
        return;
    if (const auto* list = obj->GetComponent<SpriteList>(CtSpriteList))
        for (const Sprite* sprite : list->sprites)
            if (sprite && sprite->GetText())
                CheckText(*sprite->GetText());
    if (const auto* sprite = obj->GetComponent<Sprite>(CtSprite); sprite && sprite->GetText())
        CheckText(*sprite->GetText());
}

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
    std::ofstream(FuzzGame::Root() / "Assets/Levels/FuzzFontsLevel.json") << PlacingLevel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGame::WriteInput(kFontFile, data, size);
    try
    {
        GameObject* obj = CreateFromArchetype("FuzzFont");
        CheckObject(obj);
        GameObject* copy = obj ? obj->Clone() : nullptr;
        CheckObject(copy);
        delete copy;
        delete obj;
        ClearArchetypeCache();
        for (GameObject* placed : ReadLevel("FuzzFontsLevel.json"))
            CheckObject(placed);
    }
    catch (const ReaderError& error)
    {
        FuzzGame::ExpectNamesPath(error.what(), {"../Assets/Objects/", "../Assets/Levels/FuzzFontsLevel.json"});
    }
    catch (const std::exception& error)
    {
        FuzzGame::Finding(std::string("the reader failed with no file named: ") + error.what());
    }
    Reset();
    return 0;
}
