/*
 * Checks how par times travel from the level list file to the level select screen. Each case
 * writes a LevelList.json, has ReadLevelList fill the shared level catalogue from it, then starts
 * the screen at a chosen index and reads its labels back by name. The list must be read before the
 * screen is entered, because the label shows what the catalogue holds. Malformed pars must stop
 * the reading with a ReaderError.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/StateManager.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "objects/GameObject.h"
#include "objects/JsonFile.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/UiWorld.h"
#include "ui/LevelSelect.h"

namespace
{
std::string TextOf(const std::string& name)
{
    GameObject* obj = FindByName(name);
    Text* text = obj ? obj->GetComponent<Sprite>(CtSprite)->GetText() : nullptr;
    return text ? text->text : "<none>";
}

// The level select with a par text, over a level list read from its file as at start-up.
class LevelSelectParTest : public UiWorld
{
protected:
    void SetUp() override
    {
        UiWorld::SetUp();
        // The catalogue is global, so pars left by one test could otherwise satisfy the next; it
        // is emptied before and after each.
        levelCatalog.levelParTimes.clear();
        WriteLevel("LevelSelectLevel.json",
                   {{"Label", "LevelSelectText", {0, 300}},
                    {"Label", "LevelSelectTime", {0, 200}},
                    {"Label", "LevelSelectPar", {0, 100}},
                    {"CURSOR", "CURSOR", {3000, 3000}}});
        // The screen previews the selected level, so each listed name needs a level file to read.
        for (const char* name : {"Meadow", "Caves", "Ridge"})
            WriteLevel(std::string(name) + "Level.json", {{"Label", "", {0, 0}}});
    }
    void TearDown() override
    {
        levelCatalog.levelParTimes.clear();
        UiWorld::TearDown();
    }

    // The extra text lands before the closing brace, so it must start with a comma or be empty.
    void WriteList(const std::string& extra)
    {
        dir.WriteAsset("Levels/LevelList.json",
                       R"({"names": ["Meadow", "Caves", "Ridge"], "size": 3)" + extra + "}");
    }

    void Enter(int index)
    {
        levelSelectShared.selectedIndex = index;
        Start(CreateState(GsLevelSelect));
    }
};

TEST_F(LevelSelectParTest, EachLevelShowsItsOwnParInTheBestTimeFormat)
{
    // Ridge has no par: a list may be shorter than the names.
    WriteList(R"(, "pars": [40, 95.5])");
    ReadLevelList();
    ASSERT_EQ(levelCatalog.levelParTimes, (std::vector<float>{40.0f, 95.5f, 0.0f}));

    const struct
    {
        int index;
        const char* shown;
    } cases[] = {{0, "00:40:000"}, {1, "01:35:500"}, {2, ""}};
    for (const auto& c : cases)
    {
        Enter(c.index);
        EXPECT_EQ(TextOf("LevelSelectPar"), c.shown) << "level " << c.index;
        // Centred under its heading like the best time: 9 glyphs of 20 units about x = 0.
        if (*c.shown)
        {
            EXPECT_FLOAT_EQ(FindByName("LevelSelectPar")->GetComponent<Transform>(CtTransform)->position.x,
                            (1.0f - 4.5f) * 20.0f);
        }
        EXPECT_EQ(TextOf("LevelSelectTime"), "00:00:000") << "the best time is untouched";
    }
}

TEST_F(LevelSelectParTest, AListWithoutParsShowsNoneAndBrokenParsAreNamed)
{
    WriteList("");
    ReadLevelList();
    // Round brackets matter: they make three zeros, where braces would make the two elements 3 and
    // 0.
    EXPECT_EQ(levelCatalog.levelParTimes, (std::vector<float>(3, 0.0f)));
    Enter(0);
    EXPECT_EQ(TextOf("LevelSelectPar"), "");

    for (const char* broken : {R"(, "pars": 40)", R"(, "pars": [40, "fast"])", R"(, "pars": [-5])"})
    {
        WriteList(broken);
        try
        {
            ReadLevelList();
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // broken lists are still tried.
            ADD_FAILURE() << "accepted " << broken;
        }
        catch (const ReaderError& error)
        {
            EXPECT_NE(std::string(error.what()).find("LevelList.json"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("par"), std::string::npos) << error.what();
        }
    }
}
}
