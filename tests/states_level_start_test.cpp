/*
 * Checks that a respawn point set in one level is dropped on entering a different level but kept
 * on re-entering the same one. The point lives in the shared levelPlacement, and the player's
 * position right after entry shows which start was used. Each switch is requested first and then
 * given one frame to happen.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/GenericLevel.h"
#include "app/StateManager.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/UiWorld.h"

namespace
{
glm::vec2 PlayerAt()
{
    GameObject* player = FindByName("PLAYER");
    Transform* t = player ? player->GetComponent<Transform>(CtTransform) : nullptr;
    // A missing player or transform gives a position no level here uses, so the comparison fails
    // instead of crashing.
    return t ? t->position : glm::vec2(-9999.0f, -9999.0f);
}

// Two levels whose players start in different places, entered from a menu as the pause menu's
// "Main menu" and the main menu's buttons do, with no win screen in between.
class LevelStartTest : public UiWorld
{
protected:
    void SetUp() override
    {
        UiWorld::SetUp();
        WriteLevel("MeadowLevel.json", {{"Box", "PLAYER", {100, 50}}});
        WriteLevel("CavesLevel.json", {{"Box", "PLAYER", {-300, 150}}});
        Start(new PlainState(false));
    }
    void TearDown() override
    {
        // levelProgress outlives the fixture, so file names left in it would carry into the next
        // test.
        levelProgress.lastLevelFile.clear();
        levelProgress.levelFile.clear();
        UiWorld::TearDown();
    }

    void Enter(const std::string& file)
    {
        GoToLevel(file);
        driver.Step(0.016f);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_EQ(StateManager::current->type, GsGenericLevel);
    }
    void ToMenu()
    {
        RequestState(GsMainMenu);
        driver.Step(0.016f);
    }
};

TEST_F(LevelStartTest, ACheckpointStaysWithItsLevel)
{
    Enter("MeadowLevel.json");
    EXPECT_EQ(PlayerAt(), glm::vec2(100, 50));
    const glm::vec2 checkpoint(1200, 50);
    levelPlacement.respawnPoint = checkpoint;  // the player touched a checkpoint

    ToMenu();
    Enter("CavesLevel.json");
    EXPECT_EQ(PlayerAt(), glm::vec2(-300, 150)) << "another level starts at its own start";
    EXPECT_EQ(levelPlacement.levelStartPoint, glm::vec2(-300, 150));

    levelPlacement.respawnPoint = checkpoint;
    ToMenu();
    Enter("CavesLevel.json");
    EXPECT_EQ(PlayerAt(), checkpoint) << "coming back to the same level keeps its checkpoint";
}
}
