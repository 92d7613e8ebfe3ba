/*
 * Drives the level select screen through simulated frames and mouse clicks, and checks its labels,
 * arrows, level preview, gliding camera, background and music. The fixture writes the screen's
 * file and one small file per level, and Enter starts the state at a chosen index. The tests then
 * click at screen places and look objects up by name. Progress comes from the save data and the
 * selection from levelSelectShared, so both must be set before the state starts. Changing level
 * restarts the state, so an object pointer taken before a click may be stale after it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/SaveData.h"
#include "graphics/Camera.h"
#include "graphics/Color.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "graphics/Text.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/UiWorld.h"
#include "ui/LevelSelect.h"

namespace
{
constexpr glm::vec2 kEnter{0, -300};
constexpr glm::vec2 kLeft{-700, 0};
constexpr glm::vec2 kRight{700, 0};
// Far from every button, so a cursor parked here hovers nothing.
constexpr glm::vec2 kAside{3000, 3000};

std::string TextOf(const std::string& name)
{
    GameObject* obj = FindByName(name);
    Text* text = obj ? obj->GetComponent<Sprite>(CtSprite)->GetText() : nullptr;
    return text ? text->text : "<none>";
}

// Null when no object has the name; the tests use the result directly, so they ask only for
// objects they expect to exist.
Transform* TransformOf(const std::string& name)
{
    GameObject* obj = FindByName(name);
    return obj ? obj->GetComponent<Transform>(CtTransform) : nullptr;
}

class LevelSelectTest : public UiWorld
{
protected:
    void SetUp() override
    {
        UiWorld::SetUp();
        dir.WriteAsset("Objects/PLAYERObject.json", R"({"_Name": "PLAYER", "Transform": {"scale": [50, 50]}})");
        dir.WriteAsset("Objects/CheckPointObject.json", R"({"_Name": "CheckPoint", "Transform": {"scale": [50, 100]}})");
        dir.WriteAsset("Objects/WinTriggerObject.json", R"({"_Name": "WinTrigger", "Transform": {"scale": [50, 100]}})");
        // Each arrow is a panel with a separate label at the same place, which is why the tests
        // check the two together.
        WriteLevel("LevelSelectLevel.json",
                   {{"Label", "LevelSelectText", {0, 300}},
                    {"Label", "LevelSelectNum", {0, 250}},
                    {"Label", "LevelSelectTime", {0, 200}},
                    {"Label", "LevelSelectScore", {0, 150}},
                    {"Panel", "SelectLevelEnter", kEnter},
                    {"Panel", "ButtonLeft", kLeft},
                    {"Panel", "ButtonRight", kRight},
                    {"Label", "LevelSelectLeft", kLeft, {1, 1}, "", "<"},
                    {"Label", "LevelSelectRight", kRight, {1, 1}, "", ">"},
                    {"Backdrop", "Background", {0, 0}},
                    {"CURSOR", "CURSOR", kAside}});
        SetLevels({"Meadow", "Caves", "Ridge", "Harbour", "Summit"});
    }

    // The level list, each level a small preview: the player, two checkpoints, the goal, the
    // clipboard frame, the score, its own cursor and a wall.
    void SetLevels(const std::vector<std::string>& names)
    {
        levelCatalog.levelList = names;
        // The checkpoints are listed far one first, so a camera path in the right order proves
        // sorting and not file order. The wall carries the level's name, which tells whose preview
        // is loaded.
        for (const std::string& name : names)
            WriteLevel(name + "Level.json",
                       {{"PLAYER", "PLAYER", {100, 0}},
                        {"CheckPoint", "", {1500, 0}},
                        {"CheckPoint", "", {800, 0}},
                        {"WinTrigger", "", {2500, 0}},
                        {"Panel", "WHITE_CUBE", {800, 400}},
                        {"Label", "SCORE", {-800, 400}},
                        {"CURSOR", "CURSOR", {0, 0}},
                        {"Box", "WALL_" + name, {400, 0}}});
    }

    void Enter(int index)
    {
        levelSelectShared.selectedIndex = index;
        Start(CreateState(GsLevelSelect));
    }

    // The interface sits on the HUD while the camera glides: the cursor points at a place on
    // the screen, as the mouse does, in world units.
    void PointAtScreen(glm::vec2 at) { PointAt(at + camera.appliedPosition); }

    // Press and release fall in separate frames, so the button sees both edges of the click.
    void ClickAt(glm::vec2 at)
    {
        PointAtScreen(at);
        driver.input.MouseDown(SDL_BUTTON_LEFT);
        driver.Step(0.016f);
        driver.input.MouseUp(SDL_BUTTON_LEFT);
        // The press may have switched to a state without a cursor. Where there is one, it moves
        // aside so that no button stays hovered after the click.
        if (FindByName("CURSOR"))
            PointAtScreen(kAside);
        driver.Step(0.016f);
    }
};

TEST_F(LevelSelectTest, WithoutProgressTheArrowsAreLockedAndEnterStillPlays)
{
    Enter(0);
    EXPECT_TRUE(levelSelectShared.noProgress);
    EXPECT_EQ(TextOf("LevelSelectLeft"), "X");
    EXPECT_EQ(TextOf("LevelSelectRight"), "X");
    // The X sits 5 units further out than the button's centre at 700.
    EXPECT_FLOAT_EQ(TransformOf("LevelSelectLeft")->position.x, -705.0f);
    EXPECT_FLOAT_EQ(TransformOf("LevelSelectRight")->position.x, 705.0f);
    EXPECT_EQ(FindByName("LevelSelectLeft")->GetComponent<Sprite>(CtSprite)->GetText()->tint, glm::vec3(0.45f));
    EXPECT_EQ(FindByName("ButtonLeft")->GetComponent<Sprite>(CtSprite)->GetColor()->faceColor, glm::vec3(0.6f));

    PointAtScreen(kRight);
    driver.Step(0.016f);
    EXPECT_EQ(TransformOf("ButtonRight")->scale, glm::vec2(100.0f, 50.0f)) << "no growing";
    ClickAt(kRight);
    ClickAt(kLeft);
    // A working arrow would restart the state, so a pending switch would give away a click that
    // got through.
    EXPECT_FALSE(StateManager::switchPending);
    EXPECT_EQ(levelSelectShared.selectedIndex, 0);

    ClickAt(kEnter);
    EXPECT_EQ(StateManager::current->type, GsGenericLevel);
    EXPECT_EQ(levelProgress.lastLevelFile, "MeadowLevel.json");
    EXPECT_EQ(levelProgress.currentLevelIndex, 0);
}

TEST_F(LevelSelectTest, TheArrowsWrapAtTheFurthestLevelReached)
{
    // The furthest level reached is index 2, so the arrows go round 0, 1 and 2 although five
    // levels are listed.
    SaveData::root["Top"] = 2u;
    Enter(2);
    EXPECT_EQ(TextOf("LevelSelectText"), "Ridge");
    ClickAt(kRight);
    EXPECT_EQ(levelSelectShared.selectedIndex, 0);
    EXPECT_EQ(StateManager::current->type, GsLevelSelect);
    EXPECT_EQ(TextOf("LevelSelectText"), "Meadow") << "the state restarted for the new level";
    EXPECT_NE(FindByName("WALL_Meadow"), nullptr);
    // The restart must also clear the old preview, or the walls of both levels would be there.
    EXPECT_EQ(FindByName("WALL_Ridge"), nullptr);

    ClickAt(kLeft);
    EXPECT_EQ(levelSelectShared.selectedIndex, 2);
    ClickAt(kLeft);
    EXPECT_EQ(levelSelectShared.selectedIndex, 1);
}

TEST_F(LevelSelectTest, AnArrowAndItsLabelGrowTogether)
{
    SaveData::root["Top"] = 2u;
    Enter(0);
    // Read before hovering, as the label's resting size is what both later checks compare with.
    const glm::vec2 label = TransformOf("LevelSelectRight")->scale;
    PointAtScreen(kRight);
    driver.Step(0.016f);
    // Hovering scales by 1.125: 100 becomes 112.5 and 50 becomes 56.25.
    EXPECT_EQ(TransformOf("ButtonRight")->scale, glm::vec2(112.5f, 56.25f));
    EXPECT_EQ(TransformOf("LevelSelectRight")->scale, label * 1.125f);
    PointAt(kAside);
    driver.Run(3, 0.016f);
    EXPECT_EQ(TransformOf("ButtonRight")->scale, glm::vec2(100.0f, 50.0f));
    EXPECT_EQ(TransformOf("LevelSelectRight")->scale, label);
}

TEST_F(LevelSelectTest, TheRecordOfTheShownLevelIsWrittenOut)
{
    SaveData::root["Top"] = 2u;
    // Records are kept by level index, counted from 0, while the label counts from 1. 75.5 seconds
    // is 1 minute, 15 seconds and 500 milliseconds.
    SaveData::root["Levels"][1]["Time"] = 75.5;
    SaveData::root["Levels"][1]["Score"] = 120;
    Enter(1);
    EXPECT_EQ(TextOf("LevelSelectText"), "Caves");
    EXPECT_EQ(TextOf("LevelSelectNum"), "Level #2");
    EXPECT_EQ(TextOf("LevelSelectTime"), "01:15:500");
    EXPECT_EQ(TextOf("LevelSelectScore"), "00120 pts");
    // Centred on their columns: each character is one scale.x wide.
    EXPECT_EQ(TransformOf("LevelSelectTime")->position, glm::vec2((1.0f - 9.0f / 2.0f) * 20.0f - 300.0f, -150.0f));
    EXPECT_EQ(TransformOf("LevelSelectScore")->position, glm::vec2((1.0f - 9.0f / 2.0f) * 20.0f + 300.0f, -150.0f));
    EXPECT_TRUE(TransformOf("LevelSelectTime")->isHUD);
    // The cursor stays in world units, which is why PointAtScreen adds the camera's position.
    EXPECT_FALSE(TransformOf("CURSOR")->isHUD);

    ClickAt(kEnter);
    EXPECT_EQ(levelProgress.lastLevelFile, "CavesLevel.json");
    EXPECT_EQ(levelProgress.currentLevelIndex, 1);
}

TEST_F(LevelSelectTest, ThePreviewPlaysBehindTheInterfaceWithoutPlayerCursorOrScore)
{
    // Index 3 is entered with no progress saved: progress limits the arrows, not the index the
    // state starts with.
    Enter(3);
    EXPECT_EQ(CountNamed("PLAYER"), 0);
    EXPECT_EQ(CountNamed("SCORE"), 0);
    EXPECT_EQ(CountNamed("CURSOR"), 1) << "only the level select's own";
    // The clipboard frame is moved far out of view and not removed, so it can still be found by
    // name.
    EXPECT_EQ(TransformOf("WHITE_CUBE")->position, glm::vec2(10000.0f, 10000.0f));
    // The higher layer lies further back, so the preview at 10 is drawn behind the interface at 3.
    EXPECT_FLOAT_EQ(FindByName("WALL_Harbour")->renderLayer, 10.0f);
    EXPECT_FLOAT_EQ(FindByName("SelectLevelEnter")->renderLayer, 3.0f);
    // The path runs from the player's start through the checkpoints by rising x to the goal.
    EXPECT_EQ(levelSelectShared.cameraPath,
              (std::vector<glm::vec2>{{100, 0}, {800, 0}, {1500, 0}, {2500, 0}}));
    EXPECT_EQ(camera.position, glm::vec2(100.0f, 0.0f));
    EXPECT_NE(levelPlacement.respawnPoint, glm::vec2(0.0f, 0.0f)) << "the preview's player set it";

    RequestState(GsMainMenu);
    driver.Step(0.016f);
    EXPECT_EQ(levelPlacement.respawnPoint, glm::vec2(0.0f, 0.0f)) << "forgotten when the screen ends";
}

TEST_F(LevelSelectTest, TheCameraGlidesAlongTheCheckpointsAndTurnsAtTheEnd)
{
    Enter(0);
    driver.Run(5, 0.016f);
    // Five frames of one update each: 100 + 5 * 10 = 150.
    EXPECT_NEAR(camera.position.x, 150.0f, 1e-3f);
    driver.Run(5, 0.05f);
    // Five frames of three updates each add 150 more.
    EXPECT_NEAR(camera.position.x, 300.0f, 1e-3f) << "10 units an update, whatever dt; a 0.05 s frame is three";

    frameLoop.paused = true;
    driver.Run(5, 0.016f);
    frameLoop.paused = false;
    EXPECT_NEAR(camera.position.x, 300.0f, 1e-3f) << "still while the game stands still";

    // Puts the camera on the last stretch, 150 units short of the goal. Position and target move
    // together so that no earlier glide is left to finish. One update then reverses the path and
    // steps back 10 units, to 2340.
    camera.position = camera.targetPosition = glm::vec2(2350.0f, 0.0f);
    levelSelectShared.pathIndex = 2;
    driver.Step(0.016f);
    EXPECT_EQ(levelSelectShared.cameraPath.front(), glm::vec2(2500.0f, 0.0f)) << "the path turned round";
    EXPECT_NEAR(camera.position.x, 2340.0f, 1e-3f);
}

TEST_F(LevelSelectTest, TheBackgroundShowsOnePicturePerTwoLevels)
{
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
        names.push_back("Stage" + std::to_string(i));
    SetLevels(names);
    Enter(4);
    // Index 4 halves to picture 2. Index 11 would halve to 5, but there the frame stays at 3.
    EXPECT_EQ(FindByName("Background")->GetComponent<SpriteList>(CtSpriteList)->current, 2);
    RequestState(GsMainMenu);
    driver.Step(0.016f);
    Enter(11);
    EXPECT_EQ(FindByName("Background")->GetComponent<SpriteList>(CtSpriteList)->current, 3)
        << "the last levels keep the frame the file shows";
}

TEST_F(LevelSelectTest, MusicStartsOnEntryNotOnEveryRestart)
{
    SaveData::root["Top"] = 2u;
    Enter(0);
    // Taking the sounds also empties the record, so the next check sees only what the click
    // caused.
    EXPECT_EQ(TakeSounds(), (std::vector<int>{-1 - 1}));
    ClickAt(kRight);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{0})) << "the arrow's click, no music";
}
}
