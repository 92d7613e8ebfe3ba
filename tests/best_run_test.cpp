// The player's best run of a level: kept beside the save file only when it beats the one kept,
// written so that a crash while writing leaves the old run whole, and recorded from the real
// frame loop, keys or pad, so that watching it wins the level again. Its ghost retraces it while
// the level is played again, and touches nothing.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/BestRun.h"
#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/GameFlow.h"
#include "app/ReplayWatch.h"
#include "app/SaveData.h"
#include "app/StateManager.h"
#include "behaviors/GhostBehavior.h"
#include "behaviors/ObjectHelpers.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "ui/RunResults.h"
#include "support/Playthrough.h"
#include "support/RunRecorderPlay.h"
#include "support/VirtualPad.h"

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

// A small run whose frames tell which one it is.
Replay RunOf(int frames)
{
    Replay run;
    run.windowW = 128;
    run.windowH = 68;
    for (int i = 0; i < frames; ++i)
        run.frames.push_back(ReplayFrame{1.0f / 60.0f, {}, std::nullopt});
    return run;
}

std::string Read(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class BestRunTest : public ::testing::Test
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
    std::string path;
};

TEST_F(BestRunTest, AWinIsKeptOnlyWhenItBeatsTheKeptRun)
{
    struct Case
    {
        float time;
        int frames;
        bool kept;
        float storedAfter;
    };
    const Case cases[] = {
        {12.5f, 750, true, 12.5f},   // the first run is kept
        {13.0f, 780, false, 12.5f},  // slower: the kept run stays
        {12.5f, 749, false, 12.5f},  // as fast: the kept run stays
        {9.25f, 555, true, 9.25f},   // faster: replaces it
        {0.0f, 1, false, 9.25f},     // no time is no run
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.time));
        EXPECT_EQ(BestRun::Offer(kLevel, c.time, RunOf(c.frames)), c.kept);
        EXPECT_FLOAT_EQ(BestRun::StoredTime(path), c.storedAfter);
    }
    // The kept file is a replay the player can watch: the faster run, frame for frame.
    EXPECT_EQ(LoadReplay(path).frames.size(), 555u);
    EXPECT_TRUE(BestRun::HasRun(LevelIndex(kLevel)));
    EXPECT_FALSE(BestRun::HasRun(LevelIndex(kLevel) + 1));
}

TEST_F(BestRunTest, ACrashWhileWritingLeavesTheKeptRunWhole)
{
    ASSERT_TRUE(BestRun::Offer(kLevel, 20.0f, RunOf(1200)));
    const std::string kept = Read(path);
    // What a crash in the middle of the write leaves: a part of the new file beside the old one.
    {
        std::ofstream torn(path + ".tmp");
        torn << "tessel-replay 1\n# time 3\nwindow 128 68\nframe 0.01";
    }
    EXPECT_EQ(Read(path), kept);
    EXPECT_FLOAT_EQ(BestRun::StoredTime(path), 20.0f);
    EXPECT_EQ(LoadReplay(path).frames.size(), 1200u);
    EXPECT_TRUE(BestRun::HasRun(LevelIndex(kLevel)));
    // The next better run is written over the leftover.
    ASSERT_TRUE(BestRun::Offer(kLevel, 15.0f, RunOf(900)));
    EXPECT_EQ(LoadReplay(path).frames.size(), 900u);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // A kept file without its time counts as none.
    {
        std::ofstream broken(path);
        broken << "tessel-replay 1\nwindow 128 68\n";
    }
    EXPECT_FLOAT_EQ(BestRun::StoredTime(path), 0.0f);
    EXPECT_FALSE(BestRun::HasRun(LevelIndex(kLevel)));
}

// Watches the kept run of level `index` at 4x to its end; what it came to.
ReplayWatch::Outcome WatchTheKeptRun(int index)
{
    if (!BestRun::Watch(index))
        return ReplayWatch::Outcome::Left;
    ScriptedInputDevices viewer;
    ReplayWatch::SetSpeed(3);
    ReplayWatch::Outcome outcome = ReplayWatch::Outcome::Watching;
    for (int frame = 0; frame < 60 * 300 && outcome == ReplayWatch::Outcome::Watching; ++frame)
        outcome = ReplayWatch::RunFrame(viewer);
    return outcome;
}

// Plays the solution through the run recorder as the game's loop feeds it, watches the kept run
// from its file and expects the watch to win the level again.
TEST_F(BestRunTest, ARunPlayedInTheGameIsKeptAndWatchingItWinsTheLevel)
{
    const Replay solution = LoadReplay(ReplayWatch::SolutionPath(kLevel));
    FrameDriver driver;
    InputRecorder* runs = BestRun::Install(&driver.input);
    const int index = LevelIndex(kLevel);
    PlayThroughRunRecorder(kLevel, solution, driver, runs);
    ASSERT_TRUE(levelProgress.levelWon);
    const float time = levelProgress.levelTime;
    // The win is kept as the level is left.
    StepUntilTheLevelIsLeft(driver);
    BestRun::Uninstall();
    ASSERT_TRUE(fs::exists(path));
    // The kept run's time is the level's best time: the run's, which stops at the goal, while the
    // level's own clock runs on through the win.
    const float kept = BestRun::StoredTime(path);
    EXPECT_GT(kept, 0.0f);
    EXPECT_LE(kept, time);
    EXPECT_NEAR(kept, SavedLevelTime(index), 1e-4f);

    EXPECT_EQ(WatchTheKeptRun(index), ReplayWatch::Outcome::Won);
    // Watching it kept nothing new: the file is the same run.
    EXPECT_EQ(BestRun::StoredTime(path), kept);
}

// The pad button that plays a run's key: the d-pad runs, A jumps.
std::optional<SDL_GameControllerButton> PadButtonFor(int key)
{
    switch (key)
    {
    case SDLK_d:
    case SDLK_RIGHT: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    case SDLK_a:
    case SDLK_LEFT: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case SDLK_SPACE: return SDL_CONTROLLER_BUTTON_A;
    default: return std::nullopt;
    }
}

// The solution's keys pressed on a pad instead: the run kept holds the pad, not the keys, and
// watching it wins the level again, with no pad plugged in for it and another one held down by
// the viewer meanwhile.
TEST_F(BestRunTest, ARunPlayedWithThePadIsKeptAndWatchingItWinsTheLevel)
{
    const Replay solution = LoadReplay(ReplayWatch::SolutionPath(kLevel));
    FrameDriver driver;
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->Plugged()) << SDL_GetError();
    InputRecorder* runs = BestRun::Install(&driver.input);
    PlayThroughRunRecorder(kLevel, solution, driver, runs, nullptr, [&](const ReplayInput& input) {
        const bool key = input.kind == ReplayInput::KeyDown || input.kind == ReplayInput::KeyUp;
        const auto button = key ? PadButtonFor(input.a) : std::nullopt;
        if (button)
            pad->Button(*button, input.kind == ReplayInput::KeyDown);
        else
            ApplyReplayInput(driver.input, input);
    });
    ASSERT_TRUE(levelProgress.levelWon) << "the pad did not play the level as the keys do";
    StepUntilTheLevelIsLeft(driver);
    BestRun::Uninstall();
    pad.reset();

    const Replay kept = LoadReplay(path);
    int padChanges = 0;
    int keys = 0;
    for (const ReplayFrame& frame : kept.frames)
        for (const ReplayInput& input : frame.inputs)
        {
            padChanges += input.kind == ReplayInput::Pad ? 1 : 0;
            keys += input.kind == ReplayInput::KeyDown ? 1 : 0;
        }
    EXPECT_GT(padChanges, 6) << "every jump is a press and a release of A";
    EXPECT_EQ(keys, 0);

    VirtualPad viewers;
    viewers.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(WatchTheKeptRun(LevelIndex(kLevel)), ReplayWatch::Outcome::Won);
}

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

// Steps until the level select is up, as a play starts from it.
// The frames of the switch are simulated without drawing: nothing here looks at them, and a
// drawn frame costs a fifth of a second on a software renderer.
void BackToTheLevelSelect(FrameDriver&)
{
    RequestState(GsLevelSelect);
    for (int frame = 0; frame < 600 && (StateManager::current->type != GsLevelSelect || StateManager::switchPending); ++frame)
        SimulateOnly(kFrame);
    ASSERT_EQ(StateManager::current->type, GsLevelSelect);
}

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
TEST_F(BestRunTest, TheGhostRetracesTheKeptRunAndTheLevelPlaysAsWithoutIt)
{
    const Replay solution = LoadReplay(ReplayWatch::SolutionPath(kLevel));
    FrameDriver driver;
    InputRecorder* runs = BestRun::Install(&driver.input);
    soundObserver = Hear;

    std::vector<Snapshot> alone;
    PlayThroughRunRecorder(kLevel, solution, driver, runs, [&] {
        // What the level plays, from the frame that entered it.
        if (alone.empty())
            heard.clear();
        EXPECT_EQ(Ghost(), nullptr) << "a ghost without a kept run";
        alone.push_back(LevelNow());
    });
    ASSERT_TRUE(levelProgress.levelWon);
    const auto heardAlone = heard;
    StepUntilTheLevelIsLeft(driver);
    const Replay kept = LoadReplay(path);
    size_t placed = 0;
    for (const ReplayFrame& frame : kept.frames)
        placed += frame.place ? 1 : 0;
    EXPECT_GT(placed, kept.frames.size() / 2) << "the kept run holds its path";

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
    // Both plays sound the same, one sound for one; none of them through the ghost.
    EXPECT_FALSE(heard.empty());
    for (const auto& [through, alias] : heard)
        EXPECT_NE(through, "GHOST") << "the ghost played sound " << alias;
    EXPECT_EQ(heard, heardAlone) << "the second play sounds otherwise";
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

TEST_F(BestRunTest, TheGhostShowsForAKeptPathWithTheSwitchOnAndNotWhileWatching)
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
    FrameDriver driver;
    const int index = LevelIndex(kLevel);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BackToTheLevelSelect(driver);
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
                SimulateOnly(kFrame);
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
