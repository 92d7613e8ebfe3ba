// Content files at the edges the fuzzers explore: counts that are negative, zero or larger than
// their lists, and files the JSON parser refuses by throwing. Each file either loads, reading
// nothing past the end of a list, or stops the game with a ReaderError naming the file.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "behaviors/UIPopUpBehavior.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "graphics/Text.h"
#include "objects/ArchetypeReader.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/TestEnv.h"

namespace
{
class ReaderEdges : public ::testing::Test
{
protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override
    {
        ResetWorld();
        levelList.clear();
        respawnPoint = glm::vec2(0.0f, 0.0f);
    }
    ScopedGameDir dir;
};

// Found by the level fuzzer: the JSON parser throws on lists nested past its depth limit instead
// of failing, and that escaped the readers as an error that named no file.
TEST_F(ReaderEdges, FilesNestedTooDeepAreRefusedWithTheirPath)
{
    const std::string deep = std::string(2000, '[') + std::string(2000, ']');
    const std::string deepObject = "{\"Archetypes\": " + deep + "}";
    struct Case
    {
        const char* file;
        std::string text;
        void (*read)();
    };
    const Case cases[] = {
        {"Levels/DeepLevel.json", deep, [] { ReadLevel("DeepLevel.json"); }},
        {"Levels/DeepLevel.json", deepObject, [] { ReadLevel("DeepLevel.json"); }},
        {"Objects/DeepObject.json", deep, [] { delete ReadArchetype("Deep"); }},
        {"Levels/LevelList.json", deep, [] { ReadLevelList(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        dir.WriteAsset(c.file, c.text);
        try
        {
            c.read();
            ADD_FAILURE() << "read";
        }
        catch (const ReaderError& error)
        {
            EXPECT_NE(std::string(error.what()).find(std::string("../Assets/") + c.file), std::string::npos)
                << error.what();
        }
    }
}

// Found by the archetype fuzzer: a negative "cols" or "cnum" turned into a count of four billion
// and the font's glyph table asked for more memory than there is.
TEST_F(ReaderEdges, NegativeFontCountsGiveAFontWithoutGlyphs)
{
    const struct
    {
        int cols;
        int cnum;
    } counts[] = {{-1, 94}, {13, -1}, {INT_MIN, INT_MIN}, {-13, -94}, {0, 94}, {13, 0}};
    for (const auto& c : counts)
    {
        SCOPED_TRACE(std::to_string(c.cols) + " columns, " + std::to_string(c.cnum) + " characters");
        dir.WriteAsset("Objects/SignObject.json",
                       R"({"_Name": "", "Transform": {"scale": [10, 10]}, "SpriteNum": 1, "Sprite": [
                           {"fillType": "Text", "alpha": 1,
                            "text": {"name": "Hi", "font": "Regular", "cols": )" +
                           std::to_string(c.cols) + R"(, "cnum": )" + std::to_string(c.cnum) + "}}]}");
        GameObject* sign = ReadArchetype("Sign");
        const Sprite* sprite = sign->GetComponent<Sprite>(CtSprite);
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->GetText(), nullptr);
        EXPECT_TRUE(sprite->GetText()->glyphRects.empty());
        EXPECT_EQ(sprite->GetText()->CellOf('A'), -1);
        GameObject* copy = sign->Clone();
        EXPECT_NE(copy->GetComponent<Sprite>(CtSprite), nullptr);
        delete copy;
        delete sign;
    }
}

// Found by both fuzzers: a pop-up (type 31) whose card file is missing left its half-built
// behaviour in the owner's slot as the error unwound, and the owner then deleted it again.
TEST_F(ReaderEdges, APopUpWhoseCardIsMissingStopsTheGameWithTheCardsPath)
{
    {
        GameObject sign;
        EXPECT_THROW(UIPopUpBehavior(&sign, "NoSuchCard"), ReaderError);
        EXPECT_EQ(sign.components[CtBehavior], nullptr);
    }

    // The archetype fuzzer's input as it found it: the card's key misspelt, so the card file is
    // "Object.json".
    dir.WriteAsset("Objects/SignObject.json", R"({
  "_Name": "CardZone",
  "Transform": {
    "rot": 0,
    "scale": [50, 50]
  },
  "Behavior": {
    "type": 31,
    "Fil_name": "CardBlank"
  },
  "Physics": {
    "mass": 0,
   "isStatic": true,
    "shape": "Box"
  },
  "RernedLayer": 4
})");
    dir.WriteAsset("Objects/PostObject.json", R"({"_Name": "Post", "Transform": {"scale": [50, 50]},
        "Behavior": {"type": 2}})");
    dir.WriteAsset("Levels/SignsLevel.json", R"({"Archetypes": {"size": 1, "filenames": ["Post"]},
        "Objects": {"Post": {"amount": 1, "Names": ["P"], "Positions": [[0, 0]], "Scales": [[1, 1]],
                             "Behavior": [{"type": 31, "Fil_name": "CardBlank"}]}}})");
    for (const char* read : {"archetype", "level"})
    {
        SCOPED_TRACE(read);
        ResetWorld();
        try
        {
            if (std::string(read) == "archetype")
                delete ReadArchetype("Sign");
            else
                ReadLevel("SignsLevel.json");
            ADD_FAILURE() << "read";
        }
        catch (const ReaderError& error)
        {
            EXPECT_NE(std::string(error.what()).find("../Assets/Objects/"), std::string::npos) << error.what();
        }
        EXPECT_TRUE(ObjectManager::objects.empty());
    }
}

// Every count of an archetype at or below zero, and beyond the end of its list: the list's end
// reads as null, as a missing key does.
TEST_F(ReaderEdges, ArchetypeCountsBelowZeroOrPastTheirListsReadNothingPastTheEnd)
{
    struct Case
    {
        const char* name;
        const char* body;  // the keys after "_Name" and "Transform"
        int sprites;       // sprites in the list, or -1 for no list
        bool hasSprite;
    };
    const Case cases[] = {
        {"SpriteNum below zero", R"("SpriteNum": -1, "Sprite": [{"fillType": "Color"}])", -1, false},
        {"SpriteNum at the smallest int", R"("SpriteNum": -2147483648, "Sprite": [{"fillType": "Color"}])", -1,
         false},
        {"SpriteNum past the list", R"("SpriteNum": 4, "Sprite": [{"fillType": "Color", "alpha": 1}])", 1, true},
        {"SpriteNum with an empty list", R"("SpriteNum": 3, "Sprite": [])", 0, false},
        {"a sheet of no cells", R"("SpriteNum": 1, "Sprite": [{"fillType": "Texture",
            "texture": {"name": "Block.png", "dim": [0, 7]}}])", -1, true},
        {"particle counts past and below their lists", R"("Particles": {"count": -5, "trailLength": -2147483648,
            "T_numTextures": 6, "Textures": ["a.png"], "C_numColors": -1, "Colors": [[1, 0, 0]]})", -1, false},
        {"waypoints past their lists", R"("Behavior": {"type": 1, "Size": 5, "Speeds": [1],
            "Durations": [], "Positions": [[1, 1]]})", -1, false},
        {"waypoints below zero", R"("Behavior": {"type": 1, "Size": -2147483648})", -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetWorld();
        dir.WriteAsset("Objects/EdgeObject.json",
                       std::string(R"({"_Name": "Edge", "Transform": {"scale": [50, 50]}, )") + c.body + "}");
        GameObject* obj = CreateFromArchetype("Edge");
        ASSERT_NE(obj, nullptr);
        const SpriteList* list = obj->GetComponent<SpriteList>(CtSpriteList);
        EXPECT_EQ(list ? list->Count() : -1, c.sprites);
        EXPECT_EQ(obj->GetComponent<Sprite>(CtSprite) != nullptr, c.hasSprite);
        delete obj;
    }
}

// The level's counts the same way: "size" and "amount" below zero place nothing, and past their
// lists place unnamed objects at the origin (an archetype name read past the list is empty and
// places nothing).
TEST_F(ReaderEdges, LevelCountsBelowZeroOrPastTheirListsReadNothingPastTheEnd)
{
    dir.WriteAsset("Objects/BoxObject.json", R"({"_Name": "Box", "Transform": {"scale": [50, 50]}})");
    struct Case
    {
        const char* name;
        const char* level;
        size_t placed;
    };
    const Case cases[] = {
        {"size below zero", R"({"Archetypes": {"size": -1, "filenames": ["Box"]},
            "Objects": {"Box": {"amount": 1}}})", 0},
        {"size past the names", R"({"Archetypes": {"size": 3, "filenames": ["Box"]},
            "Objects": {"Box": {"amount": 1}}})", 1},
        {"amount at the smallest int", R"({"Archetypes": {"size": 1, "filenames": ["Box"]},
            "Objects": {"Box": {"amount": -2147483648, "Names": ["B"]}}})", 0},
        {"amount past the names, places and scales", R"({"Archetypes": {"size": 1, "filenames": ["Box"]},
            "Objects": {"Box": {"amount": 3, "Names": ["B"], "Positions": [[1, 1]], "Scales": [],
                                "Text": ["x"], "Tint": []}}})", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetWorld();
        dir.WriteAsset("Levels/EdgeLevel.json", c.level);
        EXPECT_EQ(ReadLevel("EdgeLevel.json").size(), c.placed);
        for (const GameObject* obj : ObjectManager::objects)
        {
            if (obj->name.empty())
            {
                EXPECT_EQ(obj->GetComponent<Transform>(CtTransform)->position, glm::vec2(0.0f, 0.0f));
            }
        }
    }

    dir.WriteAsset("Levels/LevelList.json", R"({"names": ["One"], "size": -2147483648})");
    ReadLevelList();
    EXPECT_TRUE(levelList.empty());
    dir.WriteAsset("Levels/LevelList.json", R"({"names": ["One"], "size": 2147483647})");
    ReadLevelList();
    EXPECT_EQ(levelList.size(), 1u);
}
}
