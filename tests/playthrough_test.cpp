// Every level of the campaign, played from start to goal with its recorded solution: one test
// per entry of "LevelList.json". A solution is the input of a whole play, frame by frame, under
// Assets/Solutions/ (made from the step lists under tools/solutions/); it is played blind, so a
// change to a level that its solution no longer wins fails here.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/Replay.h"
#include "app/StateManager.h"
#include "support/Playthrough.h"

namespace fs = std::filesystem;

namespace
{
// The tests run in bin/, beside Assets/ and tests/.
const fs::path kSolutions = "../Assets/Solutions";
const char* const kLevelList = "../Assets/Levels/LevelList.json";


// Takes the game down once every test has run: what is still allocated then is a leak.
class GameEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { PlaythroughGame::Stop(); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);

// Whether a level of this process was played: the next one is then entered from the screen the
// last one led to, as the game goes on after a win.
bool levelPlayed = false;

void PlayOnToTheNextScreen()
{
    FrameDriver driver;
    for (int frame = 0; frame < 600 && StateManager::current->type == GsGenericLevel; ++frame)
        driver.Step(1.0f / 60.0f);
}

class Playthrough : public ::testing::TestWithParam<std::string>
{
};

TEST_P(Playthrough, TheSolutionWinsTheLevel)
{
    const std::string level = GetParam();
    const fs::path path = kSolutions / (level + ".txt");
    ASSERT_TRUE(fs::exists(path)) << "no solution for " << level << ": make " << path.string()
                                  << " (tools/solutions/README.md)";
    const Replay replay = LoadReplay(path.string());

    const std::string problem = PlaythroughGame::Start();
    ASSERT_TRUE(problem.empty()) << problem;
    const int index = LevelIndex(level);
    ASSERT_GE(index, 0);
    if (levelPlayed)
        PlayOnToTheNextScreen();
    levelPlayed = true;

    EnterListedLevel(index);
    FrameDriver driver;
    LevelProgress progress;
    int wonAt = -1;
    PlayReplay(replay, driver, [&](int frame) {
        progress = ReadLevelProgress();
        if (progress.goalReached && progress.nextScreenRequested)
        {
            wonAt = frame;
            return false;
        }
        return true;
    });

    EXPECT_TRUE(progress.goalReached) << level << ": the goal was not reached; the player ended at ("
                                      << progress.x << ", " << progress.y << ")";
    EXPECT_TRUE(progress.nextScreenRequested) << level << ": the switch to the next screen was not requested";
    EXPECT_GE(wonAt, 0);
    std::printf("%s: won in %.2f s with score %d (frame %d of %zu)\n", level.c_str(), progress.time, progress.score,
                wonAt + 1, replay.frames.size());
    RecordProperty("levelTime", std::to_string(progress.time));
    RecordProperty("score", progress.score);
}

INSTANTIATE_TEST_SUITE_P(Levels, Playthrough, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(Solutions, EachBelongsToAListedLevel)
{
    const std::vector<std::string> levels = ListedLevels();
    ASSERT_FALSE(levels.empty()) << "cannot read " << kLevelList;
    const std::set<std::string> listed(levels.begin(), levels.end());
    for (const auto& entry : fs::directory_iterator(kSolutions))
        EXPECT_TRUE(listed.count(entry.path().stem().string()))
            << entry.path().filename().string() << " solves no level of the list";
}
}
