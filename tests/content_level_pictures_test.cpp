// The pictures a level file can show, found from its files alone.
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "objects/LevelPictures.h"
#include "support/TestEnv.h"

namespace
{
// One level text and the list of pictures expected from it. The comparison is of whole vectors, so
// order counts: expected is alphabetical and names each picture once, whatever order the level
// lists its archetypes in.
struct PictureCase
{
    // Also the source of the test's name once everything but letters and digits is dropped, so two
    // cases must still differ after that.
    const char* name;
    const char* level;
    // Archetype name to the index of the one sprite shown. An archetype with no entry counts with
    // all its sprites.
    std::map<std::string, int> shownSprite;
    // Archetypes to add to those the level lists. A name without a file, such as Ghost, is passed
    // over.
    std::vector<std::string> alsoArchetypes;
    std::vector<std::string> expected;
};

// Archetypes as the game's are written: sprites with a picture or a text's font, particles with
// pictures of their own, one archetype naming another, and one that names itself.
const char* const kArchetypes[][2] = {
    {"Objects/WallObject.json",
     R"({"_Name": "Wall", "Sprite": {"fillType": "Texture", "texture": {"name": "Wall.png"}}})"},
    {"Objects/SkyObject.json",
     R"({"_Name": "Sky", "SpriteNum": 3, "Sprite": [
          {"fillType": "Texture", "texture": {"name": "Sky_0.png"}},
          {"fillType": "Texture", "texture": {"name": "Sky_1.png"}},
          {"fillType": "Texture", "texture": {"name": "Sky_2.png"}}]})"},
    {"Objects/LabelObject.json",
     R"({"_Name": "Label", "Sprite": {"fillType": "Text", "text": {"font": "Bold", "content": "Hello"}}})"},
    {"Objects/SparkObject.json",
     R"({"_Name": "Spark", "Particles": {"Textures": ["Spark.png", "Star.png"]}, "Spawns": "Label"})"},
    {"Objects/LoopObject.json",
     R"({"_Name": "Loop", "Next": "Loop", "Sprite": {"texture": {"name": "Loop.png"}}})"},
};

// Sky has sprites 0 to 2, so a shown index of 7 is held to 2 and gives Sky_2.png. A font gives its
// name plus "Text.png", so Bold becomes BoldText.png. Spark has no font of its own and reaches
// that sheet only through the Label it names.
const PictureCase kCases[] = {
    {"every picture of every archetype placed", R"({"Archetypes": {"filenames": ["Wall", "Sky"]}})", {}, {},
     {"Sky_0.png", "Sky_1.png", "Sky_2.png", "Wall.png"}},
    {"only the sprite a level shows of several", R"({"Archetypes": {"filenames": ["Wall", "Sky"]}})",
     {{"Sky", 1}},
     {},
     {"Sky_1.png", "Wall.png"}},
    {"a shown sprite past the last is the last", R"({"Archetypes": {"filenames": ["Sky"]}})",
     {{"Sky", 7}},
     {},
     {"Sky_2.png"}},
    {"a text's font sheet", R"({"Archetypes": {"filenames": ["Label"]}})", {}, {}, {"BoldText.png"}},
    {"particles' pictures and the archetypes an archetype names",
     R"({"Archetypes": {"filenames": ["Spark"]}})", {}, {},
     {"BoldText.png", "Spark.png", "Star.png"}},
    {"archetypes the game makes as the level runs", R"({"Archetypes": {"filenames": ["Wall"]}})", {},
     {"Loop", "Ghost"},
     {"Loop.png", "Wall.png"}},
    {"an archetype naming itself is read once", R"({"Archetypes": {"filenames": ["Loop", "Loop"]}})", {}, {},
     {"Loop.png"}},
    {"names that are no archetype's and pictures named in the level itself",
     R"({"Archetypes": {"filenames": ["Ghost", "Wall"]}, "Objects": {"Wall": {"Names": ["SCORE"]}},
         "Cover": "Cover.png"})",
     {},
     {},
     {"Cover.png", "Wall.png"}},
    {"a level that does not parse shows only what the game makes in it", R"({"Archetypes": )", {}, {"Wall"},
     {"Wall.png"}},
};

class LevelPicturesTest : public ::testing::TestWithParam<PictureCase>
{
};

TEST_P(LevelPicturesTest, FindsWhatTheLevelCanShow)
{
    const ScopedGameDir game;
    // Every archetype is written for every case, so a picture from one the level does not reach
    // would turn up in the result and fail the comparison.
    for (const auto& [path, text] : kArchetypes)
        game.WriteAsset(path, text);
    game.WriteAsset("Levels/CaseLevel.json", GetParam().level);
    const PictureCase& c = GetParam();
    EXPECT_EQ(PicturesOfLevel({"CaseLevel.json", c.shownSprite, c.alsoArchetypes}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPicturesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so "a text's font sheet" becomes
                             // "atextsfontsheet". The cast is needed because isalnum is undefined
                             // for negative char values.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

TEST(LevelPictures, AMissingLevelFileShowsNothing)
{
    const ScopedGameDir game;
    // The missing file has to give an empty list and not an exception, which would fail the test.
    EXPECT_TRUE(PicturesOfLevel({"NoSuchLevel.json", {}, {}}).empty());
}
}
