#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/StateManager.h"
#include "graphics/Renderer.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "support/UiWorld.h"
#include "ui/ConfirmationWindow.h"
#include "ui/PauseMenu.h"
#include "ui/RemapPrompt.h"

// The overlays (pause menu, controls menu, remap prompt, confirmation window) over a playable
// level, and the state switches that happen while one is open.

namespace
{
constexpr float kDt = 1.0f / 60.0f;
constexpr glm::vec2 kAside{3000, 3000};
constexpr glm::vec2 kResume{0, 200};
constexpr glm::vec2 kControls{0, 0};
constexpr glm::vec2 kQuit{0, -200};
constexpr glm::vec2 kRemapLeft{-500, 200};
constexpr glm::vec2 kYes{-300, -300};
constexpr glm::vec2 kNo{300, -300};

// Every overlay file of the game says it has an end transition and a background of its own, as
// a level does; the level under it must keep its own.
const char* kOverlayGlobals =
    R"("Transition Data": {"Begin": {"Type": 0, "Duration": 0}, "End": {"Type": 1, "Duration": 0.8}},
       "Background Color": [0.02, 0.03, 0.06])";
const glm::vec4 kLevelBackground{0.01f, 0.02f, 0.04f, 1.0f};

class OverlayTest : public UiWorld
{
protected:
    void SetUp() override
    {
        UiWorld::SetUp();
        WriteLevel("PauseMenuLevel.json",
                   {{"Panel", "RESUME", kResume, {1, 1}, R"({"type": 26})"},
                    {"Panel", "CONTROLS", kControls, {1, 1}, R"({"type": 23, "level": "ControlsMenuLevel.json"})"},
                    {"Panel", "QUIT", kQuit, {1, 1}, R"({"type": 11})"}},
                   kOverlayGlobals);
        WriteLevel("ControlsMenuLevel.json",
                   {{"Panel", "REMAP_LEFT", kRemapLeft, {1, 1}, R"({"type": 28, "Button_Type": 1})"},
                    {"Slider", "MusicSlider", {0, -400}, {1, 1}, R"({"type": 24, "HandleName": "MusicSliderHandle"})"},
                    {"Panel", "MusicSliderHandle", {0, -400}, {0.2f, 0.4f}}},
                   kOverlayGlobals);
        WriteLevel("remapLevel.json", {{"Label", "REMAP_TEXT", {0, 400}, {1, 1}, "", "Press a key"}},
                   kOverlayGlobals);
        WriteLevel("UI_QuitLevel.json",
                   {{"Panel", "ConfirmationWindow", {0, 600}, {3, 3}},
                    {"Label", "ConfirmationText", {0, 700}, {1, 1}, "", "Are you sure?"},
                    {"Panel", "ConfirmationYes", kYes},
                    {"Panel", "ConfirmationNo", kNo},
                    {"Panel", "ConfirmationX", {0, -600}}},
                   kOverlayGlobals);
        // The level: a cursor, and a marker that tells one build of the level from the next. Its
        // end panel slides in over a quarter second.
        WriteLevel("HereLevel.json",
                   {{"CURSOR", "CURSOR", kAside}, {"Panel", "MARKER", {-3000, -3000}}},
                   R"("Transition Data": {"Begin": {"Type": 0, "Duration": 0}, "End": {"Type": 2, "Duration": 0.25}},
                      "Background Color": [0.01, 0.02, 0.04])");
        levelCatalog.levelList = {"Here"};
        Start(new PlainState(true));
        GoToLevel("HereLevel.json");
        driver.Step(kDt);
        ASSERT_EQ(StateManager::current->type, GsGenericLevel);
        ASSERT_NE(levelPlacement.endTransition, nullptr);
    }

    void TearDown() override
    {
        // The level's end panel is not listed until a switch plays it, so the world's reset
        // would not delete it.
        if (levelPlacement.endTransition &&
            std::find(ObjectManager::objects.begin(), ObjectManager::objects.end(), levelPlacement.endTransition) ==
                ObjectManager::objects.end())
            delete levelPlacement.endTransition;
        levelPlacement.endTransition = nullptr;
        UiWorld::TearDown();
        frameLoop.Reset();
        levelProgress.Reset();
    }

    void ClickAt(glm::vec2 at)
    {
        PointAt(at);
        Click(kDt);
        PointAt(kAside);
    }

    void CloseTheGameWindow()
    {
        driver.input.Quit();
        driver.Step(kDt);
    }

    // Renames this build's marker, so that a rebuilt level shows as a fresh "MARKER".
    static void MarkThisBuild()
    {
        FindByName("MARKER")->SetName("OLD_MARKER");
    }
    static bool Rebuilt() { return CountNamed("OLD_MARKER") == 0 && CountNamed("MARKER") == 1; }
};

// A restart (the R key) waits for the level's end panel. Whatever overlay opens during the wait,
// the restart happens, and the game is not left stuck behind it afterwards.
TEST_F(OverlayTest, ARestartWaitingForItsEndPanelHappensWhateverOverlayOpensMeanwhile)
{
    // Escape: the pause menu shows for no frame at all, since a pending switch closes it.
    {
        SCOPED_TRACE("R, then Escape at once");
        MarkThisBuild();
        Tap(SDLK_r, kDt);
        ASSERT_TRUE(StateManager::switchPending);
        Tap(SDLK_ESCAPE, kDt);
        driver.Run(60, kDt);
        EXPECT_FALSE(StateManager::switchPending);
        EXPECT_TRUE(Rebuilt()) << "the restart happened";
        EXPECT_FALSE(frameLoop.paused);

        Tap(SDLK_ESCAPE, kDt);
        EXPECT_TRUE(frameLoop.paused) << "Escape opens the pause menu again";
        EXPECT_EQ(CountNamed("RESUME"), 1);
        Tap(SDLK_ESCAPE, kDt);
        EXPECT_FALSE(frameLoop.paused);

        MarkThisBuild();
        Tap(SDLK_r, kDt);
        driver.Run(60, kDt);
        EXPECT_TRUE(Rebuilt()) << "R restarts again";
    }
    // Closing the game window asks whether to quit; the restart still happens, and the question
    // is asked again in the restarted level rather than dropped unanswered.
    {
        SCOPED_TRACE("R, then the window's close button");
        MarkThisBuild();
        Tap(SDLK_r, kDt);
        CloseTheGameWindow();
        ASSERT_TRUE(frameLoop.confirmationOpen);
        driver.Run(60, kDt);
        EXPECT_FALSE(StateManager::switchPending);
        EXPECT_TRUE(Rebuilt()) << "the restart happened";
        EXPECT_TRUE(frameLoop.running);
        EXPECT_TRUE(frameLoop.confirmationOpen) << "the quit question is still there to answer";
        EXPECT_EQ(CountNamed("ConfirmationWindow"), 1);
        EXPECT_EQ(CountNamed("ConfirmationNo"), 1);

        ClickAt(kNo);
        EXPECT_FALSE(frameLoop.confirmationOpen);
        EXPECT_EQ(CountNamed("ConfirmationWindow"), 0);
        const float before = frameLoop.gameTime;
        driver.Step(kDt);
        EXPECT_GT(frameLoop.gameTime, before) << "the level plays on";

        // And once more, this time answering yes after the restart.
        Tap(SDLK_r, kDt);
        CloseTheGameWindow();
        driver.Run(60, kDt);
        ClickAt(kYes);
        EXPECT_FALSE(frameLoop.running);
    }
}

// Opening and closing an overlay leaves the level's end transition and background colour as they
// were, whatever the overlay's own file says.
TEST_F(OverlayTest, AnOverlayLeavesTheLevelsEndTransitionAndBackgroundAlone)
{
    using Steps = std::vector<std::function<void()>>;
    struct Case
    {
        const char* what;
        Steps open;
        Steps close;
    };
    auto escape = [this] { Tap(SDLK_ESCAPE, kDt); };
    auto clickOn = [this](glm::vec2 at) { return [this, at] { ClickAt(at); }; };
    auto closeWindow = [this] { CloseTheGameWindow(); };
    const std::vector<Case> cases = {
        {"the pause menu", {escape}, {escape}},
        {"the controls menu", {escape, clickOn(kControls)}, {escape, escape}},
        {"the remap prompt", {escape, clickOn(kControls), clickOn(kRemapLeft)}, {escape, escape}},
        {"the quit confirmation", {closeWindow}, {clickOn(kNo)}},
        {"the pause menu's quit confirmation", {escape, clickOn(kQuit)}, {clickOn(kNo), escape}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject* const levelEnd = levelPlacement.endTransition;
        ASSERT_EQ(Renderer::screenState.backgroundColor, kLevelBackground);
        for (const auto& step : c.open)
            step();
        EXPECT_TRUE(frameLoop.paused || frameLoop.confirmationOpen) << "the overlay is open";
        EXPECT_EQ(levelPlacement.endTransition, levelEnd) << "while open";
        EXPECT_EQ(Renderer::screenState.backgroundColor, kLevelBackground) << "while open";
        for (const auto& step : c.close)
            step();
        EXPECT_FALSE(frameLoop.paused || frameLoop.confirmationOpen) << "everything is closed again";
        EXPECT_EQ(levelPlacement.endTransition, levelEnd) << "after closing";
        EXPECT_EQ(Renderer::screenState.backgroundColor, kLevelBackground) << "after closing";
    }

    // The level still ends with its own panel: the switch lists the level's transition.
    GameObject* const levelEnd = levelPlacement.endTransition;
    Tap(SDLK_r, kDt);
    EXPECT_NE(std::find(ObjectManager::objects.begin(), ObjectManager::objects.end(), levelEnd),
              ObjectManager::objects.end());
}

// Escape closes the menu under an open confirmation window, and the window with it: it must not
// stay over a level that has nothing left behind it to return to.
TEST_F(OverlayTest, EscapeUnderAConfirmationClosesTheConfirmationWithTheMenu)
{
    {
        SCOPED_TRACE("the pause menu's quit confirmation");
        Tap(SDLK_ESCAPE, kDt);
        ClickAt(kQuit);
        ASSERT_TRUE(frameLoop.confirmationOpen);
        Tap(SDLK_ESCAPE, kDt);
        EXPECT_FALSE(frameLoop.paused);
        EXPECT_FALSE(frameLoop.confirmationOpen);
        EXPECT_EQ(CountNamed("ConfirmationWindow") + CountNamed("ConfirmationText") +
                      CountNamed("ConfirmationYes"),
                  0);
        const float before = frameLoop.gameTime;
        driver.Step(kDt);
        EXPECT_GT(frameLoop.gameTime, before) << "play resumes";
    }
    {
        // Stepping back from a sub-menu closes a window opened over it too; the pause menu
        // behind it then answers clicks again.
        SCOPED_TRACE("a quit question over the controls menu");
        Tap(SDLK_ESCAPE, kDt);
        ClickAt(kControls);
        CloseTheGameWindow();
        ASSERT_TRUE(frameLoop.confirmationOpen);
        Tap(SDLK_ESCAPE, kDt);
        EXPECT_EQ(menuShared.currentMenu, "PauseMenuLevel.json");
        EXPECT_FALSE(frameLoop.confirmationOpen);
        EXPECT_EQ(CountNamed("ConfirmationWindow"), 0);
        ClickAt(kResume);
        EXPECT_FALSE(frameLoop.paused) << "the menu's buttons act again";
        EXPECT_TRUE(frameLoop.running);
    }
}

// A sub-menu button can stand on any screen, not only in the pause menu. The menu it opens is
// forgotten by the next switch like any other, so nothing points at its deleted objects.
TEST_F(OverlayTest, AMenuOpenedOutsideThePauseMenuIsForgottenAtTheNextSwitch)
{
    DestroyAll();
    Start(new PlainState(false));
    WriteLevel("ScreenLevel.json",
               {{"Panel", "OPEN_CONTROLS", {0, 0}, {1, 1}, R"({"type": 23, "level": "ControlsMenuLevel.json"})"}});
    ReadLevel("ScreenLevel.json");
    AddCursor(kAside);
    ClickAt({0, 0});
    ASSERT_EQ(menuShared.currentMenu, "ControlsMenuLevel.json");
    ASSERT_FALSE(frameLoop.paused);

    RequestState(GsLose);
    driver.Run(60, kDt);  // the level's end panel, left over, plays first
    ASSERT_EQ(StateManager::current->type, GsLose);
    EXPECT_TRUE(menuShared.currentMenu.empty());
    EXPECT_TRUE(menuShared.menuObjects.empty()) << "the menu's objects went with the old screen";
    EXPECT_TRUE(menuShared.menuStack.empty());
    driver.Run(3, kDt);  // the menu's slider bookkeeping runs every frame, on nothing now

    // A pausable state afterwards gets a clean pause menu, and one Escape closes it again.
    levelCatalog.levelList = {"Here"};
    GoToLevel("HereLevel.json");
    driver.Step(kDt);
    Tap(SDLK_ESCAPE, kDt);
    EXPECT_EQ(menuShared.currentMenu, "PauseMenuLevel.json");
    Tap(SDLK_ESCAPE, kDt);
    EXPECT_FALSE(frameLoop.paused);
    EXPECT_TRUE(menuShared.menuObjects.empty());
}
}
