// Levels played with a pad alone: the levels' step lists (tools/solutions/) played by SDL's
// virtual controller instead of the keyboard and mouse: the d-pad runs, A jumps, the right stick
// aims the cursor (snapped to the paste grid) and the triggers cut and copy. Also a pad plugged
// in after the level has started, and the driving pad pulled out in the middle of play.
#include <cmath>
#include <fstream>
#include <memory>
#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include "app/FrameDriver.h"
#include "app/GameFlow.h"
#include "app/Replay.h"
#include "app/StateManager.h"
#include "input/Input.h"
#include "app/SaveData.h"
#include "input/Pad.h"
#include "ui/PauseMenu.h"
#include "ui/RemapPrompt.h"
#include "support/Playthrough.h"
#include "support/StepConditions.h"
#include "support/VirtualPad.h"

namespace
{
constexpr float kDt = 1.0f / 60.0f;
const char* const kSteps = "../tools/solutions/";

class GameEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { PlaythroughGame::Stop(); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);

bool levelPlayed = false;

// Starts the game once, and enters the named level from wherever the last test left the game.
void EnterLevel(FrameDriver& driver, const std::string& level)
{
    const std::string problem = PlaythroughGame::Start();
    if (!problem.empty())
        throw std::runtime_error(problem);
    // A level won goes on to its next screen first, as the game does.
    if (levelPlayed)
        for (int frame = 0; frame < 600 && StateManager::current->type == GsGenericLevel &&
                            ReadLevelProgress().goalReached;
             ++frame)
            driver.Step(kDt);
    levelPlayed = true;
    const int index = LevelIndex(level);
    if (index < 0)
        throw std::runtime_error(level + " is not in the level list");
    EnterListedLevel(index);
    ResetRandomForReplay();
    driver.input.SetWindowSize(128, 68);
    // Left from a level, the switch waits for the way out to play.
    for (int frame = 0; frame < 600 && (frame == 0 || StateManager::switchPending); ++frame)
        driver.Step(kDt);
}

// Plays a step list with a pad->
class PadPlayer
{
public:
    void Frame()
    {
        if (aiming)
            Steer();
        driver.Step(kDt);
    }

    void Frames(float seconds)
    {
        for (long i = std::lround(seconds / kDt); i > 0; --i)
            Frame();
    }

    static SDL_GameControllerButton ButtonOf(const std::string& key)
    {
        if (key == "d" || key == "right")
            return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        if (key == "a" || key == "left")
            return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        if (key == "space")
            return SDL_CONTROLLER_BUTTON_A;
        throw std::runtime_error("no pad button plays key \"" + key + "\"");
    }

    // Pushes the right stick toward the target, gently near it: with the cursor on the grid the
    // point is reached when the cursor shows it.
    void Steer()
    {
        const glm::vec2 d = aimTarget - inputShared.mouseWorld;
        const float distance = std::hypot(d.x, d.y);
        if (distance < 1.0f)
        {
            pad->Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
            pad->Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0.0f);
            return;
        }
        const float push = std::clamp(distance / 300.0f, 0.45f, 1.0f);
        pad->Axis(SDL_CONTROLLER_AXIS_RIGHTX, push * d.x / distance);
        pad->Axis(SDL_CONTROLLER_AXIS_RIGHTY, -push * d.y / distance);
    }

    void Aim(glm::vec2 target)
    {
        aiming = true;
        aimTarget = target;
        int settled = 0;
        for (float t = 0.0f; t < 8.0f; t += kDt)
        {
            Frame();
            settled = inputShared.mouseWorld == target ? settled + 1 : 0;
            if (settled >= 3)
                return;
        }
        throw std::runtime_error("the cursor never settled on the point");
    }

    void Tap(SDL_GameControllerButton button)
    {
        pad->Press(button);
        Frame();
        pad->Release(button);
        Frame();
    }

    void Pull(SDL_GameControllerAxis trigger)
    {
        pad->Axis(trigger, 1.0f);
        Frame();
        pad->Axis(trigger, 0.0f);
        Frame();
    }

    void Step(const std::string& verb, std::istream& words)
    {
        std::string arg;
        if (verb == "wait" || verb == "hold")
        {
            float seconds = 0.0f;
            words >> seconds;
            Frames(seconds);
        }
        else if (verb == "press" || verb == "release" || verb == "tap")
        {
            words >> arg;
            if (verb == "tap")
                Tap(ButtonOf(arg));
            else
            {
                pad->Button(ButtonOf(arg), verb == "press");
                Frame();
            }
        }
        else if (verb == "jump")
            Tap(SDL_CONTROLLER_BUTTON_A);
        else if (verb == "until")
        {
            const StepCondition condition = ReadStepCondition(words);
            for (float t = 0.0f; !condition.holds(); t += kDt)
            {
                if (t >= condition.maxSeconds)
                    throw std::runtime_error("not reached in time (" + DescribePlayer() + ")");
                Frame();
            }
        }
        else if (verb == "aim")
        {
            glm::vec2 target;
            words >> target.x >> target.y;
            Aim(target);
        }
        else if (verb == "click")
        {
            // The cursor stays where it is on the screen; the next aim moves it again.
            aiming = false;
            words >> arg;
            Pull(arg == "right" ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        }
        else if (verb != "trace")
            throw std::runtime_error("unknown step \"" + verb + "\"");
    }

    // Enters the level, plugs the pad in and waits for the level to take input.
    void StartPlaying(const std::string& level)
    {
        EnterLevel(driver, level);
        pad = std::make_unique<VirtualPad>();
        Frame();  // the game sees the pad before anything on it is pressed
        for (int i = 0; i < 180 && !(inputShared.inputEnabled && !levelPlacement.inputLocked); ++i)
            Frame();
    }

    // Plays the level's step list; throws where a step fails, naming its line.
    void Play(const std::string& level)
    {
        std::ifstream in(kSteps + level + ".steps");
        if (!in)
            throw std::runtime_error("no step list for " + level);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
        {
            if (const size_t hash = line.find('#'); hash != std::string::npos)
                line.erase(hash);
            std::istringstream words(line);
            std::string verb;
            if (!(words >> verb))
                continue;
            try
            {
                if (verb == "level")
                {
                    EnterLevel(driver, level);
                    // The pad is plugged in with the level already running.
                    pad = std::make_unique<VirtualPad>();
                    Frames(0.1f);
                }
                else
                    Step(verb, words);
            }
            catch (const std::exception& error)
            {
                throw std::runtime_error(level + ".steps:" + std::to_string(number) + ": " + error.what());
            }
        }
    }

    FrameDriver driver;
    std::unique_ptr<VirtualPad> pad;
    bool aiming = false;
    glm::vec2 aimTarget{0.0f, 0.0f};
};

// The pad's cursor on the paste grid, for the tests of this program.
struct SnappedCursor
{
    SnappedCursor() { inputShared.snapPadCursor = true; }
    ~SnappedCursor() { inputShared.snapPadCursor = false; }
};

class PadPlaythrough : public ::testing::TestWithParam<const char*>
{
};

TEST_P(PadPlaythrough, ThePadAloneWinsTheLevel)
{
    SnappedCursor snapped;
    PadPlayer player;
    try
    {
        player.Play(GetParam());
    }
    catch (const std::exception& error)
    {
        FAIL() << error.what();
    }
    const LevelProgress progress = ReadLevelProgress();
    EXPECT_TRUE(progress.goalReached && progress.nextScreenRequested)
        << "the player ended at (" << progress.x << ", " << progress.y << ")";
}

// A level of running and jumping, and one of cutting and pasting.
INSTANTIATE_TEST_SUITE_P(Levels, PadPlaythrough, ::testing::Values("FirstSteps", "CutThrough"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// What a remap button of the controls menu does, answered with the pad: a free button is taken for
// the pad, one another action holds is refused, and either way the press does nothing else.
TEST(PadRemap, ThePromptTakesAPadButtonByTheRulesOfKeys)
{
    struct Case
    {
        const char* name;
        SDL_GameControllerButton button;
        PadCode jumpAfter;
    };
    const Case cases[] = {
        {"X, taken", SDL_CONTROLLER_BUTTON_X, PadButton::X},
        {"Back, refused: Restart's", SDL_CONTROLLER_BUTTON_BACK, PadButton::A},
        {"the left shoulder, taken", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    };
    PadPlayer player;
    player.StartPlaying("FirstSteps");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetDefaultBindings();
        player.Tap(SDL_CONTROLLER_BUTTON_START);
        ASSERT_TRUE(frameLoop.paused);
        openRemapPrompt(nullptr, ButtonMap::Jump);
        player.Frame();
        const LevelProgress before = ReadLevelProgress();

        player.pad->Press(c.button);
        player.Frame();
        EXPECT_EQ(remapShared.remapIndex, -1) << "the prompt closed";
        EXPECT_FALSE(StateManager::switchPending) << "no restart";
        player.pad->Release(c.button);
        player.Frames(0.05f);
        EXPECT_EQ(ButtonMap::pads[ButtonMap::Jump], c.jumpAfter);
        EXPECT_EQ(ButtonMap::keys[ButtonMap::Jump], ' ') << "the key stays";
        EXPECT_TRUE(frameLoop.paused) << "the pause menu stays";

        player.Tap(SDL_CONTROLLER_BUTTON_START);
        EXPECT_FALSE(frameLoop.paused);
        EXPECT_EQ(ReadLevelProgress().x, before.x);
        // The button bound now jumps.
        player.Tap(c.button == SDL_CONTROLLER_BUTTON_BACK ? SDL_CONTROLLER_BUTTON_A : c.button);
        player.Frames(0.1f);
        EXPECT_FALSE(ReadLevelProgress().grounded) << "no jump";
        player.Frames(1.5f);
    }

    // The save keeps the pad's buttons.
    ASSERT_TRUE(WriteSaveData());
    std::ifstream in(PlaythroughGame::Home() / "Documents/Velmora/Tessel/save.data");
    Json::Value save;
    in >> save;
    EXPECT_EQ(save["Pad Controls"][static_cast<int>(ButtonMap::Jump)].asInt(), PadButton::LeftShoulder);
    SetDefaultBindings();
}

TEST(PadUnplugged, TheDrivingPadPulledOutPausesTheGame)
{
    PadPlayer player;
    player.StartPlaying("FirstSteps");
    player.pad->Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    player.Frames(0.5f);
    const float runX = ReadLevelProgress().x;
    player.Frames(0.2f);
    ASSERT_GT(ReadLevelProgress().x, runX) << "the pad does not run the player";

    player.pad->Unplug();
    player.Frame();
    EXPECT_TRUE(frameLoop.paused);
    EXPECT_EQ(menuShared.currentMenu, kPauseMenuFile);
    const LevelProgress paused = ReadLevelProgress();
    player.Frames(0.5f);
    EXPECT_EQ(ReadLevelProgress().x, paused.x) << "the game went on without its pad";
    EXPECT_EQ(ReadLevelProgress().time, paused.time);

    // Plugged in again, Start goes back to the game, and nothing is held any more.
    player.pad = std::make_unique<VirtualPad>();
    player.Frame();
    player.pad->Press(SDL_CONTROLLER_BUTTON_START);
    player.Frame();
    player.pad->Release(SDL_CONTROLLER_BUTTON_START);
    player.Frame();
    EXPECT_FALSE(frameLoop.paused);
    EXPECT_FALSE(InputState::queryAction(ButtonMap::Right, KeyFlag::Held));
    // A pad that was never used pauses nothing.
    auto idle = std::make_unique<VirtualPad>();
    player.Frame();
    idle->Unplug();
    player.Frame();
    EXPECT_FALSE(frameLoop.paused);
    // The driving pad pulled out while the game is paused leaves it paused.
    player.pad->Press(SDL_CONTROLLER_BUTTON_START);
    player.Frame();
    ASSERT_TRUE(frameLoop.paused);
    player.pad->Unplug();
    player.Frames(0.1f);
    EXPECT_TRUE(frameLoop.paused);
    EXPECT_EQ(menuShared.currentMenu, kPauseMenuFile);
}
}
