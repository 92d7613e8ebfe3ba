// Content files at the edges the fuzzers explore: counts that are negative, zero or larger than
// their lists, and files the JSON parser refuses by throwing. Each file either loads, reading
// nothing past the end of a list, or stops the game with a ReaderError naming the file.
#include <climits>
#include <functional>
#include <string>
#include <vector>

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
        levelCatalog.Reset();
        levelPlacement.Reset();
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
// and the font's glyph table asked for more memory than there is. A count of zero is a font
// without glyphs; a negative one is refused, naming the key.
TEST_F(ReaderEdges, FontCountsOfZeroGiveNoGlyphsAndNegativeOnesAreRefused)
{
    const struct
    {
        int cols;
        int cnum;
        const char* refusedKey;  // null: the font loads without glyphs
    } counts[] = {{-1, 94, "cols"}, {13, -1, "cnum"}, {INT_MIN, INT_MIN, "cnum"}, {-13, -94, "cnum"},
                  {0, 94, nullptr},  {13, 0, nullptr}};
    for (const auto& c : counts)
    {
        SCOPED_TRACE(std::to_string(c.cols) + " columns, " + std::to_string(c.cnum) + " characters");
        dir.WriteAsset("Objects/SignObject.json",
                       R"({"_Name": "", "Transform": {"scale": [10, 10]}, "SpriteNum": 1, "Sprite": [
                           {"fillType": "Text", "alpha": 1,
                            "text": {"name": "Hi", "font": "Regular", "cols": )" +
                           std::to_string(c.cols) + R"(, "cnum": )" + std::to_string(c.cnum) + "}}]}");
        if (c.refusedKey)
        {
            try
            {
                delete ReadArchetype("Sign");
                ADD_FAILURE() << "read";
            }
            catch (const ReaderError& error)
            {
                const std::string message = error.what();
                EXPECT_NE(message.find("../Assets/Objects/SignObject.json"), std::string::npos) << message;
                EXPECT_NE(message.find(std::string("\"") + c.refusedKey + "\""), std::string::npos) << message;
            }
            continue;
        }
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

// Every count of an archetype beyond the end of its list: the list's end reads as null, as a
// missing key does. (Counts below zero are refused: see the limits below.)
TEST_F(ReaderEdges, ArchetypeCountsPastTheirListsReadNothingPastTheEnd)
{
    struct Case
    {
        const char* name;
        const char* body;  // the keys after "_Name" and "Transform"
        int sprites;       // sprites in the list, or -1 for no list
        bool hasSprite;
    };
    const Case cases[] = {
        {"SpriteNum past the list", R"("SpriteNum": 4, "Sprite": [{"fillType": "Color", "alpha": 1}])", 1, true},
        {"SpriteNum with an empty list", R"("SpriteNum": 3, "Sprite": [])", 0, false},
        {"a sheet of no cells", R"("SpriteNum": 1, "Sprite": [{"fillType": "Texture",
            "texture": {"name": "Block.png", "dim": [0, 7]}}])", -1, true},
        {"particle counts past their lists", R"("Particles": {"count": 0, "trailLength": -2147483648,
            "T_numTextures": 6, "Textures": ["a.png"], "C_numColors": 3, "Colors": [[1, 0, 0]]})", -1, false},
        {"waypoints past their lists", R"("Behavior": {"type": 1, "Size": 5, "Speeds": [1],
            "Durations": [], "Positions": [[1, 1]]})", -1, false},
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

// The level's counts the same way: "size" and "amount" past their lists place unnamed objects at
// the origin (an archetype name read past the list is empty and places nothing).
TEST_F(ReaderEdges, LevelCountsPastTheirListsReadNothingPastTheEnd)
{
    dir.WriteAsset("Objects/BoxObject.json", R"({"_Name": "Box", "Transform": {"scale": [50, 50]}})");
    struct Case
    {
        const char* name;
        const char* level;
        size_t placed;
    };
    const Case cases[] = {
        {"size past the names", R"({"Archetypes": {"size": 3, "filenames": ["Box"]},
            "Objects": {"Box": {"amount": 1}}})", 1},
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
    EXPECT_TRUE(levelCatalog.levelList.empty());
    dir.WriteAsset("Levels/LevelList.json", R"({"names": ["One"], "size": 2147483647})");
    ReadLevelList();
    EXPECT_EQ(levelCatalog.levelList.size(), 1u);
}
}

namespace
{
// Runs `read` and expects a ReaderError whose message holds every one of `parts`.
void ExpectRefused(const std::function<void()>& read, const std::vector<std::string>& parts)
{
    try
    {
        read();
        ADD_FAILURE() << "read without an error";
    }
    catch (const ReaderError& error)
    {
        const std::string message = error.what();
        for (const std::string& part : parts)
            EXPECT_NE(message.find(part), std::string::npos) << "\"" << part << "\" not in: " << message;
    }
}

const char* const kEdgeFile = "../Assets/Objects/EdgeObject.json";
const char* const kEdgeLevel = "../Assets/Levels/EdgeLevel.json";
}

// A count makes its reader build that many things: far beyond any real content it took the
// reader a minute ("SpriteNum" 2e8), all the memory there is ("dim", "cnum", "count"), or the
// stack. Each is refused before anything is built, and the one line names the file, the key,
// the value and the limit; negative counts are refused the same way.
TEST_F(ReaderEdges, CountsOutsideTheirLimitsAreRefusedNamingFileKeyValueAndLimit)
{
    struct Case
    {
        const char* name;
        const char* body;  // the archetype's keys after "_Name" and "Transform"
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"sprites", R"("SpriteNum": 200000000, "Sprite": [])", {"\"SpriteNum\"", "200000000", "4096"}},
        {"sprites below zero", R"("SpriteNum": -1, "Sprite": [{"fillType": "Color"}])", {"\"SpriteNum\"", "-1", "4096"}},
        {"sprites beyond any int", R"("SpriteNum": 1e300, "Sprite": [])", {"\"SpriteNum\"", "1e+300", "4096"}},
        {"a sheet too wide", R"("SpriteNum": 1, "Sprite": [{"fillType": "Texture",
            "texture": {"name": "Block.png", "dim": [70000, 70000]}}])", {"\"dim\"", "70000", "8192"}},
        {"a sheet of too many cells", R"("SpriteNum": 1, "Sprite": [{"fillType": "Texture",
            "texture": {"name": "Block.png", "dim": [8192, 8192]}}])", {"\"dim\"", "67108864", "65536"}},
        // Each within its own limits, together more cells than one archetype may keep.
        {"sheets and a font of too many cells", R"("SpriteNum": 3, "Sprite": [
            {"fillType": "Texture", "texture": {"name": "Block.png", "dim": [256, 128]}},
            {"fillType": "Texture", "texture": {"name": "Block.png", "dim": [128, 256]}},
            {"fillType": "Text", "text": {"name": "Hi", "font": "Regular", "cnum": 94, "cols": 13}}])",
         {"\"cnum\"", "65640", "65536"}},
        {"a sheet below zero", R"("SpriteNum": 1, "Sprite": [{"fillType": "Texture",
            "texture": {"name": "Block.png", "dim": [2, -1]}}])", {"\"dim\"", "-1", "8192"}},
        {"glyphs", R"("SpriteNum": 1, "Sprite": [{"fillType": "Text",
            "text": {"name": "Hi", "font": "Regular", "cnum": 2000000000, "cols": 13}}])",
         {"\"cnum\"", "2000000000", "65536"}},
        {"font columns", R"("SpriteNum": 1, "Sprite": [{"fillType": "Text",
            "text": {"name": "Hi", "font": "Regular", "cnum": 94, "cols": 70000}}])", {"\"cols\"", "70000", "65536"}},
        {"particles", R"("Particles": {"count": 2000000000, "cycle": 1})", {"\"count\"", "2000000000", "4096"}},
        {"particles below zero", R"("Particles": {"count": -5, "cycle": 1})", {"\"count\"", "-5", "4096"}},
        {"particle colours", R"("Particles": {"count": 1, "C_numColors": 200000000, "Colors": []})",
         {"\"C_numColors\"", "200000000", "4096"}},
        {"particle colours below zero", R"("Particles": {"C_numColors": -1, "Colors": [[1, 0, 0]]})",
         {"\"C_numColors\"", "-1", "4096"}},
        {"particle pictures", R"("Particles": {"T_numTextures": 5000, "Textures": []})",
         {"\"T_numTextures\"", "5000", "4096"}},
        {"waypoints", R"("Behavior": {"type": 1, "Size": 2147483647})", {"\"Size\"", "2147483647", "65536"}},
        {"waypoints below zero", R"("Behavior": {"type": 1, "Size": -2147483648})", {"\"Size\"", "-2147483648", "65536"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetWorld();
        dir.WriteAsset("Objects/EdgeObject.json",
                       std::string(R"({"_Name": "Edge", "Transform": {"scale": [50, 50]}, )") + c.body + "}");
        std::vector<std::string> parts = c.parts;
        parts.push_back(kEdgeFile);
        ExpectRefused([] { delete CreateFromArchetype("Edge"); }, parts);
        EXPECT_TRUE(ObjectManager::archetypeCache.empty());
    }

    // A pop-up's card over a limit is refused with the card's path, not its owner's.
    ResetWorld();
    dir.WriteAsset("Objects/EdgeObject.json", R"({"_Name": "Edge", "Behavior": {"type": 31, "Filename": "Card"}})");
    dir.WriteAsset("Objects/CardObject.json", R"({"_Name": "Card", "SpriteNum": 5000, "Sprite": []})");
    ExpectRefused([] { delete CreateFromArchetype("Edge"); },
                  {"../Assets/Objects/CardObject.json: \"SpriteNum\"", "5000", "4096"});
}

TEST_F(ReaderEdges, LevelCountsOutsideTheirLimitsAreRefusedBeforeAnythingIsPlaced)
{
    dir.WriteAsset("Objects/BoxObject.json", R"({"_Name": "Box", "Transform": {"scale": [50, 50]}})");
    dir.WriteAsset("Objects/PostObject.json", R"({"_Name": "Post", "Transform": {"scale": [50, 50]},
        "Behavior": {"type": 2}})");
    struct Case
    {
        const char* name;
        const char* level;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"archetypes", R"({"Archetypes": {"size": 1000000000, "filenames": ["Box"]}})", {"\"size\"", "1000000000", "4096"}},
        {"archetypes below zero", R"({"Archetypes": {"size": -1, "filenames": ["Box"]},
            "Objects": {"Box": {"amount": 1}}})", {"\"size\"", "-1", "4096"}},
        {"instances", R"({"Archetypes": {"size": 1, "filenames": ["Box"]},
            "Objects": {"Box": {"amount": 70000}}})", {"\"amount\"", "70000", "8192"}},
        {"instances below zero", R"({"Archetypes": {"size": 1, "filenames": ["Box"]},
            "Objects": {"Box": {"amount": -2147483648, "Names": ["B"]}}})", {"\"amount\"", "-2147483648", "8192"}},
        // Two archetypes each within the limit, and the same one twice: together over the limit.
        {"objects in all", R"({"Archetypes": {"size": 3, "filenames": ["Box", "Post", "Box"]},
            "Objects": {"Box": {"amount": 5000}, "Post": {"amount": 4000}}})", {"14000", "8192"}},
        // The level's own behaviour for an instance names the level file.
        {"waypoints of a placed object", R"({"Archetypes": {"size": 1, "filenames": ["Post"]},
            "Objects": {"Post": {"amount": 1, "Behavior": [{"type": 1, "Size": 100000}]}}})",
         {"\"Size\"", "100000", "65536"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetWorld();
        dir.WriteAsset("Levels/EdgeLevel.json", c.level);
        std::vector<std::string> parts = c.parts;
        parts.push_back(kEdgeLevel);
        ExpectRefused([] { ReadLevel("EdgeLevel.json"); }, parts);
        EXPECT_TRUE(ObjectManager::objects.empty());
    }
}

// The limits leave room: content at each of them loads.
TEST_F(ReaderEdges, ContentAtTheLimitsLoads)
{
    struct Case
    {
        const char* name;
        const char* body;  // the archetype's keys after "_Name" and "Transform"
        int sprites;       // in the sprite list
    };
    const Case cases[] = {
        {"sprites", R"("SpriteNum": 4096, "Sprite": [{"fillType": "Color", "alpha": 1}])", 1},
        {"a square sheet", R"("SpriteNum": 1, "Sprite": [{"fillType": "Texture", "alpha": 1,
            "texture": {"name": "Block.png", "dim": [256, 256]}}])", -1},
        {"a sheet at its widest, and a font beside it", R"("SpriteNum": 2, "Sprite": [
            {"fillType": "Texture", "alpha": 1, "texture": {"name": "Block.png", "dim": [8192, 4]}},
            {"fillType": "Text", "alpha": 1, "text": {"name": "Hi", "font": "Regular", "cnum": 32767, "cols": 128}}])",
         2},
        {"waypoints", R"("Behavior": {"type": 1, "Size": 65536})", -1},
        {"particles", R"("Particles": {"count": 4096, "T_numTextures": 4096, "C_numColors": 4096, "cycle": 1})", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetWorld();
        dir.WriteAsset("Objects/EdgeObject.json",
                       std::string(R"({"_Name": "Edge", "Transform": {"scale": [50, 50]}, )") + c.body + "}");
        GameObject* edge = CreateFromArchetype("Edge");
        ASSERT_NE(edge, nullptr);
        const SpriteList* list = edge->GetComponent<SpriteList>(CtSpriteList);
        EXPECT_EQ(list ? list->Count() : -1, c.sprites);
        delete edge;
    }

    ResetWorld();
    dir.WriteAsset("Levels/EdgeLevel.json", R"({"Archetypes": {"size": 2, "filenames": ["Box", "Box"]},
        "Objects": {"Box": {"amount": 4096}}})");
    dir.WriteAsset("Objects/BoxObject.json", R"({"_Name": "Box", "Transform": {"scale": [50, 50]}})");
    EXPECT_EQ(ReadLevel("EdgeLevel.json").size(), 8192u);
}

// A pop-up builds its card from another archetype file when it is read and again when it is
// cloned; a file that leads back to itself recursed until the stack ran out. It is refused, and
// the message names the files of the cycle in order.
TEST_F(ReaderEdges, ArchetypeFilesThatLeadBackToThemselvesAreRefusedNamingTheCycle)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;  // Objects/<first>Object.json: text
        const char* cycle;
    };
    const Case cases[] = {
        {"a card that names itself",
         {{"Sign", R"({"_Name": "Sign", "Behavior": {"type": 31, "Filename": "Sign"}})"}},
         "SignObject.json -> SignObject.json"},
        {"two cards that name each other",
         {{"Sign", R"({"_Name": "Sign", "Behavior": {"type": 31, "Filename": "Card"}})"},
          {"Card", R"({"_Name": "Card", "Behavior": {"type": 31, "Filename": "Sign"}})"}},
         "SignObject.json -> CardObject.json -> SignObject.json"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetWorld();
        for (const auto& [name, text] : c.files)
            dir.WriteAsset(std::string("Objects/") + name + "Object.json", text);
        ExpectRefused([] { delete CreateFromArchetype("Sign"); }, {"../Assets/Objects/SignObject.json", c.cycle});
    }

    // Through a level: the instance's own behaviour is the pop-up whose card names itself.
    ResetWorld();
    dir.WriteAsset("Objects/PostObject.json", R"({"_Name": "Post", "Transform": {"scale": [50, 50]},
        "Behavior": {"type": 2}})");
    dir.WriteAsset("Objects/LoopObject.json", R"({"_Name": "Loop", "Behavior": {"type": 31, "Filename": "Loop"}})");
    dir.WriteAsset("Levels/EdgeLevel.json", R"({"Archetypes": {"size": 1, "filenames": ["Post"]},
        "Objects": {"Post": {"amount": 1, "Behavior": [{"type": 31, "Filename": "Loop"}]}}})");
    ExpectRefused([] { ReadLevel("EdgeLevel.json"); }, {"LoopObject.json -> LoopObject.json"});
    EXPECT_TRUE(ObjectManager::objects.empty());

    // A card shared by two signs, and a sign cloned again, is no cycle; nor is the sign itself, read
    // again after the refusals above (nothing of them is left half made).
    ResetWorld();
    dir.WriteAsset("Objects/CardObject.json", R"({"_Name": "Card", "Transform": {"scale": [10, 10]}})");
    dir.WriteAsset("Objects/SignObject.json", R"({"_Name": "Sign", "Behavior": {"type": 31, "Filename": "Card"}})");
    dir.WriteAsset("Objects/OtherObject.json", R"({"_Name": "Other", "Behavior": {"type": 31, "Filename": "Card"}})");
    for (const char* name : {"Sign", "Other", "Sign"})
    {
        GameObject* obj = CreateFromArchetype(name);
        ASSERT_NE(obj, nullptr);
        const auto* popUp = obj->GetComponent<UIPopUpBehavior>(CtBehavior);
        ASSERT_NE(popUp, nullptr);
        EXPECT_NE(popUp->popup, nullptr);
        delete obj;
    }

    // Nor is a card whose own name is its sign's: a copy of the sign reads the card from the file
    // the sign names, not from the card's name (which would have led back to the sign).
    ResetWorld();
    dir.WriteAsset("Objects/CardObject.json", R"({"_Name": "Sign", "Transform": {"scale": [10, 10]}})");
    GameObject* sign = nullptr;
    ASSERT_NO_THROW(sign = CreateFromArchetype("Sign"));
    ASSERT_NE(sign, nullptr);
    GameObject* copy = nullptr;
    ASSERT_NO_THROW(copy = sign->Clone());
    const auto* copied = copy ? copy->GetComponent<UIPopUpBehavior>(CtBehavior) : nullptr;
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->popup, nullptr);
    delete copy;
    delete sign;
}
