#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/GenericLevel.h"
#include "app/StateManager.h"
#include "graphics/Camera.h"
#include "graphics/Transitions.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

struct Quiet : iLevel
{
};

// Every level of the shipped level list, played from a copy of the game's own content: its
// begin transition opens it and gives input back, and a restart waits for its end transition.
TEST(ShippedLevels, EveryLevelOpensAndClosesWithItsTransitions)
{
    const fs::path assets = fs::absolute("../Assets");
    ASSERT_TRUE(fs::exists(assets / "Levels" / "LevelList.json")) << assets;
    ScopedGameDir dir;
    fs::copy(assets / "Levels", dir.root / "Assets" / "Levels", fs::copy_options::recursive);
    fs::copy(assets / "Objects", dir.root / "Assets" / "Objects", fs::copy_options::recursive);
    ResetWorld();
    ResetInput();
    levelList.clear();
    ReadLevelList();
    ASSERT_FALSE(levelList.empty());

    StateManager::current = new Quiet();
    auto driver = std::make_unique<FrameDriver>();
    for (const std::string& name : levelList)
    {
        SCOPED_TRACE(name);
        respawnPoint = {0.0f, 0.0f};
        GoToLevel(name + "Level.json");
        // The level left first plays its own end transition.
        for (int i = 0; i < 120 && StateManager::switchPending; ++i)
            driver->Step(kFrame);
        ASSERT_FALSE(StateManager::switchPending);
        EXPECT_EQ(levelFile, name + "Level.json");
        const bool opens = FindByName("Transition") != nullptr;
        EXPECT_EQ(opens, inputLocked);
        // The title takes two seconds, the panel at most a second and a half after that.
        for (int i = 0; i < 240 && inputLocked; ++i)
            driver->Step(kFrame);
        EXPECT_FALSE(inputLocked);
        driver->Step(kFrame);
        EXPECT_TRUE(InputState::inputEnabled);

        const bool closes = endTransition != nullptr;
        StateManager::restartPending = StateManager::switchPending = true;
        int frames = 0;
        while (StateManager::switchPending && frames < 300)
        {
            driver->Step(kFrame);
            ++frames;
        }
        EXPECT_FALSE(StateManager::switchPending);
        if (closes)
        {
            EXPECT_GT(frames, 10) << "the restart waited for the end transition";
        }
    }
    driver.reset();
    DestroyAll();
    if (endTransition && !StateManager::endTransitionListed)
        delete endTransition;
    endTransition = nullptr;
    // The states the switches left behind; the manager owns them.
    if (StateManager::previous != StateManager::current)
        delete StateManager::previous;
    if (StateManager::next != StateManager::current && StateManager::next != StateManager::previous)
        delete StateManager::next;
    delete StateManager::current;
    StateManager::current = nullptr;
    StateManager::previous = StateManager::next = nullptr;
    StateManager::switchPending = StateManager::restartPending = false;
    levelFile.clear();
    lastLevelFile.clear();
    inputLocked = false;
    camera = Camera{};
    ResetWorld();
}
}
