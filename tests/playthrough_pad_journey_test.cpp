// A player with a pad and nothing else, through the whole game on a fresh save: the splash, the
// main menu, the level select, two levels played (cuts and pastes in the second), the pause menu
// and its controls menu, a pad button remapped there, and quitting; the save the game writes at
// its end keeps what was done. The real game with the content of the checkout, in a small window,
// with the documents folder in a temporary folder; the pad is SDL's virtual one.
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include "app/GameFlow.h"
#include "app/Replay.h"
#include "app/SaveData.h"
#include "app/StateManager.h"
#include "input/Input.h"
#include "input/Pad.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "support/PadPlayer.h"
#include "support/Playthrough.h"
#include "support/VirtualPad.h"
#include "ui/LevelSelect.h"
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

// The main menu's hint of the moves, as it shows.
std::string MovesHint()
{
    for (GameObject* obj : ObjectManager::objects)
        if (obj && !obj->destroy && ShownText(obj).find(" run ") != std::string::npos)
            return ShownText(obj);
    return "<none>";
}

// A player with a pad and nothing else, from the start of the game to its end, on a fresh save:
// past the splash, the first level chosen in the level select and won, the next one chosen with
// the select's arrow and won with cuts and pastes, its jump moved to another button in the
// controls menu of its pause menu on the way, and the game quit from the main menu. The main
// menu's hint names the pad's buttons, the moved one too, and the save written at the end keeps
// the new button and the progress.
TEST(PadJourney, APadAloneStartsChoosesPlaysRemapsAndQuits)
{
    SnappedCursor snapped;
    PadPlayer player;
    try
    {
        const std::string problem = PlaythroughGame::Start();
        ASSERT_TRUE(problem.empty()) << problem;
        player.driver.input.SetWindowSize(128, 68);
        player.pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(player.pad->Plugged()) << SDL_GetError();
        // The splash lets A through once its second logo shows.
        player.WaitFor(
            [&] {
                player.Tap(SDL_CONTROLLER_BUTTON_A);
                return StateManager::current->type == GsMainMenu && !StateManager::switchPending;
            },
            10.0f, "the main menu");
        player.Frames(0.5f);
        EXPECT_EQ(MovesHint(), "D-LEFT / D-RIGHT run   A jump");

        player.Choose(ButtonLabelled("Level select"), "Level select");
        ASSERT_EQ(StateManager::current->type, GsLevelSelect);
        ASSERT_EQ(levelSelectShared.selectedIndex, LevelIndex("FirstSteps"));
        // The level select's Play, and the level it shows played to its win screen.
        auto playShown = [&](const std::string& level) {
            player.Choose(FindByName("SelectLevelEnter"), "the level select's Play");
            if (levelProgress.levelFile != level + "Level.json")
                throw std::runtime_error("Play went to " + levelProgress.levelFile + ", not " + level);
            player.Play(level);
            if (!ReadLevelProgress().nextScreenRequested)
                throw std::runtime_error(level + " is not won");
            player.WaitFor([] { return StateManager::current->type == GsWin && inputShared.inputEnabled; },
                           10.0f, "the win screen");
        };
        auto untilPlay = [&] {
            ResetRandomForReplay();
            player.WaitFor([] { return inputShared.inputEnabled && !levelPlacement.inputLocked; }, 10.0f,
                           "play");
        };
        player.enter = untilPlay;
        playShown("FirstSteps");

        player.Choose(ButtonLabelled("Level select"), "the win screen's Level select");
        ASSERT_EQ(StateManager::current->type, GsLevelSelect);
        player.Choose(FindByName("ButtonRight"), "the level select's arrow");
        ASSERT_EQ(levelSelectShared.selectedIndex, LevelIndex("CutThrough")) << "the arrow is still locked";
        player.enter = [&] {
            untilPlay();
            // Paused, the jump goes to X through the controls menu, and the game goes on.
            player.Tap(SDL_CONTROLLER_BUTTON_START);
            if (!frameLoop.paused)
                throw std::runtime_error("Start does not pause");
            player.Choose(ButtonLabelled("Controls"), "the pause menu's Controls");
            if (menuShared.currentMenu != "ControlsMenuLevel.json")
                throw std::runtime_error("no controls menu but " + menuShared.currentMenu);
            player.Choose(ButtonLabelled("Jump"), "the jump's remap button");
            if (remapShared.remapIndex != ButtonMap::Jump)
                throw std::runtime_error("A on the jump's button opens no prompt for it");
            player.Tap(SDL_CONTROLLER_BUTTON_X);
            if (remapShared.remapIndex != -1 || ButtonMap::pads[ButtonMap::Jump] != PadButton::X)
                throw std::runtime_error("X is not the jump's button");
            player.jumpButton = SDL_CONTROLLER_BUTTON_X;
            player.Tap(SDL_CONTROLLER_BUTTON_B);
            if (menuShared.currentMenu != kPauseMenuFile)
                throw std::runtime_error("B does not go back to the pause menu");
            player.Choose(ButtonLabelled("Resume"), "the pause menu's Resume");
            if (frameLoop.paused)
                throw std::runtime_error("Resume does not go on");
        };
        playShown("CutThrough");

        player.Choose(ButtonLabelled("Main menu"), "the win screen's Main menu");
        ASSERT_EQ(StateManager::current->type, GsMainMenu);
        EXPECT_EQ(MovesHint(), "D-LEFT / D-RIGHT run   X jump");
        player.Choose(ButtonLabelled("Quit"), "the main menu's Quit");
        ASSERT_TRUE(frameLoop.confirmationOpen);
        player.Choose(ConfirmationYes(), "the confirmation's yes");
        EXPECT_FALSE(frameLoop.running) << "the game goes on";
    }
    catch (const std::exception& error)
    {
        FAIL() << error.what();
    }

    Json::Value save;
    PlaythroughGame::Stop([&] {
        std::ifstream in(PlaythroughGame::Home() / "Documents/Velmora/Tessel/save.data");
        in >> save;
    });
    EXPECT_EQ(save["Pad Controls"][static_cast<int>(ButtonMap::Jump)].asInt(), PadButton::X);
    EXPECT_EQ(save["Top"].asInt(), 2) << "two levels won";
    SetDefaultBindings();
}
}
