// The ghost of the player's best run: it retraces the kept run's path while the level is played
// again, and it is only looks, so the level plays exactly as it would without it. It shows only
// for a kept run that has a path, with the options' switch on, and never while watching.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/BestRun.h"
#include "app/FrameDriver.h"
#include "app/GameFlow.h"
#include "app/ReplayWatch.h"
#include "app/StateManager.h"
#include "behaviors/GhostBehavior.h"
#include "behaviors/ObjectHelpers.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "ui/RunResults.h"
#include "support/Playthrough.h"
#include "support/RunRecorderPlay.h"

namespace fs = std::filesystem;

namespace
{
class GameEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { PlaythroughGame::Stop(); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);

constexpr const char* kLevel = "FirstSteps";
constexpr float kFrame = 1.0f / 60.0f;

TEST(GhostPath, APlaceBetweenTwoPointsLiesOnTheLineBetweenThem)
{
    const GhostPath path = {{0.5f, {0.0f, 0.0f}}, {1.0f, {100.0f, -50.0f}}, {1.0f, {300.0f, 0.0f}}, {2.0f, {400.0f, 100.0f}}};
    struct Case
    {
        const char* name;
        float time;
        glm::vec2 place;
    };
    const Case cases[] = {
        {"before the path begins", 0.0f, {0.0f, 0.0f}},
        {"on its first point", 0.5f, {0.0f, 0.0f}},
        {"between two points", 0.75f, {50.0f, -25.0f}},
        {"on a point where two share a time: the later", 1.0f, {300.0f, 0.0f}},
        {"after a jump between two points of one time", 1.5f, {350.0f, 50.0f}},
        {"on its last point", 2.0f, {400.0f, 100.0f}},
        {"after it ends", 9.0f, {400.0f, 100.0f}},
    };
    for (const Case& c : cases)
    {
        const glm::vec2 place = GhostPlaceAt(path, c.time);
        EXPECT_FLOAT_EQ(place.x, c.place.x) << c.name;
        EXPECT_FLOAT_EQ(place.y, c.place.y) << c.name;
    }
    const glm::vec2 nowhere = GhostPlaceAt({}, 1.0f);
    EXPECT_EQ(nowhere, glm::vec2(0.0f, 0.0f));
}

class GhostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string problem = PlaythroughGame::Start();
        ASSERT_TRUE(problem.empty()) << problem;
        path = BestRun::Path(kLevel);
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(path.rfind(PlaythroughGame::Home().string(), 0), 0u) << path << " is not in the test's home";
        std::error_code ignored;
        fs::remove_all(fs::path(path).parent_path(), ignored);
        playerOptions.ghostShown = true;
    }
    void TearDown() override
    {
        ReplayWatch::Stop();
        BestRun::Uninstall();
        soundObserver = nullptr;
        playerOptions.Reset();
        std::error_code ignored;
        fs::remove_all(fs::path(path).parent_path(), ignored);
    }
    // Every play starts from the level select, as a player's does.
    void BackToTheLevelSelect()
    {
        RequestState(GsLevelSelect);
        for (int frame = 0; frame < 600 && (StateManager::current->type != GsLevelSelect || StateManager::switchPending); ++frame)
            driver.Step(kFrame);
        ASSERT_EQ(StateManager::current->type, GsLevelSelect);
    }
    FrameDriver driver;
    std::string path;
};

GameObject* Ghost()
{
    return FindByName("GHOST");
}

// Everything of the level but the ghost: each object's name and place, and the score.
using Snapshot = std::vector<std::tuple<std::string, float, float>>;
Snapshot LevelNow()
{
    Snapshot snapshot;
    for (const GameObject* obj : ObjectManager::objects)
        if (obj->name != "GHOST")
        {
            const glm::vec2 at = PositionOf(obj);
            snapshot.emplace_back(obj->name, at.x, at.y);
        }
    snapshot.emplace_back("score", static_cast<float>(levelProgress.score), levelProgress.levelWon ? 1.0f : 0.0f);
    return snapshot;
}

std::vector<std::pair<std::string, int>> heard;
void Hear(const GameObject* through, int alias)
{
    heard.emplace_back(through ? through->name : "", alias);
}

// The solution is played and kept; played again the same way, the ghost stands where the player
// stands, frame by frame, and the level does everything it did the first time: the same objects
// in the same places, the same score and win; and nothing sounds through the ghost.
TEST_F(GhostTest, TheGhostRetracesTheKeptRunAndTheLevelPlaysAsWithoutIt)
{
    const Replay solution = LoadReplay(ReplayWatch::SolutionPath(kLevel));
    InputRecorder* runs = BestRun::Install(&driver.input);
    soundObserver = Hear;

    BackToTheLevelSelect();
    std::vector<Snapshot> alone;
    PlayThroughRunRecorder(kLevel, solution, driver, runs, [&] {
        // What the level plays, from the frame that entered it.
        if (alone.empty())
            heard.clear();
        EXPECT_EQ(Ghost(), nullptr) << "a ghost without a kept run";
        alone.push_back(LevelNow());
    });
    ASSERT_TRUE(levelProgress.levelWon);
    StepUntilTheLevelIsLeft(driver);
    const Replay kept = LoadReplay(path);
    size_t placed = 0;
    for (const ReplayFrame& frame : kept.frames)
        placed += frame.place ? 1 : 0;
    EXPECT_GT(placed, kept.frames.size() / 2) << "the kept run holds its path";

    BackToTheLevelSelect();
    std::vector<Snapshot> raced;
    int playerFrames = 0;
    int ghostFrames = 0;
    float farthest = 0.0f;
    PlayThroughRunRecorder(kLevel, solution, driver, runs, [&] {
        if (raced.empty())
            heard.clear();
        raced.push_back(LevelNow());
        const GameObject* player = FindByName("PLAYER");
        if (StateManager::current->type != GsGenericLevel || !player)
            return;
        ++playerFrames;
        if (const GameObject* ghost = Ghost())
        {
            ++ghostFrames;
            const glm::vec2 apart = PositionOf(ghost) - PositionOf(player);
            farthest = std::max(farthest, std::hypot(apart.x, apart.y));
        }
    });
    ASSERT_TRUE(levelProgress.levelWon);
    EXPECT_GT(playerFrames, 60);
    EXPECT_EQ(ghostFrames, playerFrames) << "the ghost is there from the level's first frame";
    EXPECT_LE(farthest, 1.0f) << "the ghost strays from the path";

    ASSERT_EQ(raced.size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i)
        if (raced[i] != alone[i])
        {
            ADD_FAILURE() << "the level went otherwise beside the ghost, from frame " << i;
            break;
        }
    // (The footsteps' pace is carried over from the play before, so the sounds of two plays are
    // not compared one for one.)
    EXPECT_FALSE(heard.empty());
    for (const auto& [through, alias] : heard)
        EXPECT_NE(through, "GHOST") << "the ghost played sound " << alias;
    StepUntilTheLevelIsLeft(driver);
}

// A kept run whose frames say where its player was: it walks right at 60 units a second.
Replay WalkingRun(int frames, bool withPath)
{
    Replay run;
    run.windowW = 128;
    run.windowH = 68;
    for (int i = 0; i < frames; ++i)
    {
        ReplayFrame frame{kFrame, {}, std::nullopt};
        const float time = static_cast<float>(i + 1) * kFrame;
        if (withPath)
            frame.place = ReplayPlace{time, 100.0f + 60.0f * time, 200.0f};
        run.frames.push_back(frame);
    }
    return run;
}

TEST_F(GhostTest, TheGhostShowsForAKeptPathWithTheSwitchOnAndNotWhileWatching)
{
    struct Case
    {
        const char* name;
        bool path;
        bool switchedOn;
        bool watched;
        bool ghost;
    };
    const Case cases[] = {
        {"a kept run with its path", true, true, false, true},
        {"a run kept before runs had paths", false, true, false, false},
        {"the switch off", true, false, false, false},
        {"watching the kept run", true, true, true, false},
    };
    const int index = LevelIndex(kLevel);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BackToTheLevelSelect();
        std::error_code ignored;
        fs::remove(path, ignored);
        ASSERT_TRUE(BestRun::Offer(kLevel, 30.0f, WalkingRun(1800, c.path)));
        playerOptions.ghostShown = c.switchedOn;
        ScriptedInputDevices viewer;
        if (c.watched)
            ASSERT_TRUE(BestRun::Watch(index));
        else
            EnterListedLevel(index);
        bool entered = false;
        bool seen = false;
        for (int frame = 0; frame < 90; ++frame)
        {
            if (c.watched)
                ReplayWatch::RunFrame(viewer);
            else
                driver.Step(kFrame);
            entered = entered || StateManager::current->type == GsGenericLevel;
            seen = seen || Ghost() != nullptr;
        }
        EXPECT_TRUE(entered);
        EXPECT_EQ(seen, c.ghost);
        if (c.ghost)
        {
            ASSERT_NE(Ghost(), nullptr);
            // It walks the kept path by the run's own clock.
            const float time = BestRun::RunTime();
            EXPECT_NEAR(PositionOf(Ghost()).x, 100.0f + 60.0f * time, 1e-3f);
            EXPECT_NEAR(PositionOf(Ghost()).y, 200.0f, 1e-3f);
            EXPECT_GT(time, 0.2f);
        }
        ReplayWatch::Stop();
    }
}
}
