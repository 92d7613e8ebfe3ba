// The player's best run of a level: kept beside the save file only when it beats the one kept,
// written so that a crash while writing leaves the old run whole, and recorded from the real
// frame loop so that watching it wins the level again.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/BestRun.h"
#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/GameFlow.h"
#include "app/ReplayWatch.h"
#include "app/SaveData.h"
#include "app/StateManager.h"
#include "input/Input.h"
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

    ASSERT_TRUE(BestRun::Watch(index));
    ScriptedInputDevices viewer;
    ReplayWatch::SetSpeed(3);
    ReplayWatch::Outcome outcome = ReplayWatch::Outcome::Watching;
    for (int frame = 0; frame < 60 * 300 && outcome == ReplayWatch::Outcome::Watching; ++frame)
        outcome = ReplayWatch::RunFrame(viewer);
    EXPECT_EQ(outcome, ReplayWatch::Outcome::Won);
    // Watching it kept nothing new: the file is the same run.
    EXPECT_EQ(BestRun::StoredTime(path), kept);
}
}

namespace
{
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
    ASSERT_TRUE(BestRun::Watch(LevelIndex(kLevel)));
    ScriptedInputDevices viewer;
    ReplayWatch::SetSpeed(3);
    ReplayWatch::Outcome outcome = ReplayWatch::Outcome::Watching;
    for (int frame = 0; frame < 60 * 300 && outcome == ReplayWatch::Outcome::Watching; ++frame)
        outcome = ReplayWatch::RunFrame(viewer);
    EXPECT_EQ(outcome, ReplayWatch::Outcome::Won);
}
}
