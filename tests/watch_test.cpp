// Watching recorded plays from the level select: every shipped solution, started by the level
// select's watch button and played through the watch as the game runs it, wins its level without
// the win counting as the player's; the viewer's pause, speeds and keys steer the watching alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/GameFlow.h"
#include "app/Replay.h"
#include "app/ReplayWatch.h"
#include "app/StateManager.h"
#include "input/InputDevices.h"
#include "input/Pad.h"
#include "behaviors/ObjectHelpers.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "support/Playthrough.h"
#include "support/RunRecorderPlay.h"
#include "graphics/RenderScale.h"
#include "graphics/Renderer.h"
#include "ui/ButtonBehavior.h"
#include "ui/LevelSelect.h"

namespace
{
class GameEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { PlaythroughGame::Stop(); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);

constexpr float kFrame = 1.0f / 60.0f;

// Runs frames until the level select is the current state, showing level `index`.
// The frames of the switch are simulated without drawing: nothing here looks at them, and a
// drawn frame costs a fifth of a second on a software renderer.
void OpenLevelSelect(FrameDriver&, int index)
{
    levelSelectShared.selectedIndex = index;
    RequestState(GsLevelSelect);
    for (int frame = 0; frame < 600; ++frame)
    {
        SimulateOnly(kFrame);
        if (StateManager::current->type == GsLevelSelect && !StateManager::switchPending)
            return;
    }
}

GameObject* WatchButton()
{
    return FindByName("SelectLevelWatch");
}

void PressWatch()
{
    GameObject* button = WatchButton();
    ASSERT_NE(button, nullptr);
    auto* behaviour = button->GetComponent<ButtonBehavior>(CtBehavior);
    ASSERT_NE(behaviour, nullptr);
    ASSERT_TRUE(behaviour->action);
    behaviour->action(button);
}

// Runs the watch's frames until the level is entered (the screen it was started from may hold
// the switch back): the replay's first frame has then been played.
void EnterWatchedLevel(ScriptedInputDevices& viewer)
{
    for (int frame = 0; frame < 600 && ReplayWatch::Current().entering; ++frame)
        ReplayWatch::RunFrame(viewer);
    ASSERT_FALSE(ReplayWatch::Current().entering) << "the watched level was never entered";
    EXPECT_EQ(StateManager::current->type, GsGenericLevel);
    EXPECT_EQ(ReplayWatch::Current().nextFrame, 1u);
}

// Watches at `speed` until the watch ends, once the level is entered; the number of real frames
// it took, or -1.
int WatchToTheEnd(ScriptedInputDevices& viewer, int speed)
{
    EnterWatchedLevel(viewer);
    ReplayWatch::SetSpeed(speed);
    for (int frame = 0; frame < 60 * 600; ++frame)
        if (ReplayWatch::RunFrame(viewer) != ReplayWatch::Outcome::Watching)
            return frame + 1;
    return -1;
}

class WatchSolution : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        const std::string problem = PlaythroughGame::Start();
        ASSERT_TRUE(problem.empty()) << problem;
    }
    void TearDown() override { ReplayWatch::Stop(); }
};

TEST_P(WatchSolution, WatchingFromTheLevelSelectWinsTheLevelAndRecordsNothing)
{
    const int index = LevelIndex(GetParam());
    ASSERT_GE(index, 0);
    FrameDriver driver;
    OpenLevelSelect(driver, index);
    ASSERT_EQ(StateManager::current->type, GsLevelSelect);
    const float bestBefore = SavedLevelTime(index);
    const int topBefore = SavedTop();

    PressWatch();
    ASSERT_TRUE(ReplayWatch::Active());
    ScriptedInputDevices viewer;
    const size_t frames = ReplayWatch::Current().replay.frames.size();
    const int realFrames = WatchToTheEnd(viewer, 3);
    const LevelProgress progress = ReadLevelProgress();

    ASSERT_GT(realFrames, 0) << "the watch never ended";
    EXPECT_EQ(ReplayWatch::Current().outcome, ReplayWatch::Outcome::Won)
        << GetParam() << ": the solution ended at frame " << ReplayWatch::Current().nextFrame << " of " << frames
        << " with the player at (" << progress.x << ", " << progress.y << ")";
    // Four replay frames to a real frame at 4x.
    EXPECT_LE(static_cast<size_t>(realFrames), ReplayWatch::Current().nextFrame / 4 + 1);
    EXPECT_FALSE(ReplayWatch::Active());
    EXPECT_EQ(inputDevices, &driver.input) << "the player's input was not given back";

    // Back at the level select, the replay's win not taken for the player's.
    for (int frame = 0; frame < 600 && (StateManager::current->type != GsLevelSelect || StateManager::switchPending);
         ++frame)
        driver.Step(kFrame);
    EXPECT_EQ(StateManager::current->type, GsLevelSelect);
    EXPECT_EQ(SavedLevelTime(index), bestBefore);
    EXPECT_EQ(SavedTop(), topBefore);
}

INSTANTIATE_TEST_SUITE_P(Levels, WatchSolution, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

class Watch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string problem = PlaythroughGame::Start();
        ASSERT_TRUE(problem.empty()) << problem;
        index = LevelIndex(ListedLevels().front());
        OpenLevelSelect(driver, index);
        ASSERT_EQ(StateManager::current->type, GsLevelSelect);
    }
    void TearDown() override
    {
        ReplayWatch::Stop();
        gameHooks.hasSolution = savedHasSolution;
        gameHooks.hasBestRun = savedHasBestRun;
    }

    FrameDriver driver;
    ScriptedInputDevices viewer;
    int index = 0;
    bool (*savedHasSolution)(int) = gameHooks.hasSolution;
    bool (*savedHasBestRun)(int) = gameHooks.hasBestRun;
};

TEST_F(Watch, PauseAndSpeedsSetHowManyReplayFramesARealFrameRuns)
{
    struct Case
    {
        int speed;
        bool paused;
        size_t afterEightFrames;
    };
    const Case cases[] = {
        {0, false, 1 + 4},  // 0.5x: every other frame
        {1, false, 1 + 8},
        {2, false, 1 + 16},
        {3, false, 1 + 32},
        {3, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + (c.paused ? " paused" : ""));
        ASSERT_TRUE(ReplayWatch::StartSolution(index));
        EnterWatchedLevel(viewer);
        ReplayWatch::SetSpeed(c.speed);
        ReplayWatch::SetPaused(c.paused);
        for (int frame = 0; frame < 8; ++frame)
            ReplayWatch::RunFrame(viewer);
        EXPECT_EQ(ReplayWatch::Current().nextFrame, c.afterEightFrames);
        EXPECT_TRUE(ReplayWatch::Active());
        ReplayWatch::Stop();
        OpenLevelSelect(driver, index);
    }
}

TEST_F(Watch, TheViewersKeysPauseSpeedUpRestartAndLeave)
{
    ASSERT_TRUE(ReplayWatch::StartSolution(index));
    EnterWatchedLevel(viewer);
    viewer.KeyDown(SDLK_2);
    viewer.KeyUp(SDLK_2);
    ReplayWatch::RunFrame(viewer);
    EXPECT_EQ(ReplayWatch::Current().speedIndex, 1);
    viewer.KeyDown(SDLK_SPACE);
    viewer.KeyUp(SDLK_SPACE);
    viewer.KeyDown(SDLK_4);
    ReplayWatch::RunFrame(viewer);
    const size_t at = ReplayWatch::Current().nextFrame;
    EXPECT_TRUE(ReplayWatch::Current().paused);
    EXPECT_EQ(ReplayWatch::Current().speedIndex, 3);
    for (int frame = 0; frame < 10; ++frame)
        ReplayWatch::RunFrame(viewer);
    EXPECT_EQ(ReplayWatch::Current().nextFrame, at);

    // Enter plays the level from its start, with the player's own input.
    viewer.KeyDown(SDLK_RETURN);
    EXPECT_EQ(ReplayWatch::RunFrame(viewer), ReplayWatch::Outcome::Left);
    EXPECT_FALSE(ReplayWatch::Active());
    EXPECT_EQ(inputDevices, &driver.input);
    for (int frame = 0; frame < 60 && StateManager::switchPending; ++frame)
        driver.Step(kFrame);
    EXPECT_EQ(StateManager::current->type, GsGenericLevel);
    EXPECT_EQ(levelProgress.currentLevelIndex, index);

    // Escape goes back to the level select.
    OpenLevelSelect(driver, index);
    ASSERT_TRUE(ReplayWatch::StartSolution(index));
    viewer.KeyDown(SDLK_ESCAPE);
    EXPECT_EQ(ReplayWatch::RunFrame(viewer), ReplayWatch::Outcome::Left);
    for (int frame = 0; frame < 600 && (StateManager::switchPending || StateManager::current->type != GsLevelSelect);
         ++frame)
        driver.Step(kFrame);
    EXPECT_EQ(StateManager::current->type, GsLevelSelect);
}

// A pad steers the watch as the keys do. A button counts from its press: the A still held from
// choosing Watch plays nothing, and a button held on changes the speed once.
TEST_F(Watch, TheViewersPadPausesChangesTheSpeedAndLeaves)
{
    PadReading pad;
    pad.id = 7;
    auto hold = [&](std::initializer_list<PadCode> buttons) {
        pad.buttons = 0;
        for (const PadCode b : buttons)
            pad.buttons |= 1u << b;
        viewer.SetPad(pad);
        return ReplayWatch::RunFrame(viewer);
    };
    ASSERT_TRUE(ReplayWatch::StartSolution(index));
    hold({PadButton::A});
    EnterWatchedLevel(viewer);
    EXPECT_TRUE(ReplayWatch::Active()) << "the A that chose the watch played the level";

    struct Step
    {
        std::vector<PadCode> held;
        int speedIndex;
        bool paused;
    };
    const Step steps[] = {
        {{}, 1, false},
        {{PadButton::RightShoulder}, 2, false},
        {{PadButton::RightShoulder, PadButton::DpadRight}, 3, false},
        {{PadButton::DpadRight}, 3, false},
        {{PadButton::Start}, 3, true},
        {{PadButton::Start, PadButton::LeftShoulder}, 2, true},
        {{PadButton::DpadLeft}, 1, true},
        {{PadButton::Start}, 1, false},
    };
    for (const Step& step : steps)
    {
        pad.buttons = 0;
        for (const PadCode b : step.held)
            pad.buttons |= 1u << b;
        viewer.SetPad(pad);
        ReplayWatch::RunFrame(viewer);
        EXPECT_EQ(ReplayWatch::Current().speedIndex, step.speedIndex) << "after holding " << pad.buttons;
        EXPECT_EQ(ReplayWatch::Current().paused, step.paused) << "after holding " << pad.buttons;
    }
    const GameObject* overlay = FindByName("WatchOverlay");
    ASSERT_NE(overlay, nullptr);
    const auto* sprite = overlay->GetComponent<Sprite>(CtSprite);
    ASSERT_TRUE(sprite && sprite->GetText());
    EXPECT_NE(sprite->GetText()->text.find("START pause"), std::string::npos) << sprite->GetText()->text;

    hold({});
    EXPECT_EQ(hold({PadButton::B}), ReplayWatch::Outcome::Left);
    for (int frame = 0; frame < 600 && (StateManager::switchPending || StateManager::current->type != GsLevelSelect);
         ++frame)
        driver.Step(kFrame);
    EXPECT_EQ(StateManager::current->type, GsLevelSelect);
}

// The watched level left by the game rather than by the viewer's keys: the watch ends there and
// the next screen takes the player's input, not the replay's; a restart inside the run does not.
TEST_F(Watch, LeavingTheWatchedLevelEndsTheWatchButARestartDoesNot)
{
    const GameStates elsewhere[] = {GsMainMenu, GsLevelSelect, GsLose};
    for (GameStates state : elsewhere)
    {
        SCOPED_TRACE("to state " + std::to_string(state));
        ASSERT_TRUE(ReplayWatch::StartSolution(index));
        EnterWatchedLevel(viewer);
        RequestState(GsRestart);
        for (int frame = 0; frame < 600 && StateManager::switchPending; ++frame)
            ReplayWatch::RunFrame(viewer);
        EXPECT_FALSE(StateManager::switchPending);
        EXPECT_TRUE(ReplayWatch::Active()) << "a restart ended the watch";
        RequestState(state);
        for (int frame = 0; frame < 600 && (StateManager::switchPending || StateManager::current->type != state);
             ++frame)
            ReplayWatch::Active() ? static_cast<void>(ReplayWatch::RunFrame(viewer)) : driver.Step(kFrame);
        EXPECT_EQ(StateManager::current->type, state);
        EXPECT_FALSE(ReplayWatch::Active());
        EXPECT_FALSE(ReplayWatch::Watched());
        EXPECT_EQ(inputDevices, &driver.input);
        OpenLevelSelect(driver, index);
    }
}

TEST_F(Watch, ALevelWithoutASolutionShowsNoWatchButton)
{
    EXPECT_NE(WatchButton(), nullptr);
    EXPECT_NE(FindByName("SelectLevelWatchLabel"), nullptr);
    // No best run of the player's yet: no button for one.
    EXPECT_EQ(FindByName("SelectLevelBest"), nullptr);
    EXPECT_EQ(FindByName("SelectLevelBestLabel"), nullptr);
    gameHooks.hasSolution = [](int) { return false; };
    gameHooks.hasBestRun = [](int) { return true; };
    OpenLevelSelect(driver, index);
    EXPECT_EQ(WatchButton(), nullptr);
    EXPECT_EQ(FindByName("SelectLevelWatchLabel"), nullptr);
    EXPECT_NE(FindByName("SelectLevelBest"), nullptr);
    EXPECT_NE(FindByName("SelectLevelBestLabel"), nullptr);
    EXPECT_FALSE(ReplayWatch::StartSolution(static_cast<int>(levelCatalog.levelList.size())));
}

TEST_F(Watch, TheOverlayShowsTheReplaysHeldInput)
{
    Replay replay;
    replay.windowW = 128;
    replay.windowH = 68;
    ReplayFrame press;
    press.dt = kFrame;
    press.inputs = {{ReplayInput::KeyDown, SDLK_RIGHT}, {ReplayInput::KeyDown, SDLK_SPACE},
                    {ReplayInput::MouseDown, SDL_BUTTON_LEFT}};
    ReplayFrame release;
    release.dt = kFrame;
    release.inputs = {{ReplayInput::KeyUp, SDLK_SPACE}, {ReplayInput::MouseUp, SDL_BUTTON_LEFT},
                      {ReplayInput::MouseDown, SDL_BUTTON_RIGHT}};
    replay.frames = {press, release, ReplayFrame{kFrame, {}, std::nullopt}};
    ReplayWatch::Start(index, replay);
    EnterWatchedLevel(viewer);
    EXPECT_EQ(ReplayWatch::HeldInputText(), "Space Right LMB");
    ReplayWatch::RunFrame(viewer);
    EXPECT_EQ(ReplayWatch::HeldInputText(), "Right RMB");
    ASSERT_NE(FindByName("WatchOverlay"), nullptr);
    // A replay that runs out before the level is won says so and ends.
    ReplayWatch::RunFrame(viewer);
    EXPECT_EQ(ReplayWatch::RunFrame(viewer), ReplayWatch::Outcome::RanOut);
    EXPECT_EQ(FindByName("WatchOverlay"), nullptr);
}
}

namespace
{
std::string ShownText(const char* name)
{
    const GameObject* obj = FindByName(name);
    const auto* sprite = obj ? obj->GetComponent<Sprite>(CtSprite) : nullptr;
    return sprite && sprite->GetText() ? sprite->GetText()->text : "";
}

// A replay that stands still for `frames` frames: it never wins.
Replay IdleReplay(int frames, const std::string& version)
{
    Replay replay;
    replay.version = version;
    replay.windowW = 128;
    replay.windowH = 68;
    replay.frames.assign(static_cast<size_t>(frames), ReplayFrame{kFrame, {}, std::nullopt});
    return replay;
}

// A replay that cannot win says so over the level, which stands still meanwhile, then goes back to
// the level select: at a key, at a click, or after a few seconds.
TEST_F(Watch, AReplayThatNoLongerWinsSaysSoAndGoesBackToTheLevelSelect)
{
    enum class Back { Key, Click, Waiting };
    struct Case
    {
        const char* name;
        std::string version;
        std::string says;
        Back back;
    };
    const Case cases[] = {
        {"a replay of no version", "", "another version of the game or of its levels", Back::Waiting},
        {"a replay of this version", ReplayVersion(), "another version of the game or of its levels", Back::Key},
        {"a replay of an older version", "0.3.1", "version 0.3.1 of the game; this is version " + ReplayVersion(), Back::Click},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ReplayWatch::Start(index, IdleReplay(30, c.version));
        EnterWatchedLevel(viewer);
        ReplayWatch::Outcome outcome = ReplayWatch::Outcome::Watching;
        for (int frame = 0; frame < 60 && outcome == ReplayWatch::Outcome::Watching; ++frame)
            outcome = ReplayWatch::RunFrame(viewer);
        ASSERT_EQ(outcome, ReplayWatch::Outcome::RanOut);
        const std::string message = ShownText("WatchMessage");
        EXPECT_NE(message.find("This run no longer wins the level."), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(FindByName("WatchOverlay"), nullptr);

        // The level stays, still, while the message shows.
        const LevelProgress before = ReadLevelProgress();
        for (int frame = 0; frame < 60; ++frame)
            EXPECT_EQ(ReplayWatch::RunFrame(viewer), ReplayWatch::Outcome::RanOut);
        EXPECT_TRUE(ReplayWatch::Active());
        EXPECT_EQ(StateManager::current->type, GsGenericLevel);
        EXPECT_FALSE(StateManager::switchPending);
        EXPECT_EQ(ReadLevelProgress().time, before.time);

        switch (c.back)
        {
        case Back::Key: viewer.KeyDown(SDLK_a); break;
        case Back::Click: viewer.MouseDown(SDL_BUTTON_LEFT); break;
        case Back::Waiting: break;
        }
        int frames = 0;
        for (; frames < 600 && ReplayWatch::Active(); ++frames)
            ReplayWatch::RunFrame(viewer);
        EXPECT_FALSE(ReplayWatch::Active());
        if (c.back == Back::Waiting)
        {
            EXPECT_GT(frames, 3 * 60) << "the message went before it could be read";
        }
        else
        {
            EXPECT_EQ(frames, 1);
        }
        viewer = ScriptedInputDevices();
        EXPECT_EQ(inputDevices, &driver.input);
        for (int frame = 0; frame < 600 && (StateManager::current->type != GsLevelSelect || StateManager::switchPending);
             ++frame)
            driver.Step(kFrame);
        EXPECT_EQ(StateManager::current->type, GsLevelSelect);
        EXPECT_EQ(FindByName("WatchMessage"), nullptr);
    }
}
}

namespace
{
// `replay` with every `merge` frames made one long frame: their dt summed, their input in order.
Replay Retimed(const Replay& replay, size_t merge)
{
    Replay retimed = replay;
    retimed.frames.clear();
    for (size_t i = 0; i < replay.frames.size(); ++i)
    {
        if (i % merge == 0)
            retimed.frames.push_back(ReplayFrame{0.0f, {}, std::nullopt});
        ReplayFrame& into = retimed.frames.back();
        into.dt += replay.frames[i].dt;
        into.inputs.insert(into.inputs.end(), replay.frames[i].inputs.begin(), replay.frames[i].inputs.end());
    }
    return retimed;
}

// A run recorded at one pace and render scale, watched at another: after every replay frame the
// player stands where it stood when the run was played, and the watch wins when the run did.
TEST_F(Watch, AReplayPlaysTheSameWhateverTheViewersPaceAndRenderScale)
{
    struct Case
    {
        const char* name;
        size_t merge;  // recorded frames: the solution's 60 Hz ones, or four of them as one
        float viewerDt;
        RenderScale scale;
    };
    const Case cases[] = {
        {"60 Hz frames watched at 15 Hz and half scale", 1, 1.0f / 15.0f, RenderScale::Half},
        {"15 Hz frames, each simulated in steps, watched at 60 Hz and half scale", 4, 1.0f / 60.0f, RenderScale::Half},
        {"60 Hz frames watched at 144 Hz and full scale", 1, 1.0f / 144.0f, RenderScale::Full},
    };
    // A level won with cuts: the mouse's place in the world must not move with the render scale.
    const std::string level = "CutThrough";
    const int cutThrough = LevelIndex(level);
    ASSERT_GE(cutThrough, 0);
    const Replay solution = LoadReplay(ReplayWatch::SolutionPath(level));
    const RenderScale scaleBefore = Renderer::GetRenderScale();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Replay run = Retimed(solution, c.merge);
        ASSERT_GT(SimulationSteps(run.frames[1].dt), c.merge > 1 ? 1 : 0);
        Renderer::SetRenderScale(RenderScale::Full);
        std::vector<LevelProgress> played;
        InputRecorder unused(&driver.input, "");
        PlayThroughRunRecorder(level, run, driver, &unused,
                               [&] { played.push_back(ReadLevelProgress()); });
        const bool runWon = levelProgress.levelWon;
        if (c.merge == 1)
        {
            EXPECT_TRUE(runWon) << "the solution no longer wins";
        }
        OpenLevelSelect(driver, cutThrough);

        Renderer::SetRenderScale(c.scale);
        ReplayWatch::Start(cutThrough, run);
        EnterWatchedLevel(viewer);
        size_t compared = 0;
        ReplayWatch::Outcome outcome = ReplayWatch::Outcome::Watching;
        for (int frame = 0; frame < 60 * 600 && outcome == ReplayWatch::Outcome::Watching; ++frame)
        {
            const size_t at = ReplayWatch::Current().nextFrame - 1;
            if (StateManager::current->type == GsGenericLevel && at < played.size())
            {
                const LevelProgress now = ReadLevelProgress();
                ++compared;
                if (now.x != played[at].x || now.y != played[at].y)
                {
                    ADD_FAILURE() << "after frame " << at << " the player is at (" << now.x << ", " << now.y
                                  << "), played at (" << played[at].x << ", " << played[at].y << ")";
                    break;
                }
            }
            outcome = ReplayWatch::RunFrame(viewer, c.viewerDt);
        }
        EXPECT_GT(compared, 10u);
        EXPECT_EQ(outcome == ReplayWatch::Outcome::Won, runWon);
        ReplayWatch::Stop();
        OpenLevelSelect(driver, cutThrough);
    }
    Renderer::SetRenderScale(scaleBefore);
}
}
