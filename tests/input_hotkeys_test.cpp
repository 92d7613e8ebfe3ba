/*
 * Tests the debug hot keys, C held plus a digit, and F11, by feeding key events to a FrameDriver
 * and stepping frames. A key sets or flips a bit in the global DebugFlags. Toggles stay set until
 * tapped again, while requests such as killing the player, winning or skipping are carried out and
 * then cleared. The fixture resets the shared world, input, level and state globals around each
 * test, because a bit or pending switch left over would change the next one.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/GenericLevel.h"
#include "app/StateManager.h"
#include "objects/Behavior.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/TestEnv.h"

namespace
{
struct IdleState : iLevel
{
};

// Records the damage it takes.
struct Creature : CreatureBehavior
{
    // TakeDamage leaves the health of 7 alone and only logs the amount, so a request served twice
    // would show as two entries.
    explicit Creature(GameObject* owner) : CreatureBehavior(owner) { health = 7; }
    Component* Clone(GameObject* newOwner) const override { return new Creature(newOwner); }
    void TakeDamage(int amount) override { damage.push_back(amount); }
    std::vector<int> damage;
};

// The new transform is not kept here because it attaches itself to the object it is given.
GameObject* Placed(const std::string& name, const std::string& archetype, glm::vec2 at)
{
    GameObject* obj = new GameObject(name);
    obj->SetArchetype(archetype);
    new Transform(obj, 0.0f, at.x, at.y, 50.0f, 50.0f);
    AddObject(obj);
    return obj;
}

class HotKeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetWorld();
        ResetInput();
        SetDefaultBindings();
        DebugFlags = 0;
        levelProgress.Reset();
        levelCatalog.Reset();
        levelPlacement.Reset();
        StateManager::previous = nullptr;
        StateManager::next = nullptr;
        StateManager::switchPending = false;
        StateManager::restartPending = false;
        // On the heap because the win and skip tests switch away from this state, and TearDown
        // leaves the current one to ReleaseAll.
        StateManager::current = new IdleState();
    }
    void TearDown() override
    {
        ResetWorld();
        ResetInput();
        DebugFlags = 0;
        levelProgress.Reset();
        levelCatalog.Reset();
        // Put back by hand, since an F11 test that stops halfway would leave the flag at 1.
        Renderer::screenState.windowed = 0;
        StateManager::ReleaseAll();
    }

    // Holds C long enough for it to count as held.
    void HoldC()
    {
        // In the first frame C counts as pressed, and only from the second as held. It stays down
        // for the rest of the test.
        driver.input.KeyDown('c');
        driver.Step(0.016f);
        driver.Step(0.016f);
    }
    // Steps one frame with the key down and one with it up, so a tap acts once and can be
    // repeated.
    void Tap(SDL_Keycode key)
    {
        driver.input.KeyDown(key);
        driver.Step(0.016f);
        driver.input.KeyUp(key);
        driver.Step(0.016f);
    }

    ScopedGameDir dir;
    FrameDriver driver;
};

TEST_F(HotKeyTest, CAndADigitTogglesItsDebugBit)
{
    const std::pair<char, uint32_t> toggles[] = {
        {'5', DebugFlag::ShowColliders}, {'6', DebugFlag::Invulnerable},
        {'7', DebugFlag::InfiniteJump},  {'8', DebugFlag::UnlimitedPaste},
        {'0', DebugFlag::FlyMode},
    };
    HoldC();
    for (const auto& [digit, bit] : toggles)
    {
        SCOPED_TRACE(std::string("C+") + digit);
        Tap(digit);
        // Compares the whole word, so a digit that touched any other bit fails too. The second tap
        // brings it back to zero for the next pair.
        EXPECT_EQ(DebugFlags, bit);
        Tap(digit);
        EXPECT_EQ(DebugFlags, 0u);
    }
}

TEST_F(HotKeyTest, ADigitWithoutCHeldSinceAnEarlierFrameDoesNothing)
{
    Tap('5');
    EXPECT_EQ(DebugFlags, 0u);
    // C and the digit in the same frame: C is pressed, not yet held.
    driver.input.KeyDown('c');
    driver.input.KeyDown('5');
    driver.Step(0.016f);
    EXPECT_EQ(DebugFlags, 0u);
}

TEST_F(HotKeyTest, HotKeysAreOffWhileInputIsDisabled)
{
    // C is already held before input goes off, so a missing toggle can only come from the disabled
    // input.
    HoldC();
    levelPlacement.inputLocked = true;
    inputShared.inputEnabled = false;
    Tap('5');
    EXPECT_EQ(DebugFlags, 0u);
}

TEST_F(HotKeyTest, KillPlayerDealsThePlayersWholeHealthOnce)
{
    GameObject* player = Placed("PLAYER", "Player", {0.0f, 0.0f});
    Creature* creature = new Creature(player);
    HoldC();
    Tap('4');
    // One entry of 7 over the tap's two frames shows that the request was cleared after being
    // served.
    EXPECT_EQ(creature->damage, std::vector<int>{7});
    EXPECT_EQ(DebugFlags, 0u);
}

TEST_F(HotKeyTest, RequestsAreServedEvenWhileInputIsDisabled)
{
    GameObject* player = Placed("PLAYER", "Player", {0.0f, 0.0f});
    Creature* creature = new Creature(player);
    levelPlacement.inputLocked = true;
    inputShared.inputEnabled = false;
    // Sets the bit directly, bypassing the keys, to show that serving a request does not depend on
    // input.
    DebugFlags = DebugFlag::KillPlayer;
    driver.Step(0.016f);
    EXPECT_EQ(creature->damage, std::vector<int>{7});
    EXPECT_EQ(DebugFlags, 0u);
}

TEST_F(HotKeyTest, KillPlayerWithoutAPlayerOnlyClearsTheBit)
{
    HoldC();
    Tap('4');
    // A bit left set would strike a player who appeared later.
    EXPECT_EQ(DebugFlags, 0u);
}

TEST_F(HotKeyTest, WinNowWinsTheLevelAndGoesToTheWinScreen)
{
    HoldC();
    // Only one frame is stepped and the key is not released, so everything below happened in the
    // frame of the press.
    driver.input.KeyDown('9');
    driver.Step(0.016f);
    EXPECT_TRUE(levelProgress.levelWon);
    EXPECT_EQ(DebugFlags, 0u);
    // Requested before the frame's switch point, so the switch happens in the same frame.
    EXPECT_FALSE(StateManager::switchPending);
    EXPECT_EQ(StateManager::current->type, GsWin);
}

TEST_F(HotKeyTest, SkipLoadsTheSecondToLastLevelAndArmsTheTeleport)
{
    // With three names the second to last is index 3 - 2 = 1, "Two", and its file is the name
    // followed by "Level.json". The background colour checked at the end shows that this file was
    // read.
    levelCatalog.levelList = {"One", "Two", "Three"};
    dir.WriteAsset("Levels/TwoLevel.json", R"({"Background Color": [0.5, 0, 0]})");
    HoldC();
    // No second frame here, as it would serve the teleport and clear the two bits checked below.
    driver.input.KeyDown('3');
    driver.Step(0.016f);
    // The level started in the same frame and, finding the skip armed, asked for the teleport.
    EXPECT_EQ(DebugFlags, uint32_t(DebugFlag::SkipArmed | DebugFlag::SkipLevel));
    EXPECT_EQ(levelProgress.levelFile, "TwoLevel.json");
    EXPECT_EQ(levelProgress.lastLevelFile, "TwoLevel.json");
    EXPECT_EQ(levelProgress.currentLevelIndex, 1);
    EXPECT_EQ(StateManager::current->type, GsGenericLevel);
    EXPECT_FLOAT_EQ(Renderer::screenState.backgroundColor.r, 0.5f);
}

TEST_F(HotKeyTest, SkipWithTooShortALevelListDoesNothing)
{
    // One name has no second to last, since 1 - 2 is below zero, so the request is dropped without
    // a switch.
    levelCatalog.levelList = {"Only"};
    HoldC();
    Tap('3');
    EXPECT_EQ(DebugFlags, 0u);
    EXPECT_FALSE(StateManager::switchPending);
}

TEST_F(HotKeyTest, ArmedSkipPutsThePlayerBesideTheWinTrigger)
{
    GameObject* player = Placed("PLAYER", "Player", {0.0f, 0.0f});
    Placed("", "GROUND", {900.0f, -50.0f});
    Placed("GOAL", "WinTrigger", {2400.0f, 300.0f});
    // The same two bits that the skip leaves set once its level has started.
    DebugFlags = DebugFlag::SkipLevel | DebugFlag::SkipArmed;
    driver.Step(0.016f);
    const Transform* t = player->GetComponent<Transform>(CtTransform);
    // The player lands 100 units left of the trigger at its height: 2400 - 100 = 2300. The ground
    // object at 900 is there to be passed over.
    EXPECT_EQ(t->position, glm::vec2(2300.0f, 300.0f));
    EXPECT_EQ(DebugFlags, 0u);
}

TEST_F(HotKeyTest, F11WithoutAWindowOnlyFlipsTheWindowedFlag)
{
    // F11 needs no C. With no renderer started, the flag still follows each press.
    Tap(SDLK_F11);
    EXPECT_EQ(Renderer::screenState.windowed, 1);
    Tap(SDLK_F11);
    EXPECT_EQ(Renderer::screenState.windowed, 0);
    EXPECT_EQ(DebugFlags, 0u);
}
}
