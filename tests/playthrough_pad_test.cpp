// Levels played with a pad alone: the levels' step lists (tools/solutions/) played by SDL's
// virtual controller instead of the keyboard and mouse: the d-pad runs, A jumps, the right stick
// aims the cursor (snapped to the paste grid) and the triggers cut and copy. Also a pad plugged
// in after the level has started, and the driving pad pulled out in the middle of play.
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include "app/GameFlow.h"
#include "app/SaveData.h"
#include "app/StateManager.h"
#include "input/Input.h"
#include "input/Pad.h"
#include "support/PadPlayer.h"
#include "support/Playthrough.h"
#include "support/VirtualPad.h"
#include "ui/PauseMenu.h"
#include "ui/RemapPrompt.h"

namespace
{
class GameEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { PlaythroughGame::Stop(); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);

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
