// The level's run as the player plays it through the frame driver: the timer counts simulated time
// only, the HUD shows it and the pastes left, the statistics count what the run cost, and a run
// with help is marked and never becomes a record.
#include <string>
#include <utility>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/LevelRun.h"
#include "app/RunRecords.h"
#include "app/SaveData.h"
#include "app/StateManager.h"
#include "behaviors/RunTally.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/WinConditionBehavior.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "input/Assist.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "support/GameplayFixture.h"
#include "ui/RunResultText.h"

namespace
{
std::string ShownText(const GameObject* obj)
{
    const Sprite* sprite = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
    const Text* text = sprite ? sprite->GetText() : nullptr;
    return text ? text->text : "";
}

class RunTimerTest : public ::testing::Test
{
protected:
    void TapKey(SDL_Keycode key)
    {
        game.driver->input.KeyDown(key);
        game.Step();
        game.driver->input.KeyUp(key);
    }

    // Walks left into the goal and on to the win screen.
    void WinTheLevel()
    {
        game.PlacePlayer(glm::vec2(-840.0f, 100.0f));
        game.driver->input.KeyDown('a');
        for (int frame = 0; frame < 600 && StateManager::current->type == GsGenericLevel; ++frame)
            game.Step();
        game.driver->input.KeyUp('a');
        ASSERT_EQ(StateManager::current->type, GsWin);
    }

    GameplayFixture game;
};

TEST_F(RunTimerTest, CountsSimulatedTimeNotPausesAndASlowedGameCountsLess)
{
    game.EnterLevel();
    const float start = runTally.time;
    game.Run(60);
    EXPECT_NEAR(runTally.time - start, 1.0f, 1e-3f);

    // Ten seconds with the pause menu open add nothing.
    TapKey(SDLK_ESCAPE);
    ASSERT_TRUE(frameLoop.paused);
    const float beforePause = runTally.time;
    game.Run(600);
    EXPECT_EQ(runTally.time, beforePause);
    TapKey(SDLK_ESCAPE);
    ASSERT_FALSE(frameLoop.paused);

    // Two seconds of frames at half speed are one second of the game.
    assist.speedPercent = 50;
    const float beforeSlow = runTally.time;
    game.Run(120);
    EXPECT_NEAR(runTally.time - beforeSlow, 1.0f, 1e-3f);
    EXPECT_TRUE(runTally.assisted);
}

TEST_F(RunTimerTest, TheTimeStandsFromTheTouchOfTheGoalThroughTheWinSequence)
{
    game.EnterLevel();
    game.Run(10);
    GameObject* goal = FindByName("GOAL");
    ASSERT_NE(goal, nullptr);
    auto* win = goal->GetComponent<WinConditionBehavior>(CtBehavior);
    game.PlacePlayer(glm::vec2(-840.0f, 100.0f));
    game.driver->input.KeyDown('a');
    while (win->currentState != WinConditionBehavior::Won)
        game.Step();
    game.Step();
    const float atTouch = runTally.time;
    WinTheLevel();
    EXPECT_EQ(lastRun.time, atTouch);
    EXPECT_FLOAT_EQ(GetLevelTime(0), atTouch);
    EXPECT_TRUE(lastRun.newRecord);
    EXPECT_FALSE(lastRun.assisted);
}

// The timer on the HUD when switched on, and the full run's time under it while one is going
// (level 0 begins one; the second level entered on its own is none).
TEST_F(RunTimerTest, TheHudShowsTheTimersOnlyWhenSwitchedOn)
{
    struct Case
    {
        bool shown;
        int level;
        bool fullRun;
    };
    for (const Case c : {Case{false, 0, false}, Case{true, 0, true}, Case{true, 1, false}})
    {
        SCOPED_TRACE(std::to_string(c.shown) + " in level " + std::to_string(c.level));
        campaignRun.Reset();
        playerOptions.timerShown = c.shown;
        game.EnterLevel(c.level, 2);
        game.Run(30);
        GameObject* timer = FindByName("TIMER");
        ASSERT_EQ(timer != nullptr, c.shown);
        if (timer)
        {
            EXPECT_EQ(ShownText(timer), TimerText(runTally.time));
        }
        GameObject* fullRun = FindByName("FULLRUN");
        ASSERT_EQ(fullRun != nullptr, c.fullRun);
        if (fullRun)
        {
            EXPECT_EQ(ShownText(fullRun), FullRunText(campaignRun.time));
            EXPECT_EQ(campaignRun.time, runTally.time);
        }
    }
}

TEST_F(RunTimerTest, TheRestartKeyKeepsTheRunADeathBeforeACheckpointBeginsANewOne)
{
    game.EnterLevel();
    game.Run(30);
    TapKey('r');
    game.Run(2);
    EXPECT_GT(runTally.time, 0.4f);
    EXPECT_EQ(runTally.counts.restarts, 1);

    // Into the death zone under the ledge, on to the lose screen, and back.
    game.PlacePlayer(glm::vec2(1500.0f, -450.0f));
    for (int frame = 0; frame < 300 && StateManager::current->type == GsGenericLevel; ++frame)
        game.Step();
    ASSERT_EQ(StateManager::current->type, GsLose);
    ChangeState(nullptr, GsPrevious);
    game.Run(2);
    ASSERT_EQ(StateManager::current->type, GsGenericLevel);
    EXPECT_LT(runTally.time, 0.1f);
    // Leaving the level puts the new attempt into the statistics too.
    ChangeState(nullptr, GsMainMenu);
    game.Run(2);

    const LevelStatistics stats = GetLevelStatistics(0);
    EXPECT_EQ(stats.attempts, 2);
    EXPECT_EQ(stats.total.deaths, 1);
    EXPECT_EQ(stats.total.restarts, 1);
}

TEST_F(RunTimerTest, ADeathAfterACheckpointGoesOnWithTheRunsTime)
{
    game.EnterLevel();
    game.PlacePlayer(glm::vec2(520.0f, 100.0f));
    game.Run(30);
    ASSERT_EQ(levelPlacement.respawnPoint, glm::vec2(550.0f, 100.0f));
    game.PlacePlayer(glm::vec2(1500.0f, -450.0f));
    for (int frame = 0; frame < 300 && StateManager::current->type == GsGenericLevel; ++frame)
        game.Step();
    const float atDeath = runTally.time;
    ASSERT_EQ(StateManager::current->type, GsLose);
    ChangeState(nullptr, GsPrevious);
    game.Run(2);
    EXPECT_GE(runTally.time, atDeath);
    EXPECT_EQ(runTally.counts.deaths, 1);
    EXPECT_EQ(GetLevelStatistics(0).attempts, 1);
}

// Each way of easing the game marks the run, and the marked run leaves the records alone while
// it still opens the next level.
TEST_F(RunTimerTest, AnAssistedWinIsMarkedAndNeverBecomesTheBest)
{
    struct Case
    {
        const char* what;
        uint32_t flags;
        int speed;
    };
    const Case cases[] = {
        {"invulnerable", DebugFlag::Invulnerable, 100},
        {"air jumps", DebugFlag::InfiniteJump, 100},
        {"endless pastes", DebugFlag::UnlimitedPaste, 100},
        {"flying", DebugFlag::FlyMode, 100},
        {"slowed", 0, 90},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A best of an earlier run, and the level not yet counted as reached.
        SaveData::Reset();
        SaveData::root["Levels"][0]["Time"] = 500.0;
        SaveData::root["Levels"][0]["Score"] = 5;
        game.EnterLevel();
        game.Run(10);
        DebugFlags |= c.flags;
        assist.speedPercent = c.speed;
        WinTheLevel();
        DebugFlags = 0;
        assist.Reset();
        EXPECT_TRUE(lastRun.assisted);
        EXPECT_FALSE(lastRun.newRecord);
        EXPECT_LT(lastRun.time, 500.0f);
        EXPECT_EQ(GetLevelTime(0), 500.0f);
        EXPECT_EQ(GetLevelStatistics(0).assistedWins, 1);
        EXPECT_FALSE(GetLevelStatistics(0).hasBestRun);
        EXPECT_EQ(GetTop(), 1);
    }
}

// A full run of a two-level campaign keeps its splits; the next full run is measured against them
// at every level, and only a faster, unassisted one replaces them.
TEST_F(RunTimerTest, AFullRunKeepsItsSplitsAndTheNextIsMeasuredAgainstThem)
{
    // Plays both levels in order, waiting `idle` frames in each before walking to the goal.
    auto FullRun = [this](int idle) {
        game.EnterLevel(0, 2);
        game.Run(idle);
        WinTheLevel();
        const RunResult first = lastRun;
        game.EnterLevel(1, 2);
        game.Run(idle);
        WinTheLevel();
        return std::make_pair(first, lastRun);
    };

    const auto [firstA, firstB] = FullRun(10);
    EXPECT_TRUE(firstA.hasSplit);
    EXPECT_EQ(CompareSplit(firstA.split, firstA.bestSplit), SplitLook::NoBest);
    EXPECT_TRUE(firstB.campaignDone);
    EXPECT_TRUE(firstB.campaignRecord);
    const std::vector<float> best = BestCampaignSplits();
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0], firstA.split);
    EXPECT_EQ(best[1], firstB.split);
    EXPECT_NEAR(best[1], firstA.time + firstB.time, 1e-4f);

    struct Case
    {
        const char* what;
        int idle;
        uint32_t flags;
        SplitLook look;
        bool record;
    };
    const Case cases[] = {
        {"slower", 40, 0, SplitLook::Behind, false},
        {"faster but assisted", 0, DebugFlag::Invulnerable, SplitLook::Ahead, false},
        {"faster", 0, 0, SplitLook::Ahead, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<float> before = BestCampaignSplits();
        DebugFlags = c.flags;
        const auto [a, b] = FullRun(c.idle);
        DebugFlags = 0;
        EXPECT_EQ(a.bestSplit, before[0]);
        EXPECT_EQ(b.bestSplit, before[1]);
        EXPECT_EQ(FormatResult(a).splitLook, c.look);
        EXPECT_EQ(FormatResult(b).splitLook, c.look);
        EXPECT_EQ(b.campaignRecord, c.record);
        EXPECT_EQ(BestCampaignSplits() == before, !c.record);
    }

    // The second level entered on its own is no part of a full run.
    game.EnterLevel(1, 2);
    WinTheLevel();
    EXPECT_FALSE(lastRun.hasSplit);
}
}
