// What a level's recorded solution costs, as the statistics count it while the real game plays
// the solution: the cuts, copies and pastes its steps make (tools/solutions/<Level>.steps), a
// death, and the run's time as the record and the win screen's result.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/Replay.h"
#include "app/RunRecords.h"
#include "app/SaveData.h"
#include "app/StateManager.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "support/Playthrough.h"

namespace fs = std::filesystem;

namespace
{
const fs::path kSolutions = "../Assets/Solutions";

class GameEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { PlaythroughGame::Stop(); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);

constexpr float kDt = 1.0f / 60.0f;

// Plays frames until the game has left the level (to the win, lose or credits screen). Frames
// that only wait are simulated and not drawn: the statistics count what is played, and drawing
// costs most of a frame on a software renderer.
void PlayOutOfTheLevel()
{
    for (int frame = 0; frame < 900 && StateManager::current->type == GsGenericLevel; ++frame)
        SimulateOnly(kDt);
}

std::string ShownText(const GameObject* obj)
{
    const Sprite* sprite = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
    const Text* text = sprite ? sprite->GetText() : nullptr;
    return text ? text->text : "";
}

// Plays the level's solution from its start, and on out of the level. True when it was won.
// `pastesShown` gets every change of the pastes-left text beside the clipboard.
bool PlaySolution(const std::string& level, float& timeAtWin, std::vector<std::string>* pastesShown = nullptr)
{
    const Replay replay = LoadReplay((kSolutions / (level + ".txt")).string());
    FrameDriver driver;
    PlayOutOfTheLevel();
    EnterListedLevel(LevelIndex(level));
    bool won = false;
    PlayReplay(replay, driver, [&](int) {
        const std::string pastes = ShownText(FindByName("PASTES"));
        if (pastesShown && (pastesShown->empty() || pastesShown->back() != pastes))
            pastesShown->push_back(pastes);
        const LevelProgress progress = ReadLevelProgress();
        won = progress.goalReached && progress.nextScreenRequested;
        return !won;
    });
    timeAtWin = runTally.time;
    PlayOutOfTheLevel();
    return won;
}

TEST(PlayedSolution, TheStatisticsCountWhatItsStepsDo)
{
    struct Case
    {
        const char* level;
        int cuts;
        int copies;
        int pastes;
        std::vector<std::string> pastesShown;  // empty: not checked
    };
    const Case cases[] = {
        {"CutThrough", 6, 0, 1, {}},  // two wall blocks, the plug's two, the second door's two
        {"CopyAStep", 0, 2, 4, {}},   // two gold blocks copied: three pastes of one, one of the other
        // One block cut for its two pastes, which empty the clipboard; one copied for five of its six.
        {"PasteLimits", 1, 1, 7, {"", "x2", "x1", "", "x6", "x5", "x4", "x3", "x2", "x1"}},
    };
    const std::string problem = PlaythroughGame::Start();
    ASSERT_TRUE(problem.empty()) << problem;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        const int index = LevelIndex(c.level);
        ASSERT_GE(index, 0);
        float timeAtWin = 0.0f;
        std::vector<std::string> pastesShown;
        ASSERT_TRUE(PlaySolution(c.level, timeAtWin, &pastesShown));
        if (!c.pastesShown.empty())
        {
            EXPECT_EQ(pastesShown, c.pastesShown);
        }

        const LevelStatistics stats = GetLevelStatistics(index);
        EXPECT_EQ(stats.attempts, 1);
        EXPECT_EQ(stats.total.cuts, c.cuts);
        EXPECT_EQ(stats.total.copies, c.copies);
        EXPECT_EQ(stats.total.pastes, c.pastes);
        EXPECT_EQ(stats.total.deaths, 0);
        EXPECT_EQ(stats.total.restarts, 0);
        ASSERT_TRUE(stats.hasBestRun);
        EXPECT_EQ(stats.bestRun.cuts, c.cuts);
        EXPECT_EQ(stats.bestRun.copies, c.copies);
        EXPECT_EQ(stats.bestRun.pastes, c.pastes);

        // The first finish is the record, and it is the time at the goal.
        ASSERT_TRUE(lastRun.valid);
        EXPECT_EQ(lastRun.level, index);
        EXPECT_TRUE(lastRun.newRecord);
        EXPECT_FALSE(lastRun.assisted);
        EXPECT_GT(timeAtWin, 1.0f);
        EXPECT_EQ(lastRun.time, timeAtWin);
        EXPECT_FLOAT_EQ(GetLevelTime(index), timeAtWin);
    }

    // A second play of the same solution is as fast to the frame: no new record, but the totals
    // grow and the best run stays.
    const Case& again = cases[0];
    const int index = LevelIndex(again.level);
    const float best = GetLevelTime(index);
    float timeAtWin = 0.0f;
    ASSERT_TRUE(PlaySolution(again.level, timeAtWin));
    EXPECT_EQ(timeAtWin, best);
    EXPECT_FALSE(lastRun.newRecord);
    const LevelStatistics stats = GetLevelStatistics(index);
    EXPECT_EQ(stats.attempts, 2);
    EXPECT_EQ(stats.total.cuts, 2 * again.cuts);
    EXPECT_EQ(stats.bestRun.cuts, again.cuts);
}

TEST(PlayedSolution, ADeathIsCountedAndTheStatisticsSurviveARestartOfTheGame)
{
    const std::string problem = PlaythroughGame::Start();
    ASSERT_TRUE(problem.empty()) << problem;
    const int index = LevelIndex("CutThrough");
    ASSERT_GE(index, 0);
    const LevelStatistics before = GetLevelStatistics(index);

    FrameDriver driver;
    PlayOutOfTheLevel();
    EnterListedLevel(index);
    // The level's opening over, it takes keys.
    SimulateOnly(kDt);
    for (int frame = 0; frame < 600 && !inputShared.inputEnabled; ++frame)
        SimulateOnly(kDt);
    for (int frame = 0; frame < 30; ++frame)
        SimulateOnly(kDt);
    ASSERT_EQ(StateManager::current->type, GsGenericLevel);
    ASSERT_TRUE(inputShared.inputEnabled);
    // The developer's key that kills the player: hold C, press 4.
    driver.input.KeyDown('c');
    SimulateOnly(kDt);
    driver.input.KeyDown('4');
    SimulateOnly(kDt);
    driver.input.KeyUp('4');
    driver.input.KeyUp('c');
    PlayOutOfTheLevel();
    ASSERT_EQ(StateManager::current->type, GsLose);

    const LevelStatistics after = GetLevelStatistics(index);
    EXPECT_EQ(after.total.deaths, before.total.deaths + 1);
    EXPECT_EQ(after.attempts, before.attempts + 1);

    // Written as the game ends and read as it starts again.
    ASSERT_TRUE(WriteSaveData());
    LoadSaveData();
    const LevelStatistics reread = GetLevelStatistics(index);
    EXPECT_EQ(reread.total.deaths, after.total.deaths);
    EXPECT_EQ(reread.attempts, after.attempts);
    EXPECT_EQ(reread.total.cuts, after.total.cuts);
    EXPECT_EQ(reread.hasBestRun, after.hasBestRun);
}
}
