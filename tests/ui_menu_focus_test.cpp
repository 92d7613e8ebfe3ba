// The menus without a mouse: the focus walks the buttons on screen in reading order, Enter presses
// the focused one, Left and Right move a focused slider, the frame shows only while the keys were
// used last, and the arrows still answer the remap prompt as keys.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/SoundSystem.h"
#include "input/Input.h"
#include "input/Pad.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/UiWorld.h"
#include "support/VirtualPad.h"
#include "ui/ButtonBehavior.h"
#include "ui/ConfirmationWindow.h"
#include "ui/MenuFocus.h"
#include "ui/MenuScreens.h"
#include "ui/PauseMenu.h"
#include "ui/RemapPrompt.h"
#include "ui/Sliders.h"

namespace
{
constexpr glm::vec2 kAside{3000, 3000};

std::string FocusedName()
{
    return menuFocus.focused ? menuFocus.focused->name : std::string("(none)");
}

std::vector<std::string> Names(const std::vector<GameObject*>& objects)
{
    std::vector<std::string> names;
    for (const GameObject* obj : objects)
        names.push_back(obj->name);
    return names;
}

float HandleX(const std::string& name)
{
    GameObject* obj = FindByName(name);
    return obj ? obj->GetComponent<Transform>(CtTransform)->position.x : -9999.0f;
}

// Shows a screen's file with a cursor kept aside, the way a player without a mouse sees it.
class FocusWorld : public UiWorld
{
protected:
    void Show(const std::string& file)
    {
        ReadScreenLevel(file);
        AddCursor(kAside);
        driver.Step(kDt);
    }
    void Press(SDL_Keycode key) { Tap(key, kDt); }

    static constexpr float kDt = 0.016f;
};

class MenuFocusTest : public FocusWorld
{
protected:
    // A menu screen laid out as a player reads it: a title row of one, a row of three whose middle
    // button sits a little lower (still the same row), a slider, and a lone button at the bottom
    // left. Written out of order, so the order comes from the places, not the file.
    void StartMenu()
    {
        const char* plain = R"({"type": 27, "StateName": 0})";
        WriteLevel("MenuLevel.json",
                   {{"Panel", "Bottom", {-600, -400}, {1, 1}, R"({"type": 8, "Level": "GsOptions"})"},
                    {"Panel", "RowRight", {500, 100}, {1, 1}, plain},
                    {"Panel", "Title", {0, 300}, {1, 1}, plain},
                    {"Panel", "RowMiddle", {0, 85}, {1, 1}, plain},
                    {"Panel", "RowLeft", {-500, 100}, {1, 1}, plain},
                    {"Slider", "MusicSlider", {0, -150}, {1, 1}, R"({"type": 24, "HandleName": "MusicSliderHandle"})"},
                    {"Panel", "MusicSliderHandle", {0, -150}, {0.2f, 0.4f}},
                    {"Panel", "OffScreen", {0, 2000}, {1, 1}, plain}});
        Show("MenuLevel.json");
    }
    // The menu screen again in a world of its own, for the next case of a table.
    void StartAfresh()
    {
        TearDown();
        SetUp();
        Start(new PlainState(false));
        StartMenu();
    }
};

TEST_F(MenuFocusTest, ButtonsAreReadTopToBottomThenLeftToRightWhereverTheyAreListed)
{
    Start(new PlainState(false));
    StartMenu();
    EXPECT_EQ(Names(FocusableButtons()),
              (std::vector<std::string>{"Title", "RowLeft", "RowMiddle", "RowRight", "MusicSlider", "Bottom"}))
        << "the handle is no button, the button off screen cannot be focused";
}

TEST_F(MenuFocusTest, ArrowsMoveTheFocusAlongRowsAndBetweenThem)
{
    struct Case
    {
        const char* name;
        std::vector<SDL_Keycode> keys;  // after the first Down, which only shows the focus on Title
        const char* focused;
    };
    const std::vector<Case> cases = {
        {"the first key only shows the focus", {}, "Title"},
        {"down to the nearest of the row below", {SDLK_DOWN}, "RowMiddle"},
        {"right along a row", {SDLK_DOWN, SDLK_RIGHT}, "RowRight"},
        {"right past a row's end to the next row", {SDLK_DOWN, SDLK_RIGHT, SDLK_RIGHT}, "MusicSlider"},
        {"left past a row's start to the row above", {SDLK_DOWN, SDLK_LEFT, SDLK_LEFT}, "Title"},
        {"up from the top goes round to the bottom", {SDLK_UP}, "Bottom"},
        {"down from the bottom goes round to the top", {SDLK_UP, SDLK_DOWN}, "Title"},
        {"left from the first goes round to the last", {SDLK_LEFT}, "Bottom"},
        {"up keeps near the same place across", {SDLK_UP, SDLK_UP, SDLK_UP}, "RowMiddle"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartAfresh();
        Press(SDLK_DOWN);
        for (SDL_Keycode key : c.keys)
            Press(key);
        EXPECT_EQ(FocusedName(), c.focused);
    }
}

TEST_F(MenuFocusTest, RightVisitsEveryButtonOnceBeforeComingRound)
{
    Start(new PlainState(false));
    StartMenu();
    const std::vector<GameObject*> order = FocusableButtons();
    Press(SDLK_RIGHT);
    std::vector<std::string> visited;
    for (size_t i = 0; i < order.size(); ++i)
    {
        visited.push_back(FocusedName());
        // Right moves a slider: past one the player goes on with Down.
        Press(FocusedName() == "MusicSlider" ? SDLK_DOWN : SDLK_RIGHT);
    }
    EXPECT_EQ(visited, Names(order));
    EXPECT_EQ(FocusedName(), "Title") << "round to the first again";
}

TEST_F(MenuFocusTest, EnterPressesTheFocusedButtonAsAClickWould)
{
    Start(new PlainState(false));
    StartMenu();
    Press(SDLK_UP);  // shows the focus on Title
    Press(SDLK_UP);  // round to Bottom, which opens the options
    ASSERT_EQ(FocusedName(), "Bottom");
    EXPECT_FALSE(StateManager::switchPending) << "moving presses nothing";
    driver.input.KeyDown(SDLK_RETURN);
    driver.Step(kDt);
    EXPECT_EQ(StateManager::current->type, GsOptions) << "pressed before the frame's switch";
}

TEST_F(MenuFocusTest, TheFrameShowsOnlyWhileTheKeysWereUsedLast)
{
    Start(new PlainState(false));
    StartMenu();
    GameObject* title = FindByName("Title");
    const glm::vec2 built = title->GetComponent<Transform>(CtTransform)->scale;
    auto scaleOf = [title] { return title->GetComponent<Transform>(CtTransform)->scale; };

    driver.Run(3, kDt);
    EXPECT_FALSE(ShowsFocus(menuFocus.focused)) << "no frame before any key";
    EXPECT_EQ(scaleOf(), built);

    Press(SDLK_DOWN);
    EXPECT_TRUE(ShowsFocus(title));
    EXPECT_GT(scaleOf().x, built.x) << "the focused button looks hovered, as under the cursor";

    driver.input.MoveMouse(100, 100);
    driver.Run(3, kDt);
    EXPECT_FALSE(ShowsFocus(title)) << "the mouse hides the frame";
    EXPECT_EQ(scaleOf(), built) << "and the hover look with it";

    // Enter after the mouse only shows where the focus is: it does not press a button unseen.
    Press(SDLK_UP);
    Press(SDLK_UP);
    ASSERT_EQ(FocusedName(), "Bottom");
    driver.input.MoveMouse(120, 100);
    driver.Step(kDt);
    Press(SDLK_RETURN);
    EXPECT_TRUE(ShowsFocus(FindByName("Bottom")));
    EXPECT_NE(StateManager::current->type, GsOptions);
    Press(SDLK_RETURN);
    EXPECT_EQ(StateManager::current->type, GsOptions);
}

TEST_F(MenuFocusTest, LeftAndRightMoveAFocusedSliderByTenths)
{
    struct Case
    {
        const char* name;
        float start;
        std::vector<SDL_Keycode> keys;
        float volume;
    };
    const std::vector<Case> cases = {
        {"right raises", 0.5f, {SDLK_RIGHT}, 0.6f},
        {"left lowers", 0.5f, {SDLK_LEFT, SDLK_LEFT}, 0.3f},
        {"kept at full", 0.95f, {SDLK_RIGHT, SDLK_RIGHT}, 1.0f},
        {"kept at silence", 0.1f, {SDLK_LEFT, SDLK_LEFT, SDLK_LEFT}, 0.0f},
        {"to whole tenths from anywhere", 0.33f, {SDLK_RIGHT}, 0.4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartAfresh();
        SoundSystem::setMusicVolume(c.start);
        for (SDL_Keycode key : {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN})
            Press(key);  // shown on Title, then the row, the slider... and on to Bottom
        Press(SDLK_UP);
        ASSERT_EQ(FocusedName(), "MusicSlider");
        PlaceHandle(FindByName("MusicSlider"), FindByName("MusicSliderHandle"), c.start);
        const float before = HandleX("MusicSliderHandle");
        for (SDL_Keycode key : c.keys)
            Press(key);
        EXPECT_NEAR(SoundSystem::musicVolume(), c.volume, 1e-5f);
        EXPECT_EQ(FocusedName(), "MusicSlider") << "the focus stays on the slider";
        if (c.volume > c.start)
            EXPECT_GT(HandleX("MusicSliderHandle"), before);
        else
            EXPECT_LT(HandleX("MusicSliderHandle"), before);
    }
}

TEST_F(MenuFocusTest, InPlayTheArrowsOnlyRunAndEnterPressesNothing)
{
    Start(new PlainState(true));
    StartMenu();
    Press(SDLK_DOWN);
    Press(SDLK_UP);
    Press(SDLK_RETURN);
    Press(SDLK_RETURN);
    EXPECT_EQ(menuFocus.focused, nullptr);
    EXPECT_FALSE(StateManager::switchPending);
}

// The pause menu's overlays: the focus keeps to the open menu, and to the confirmation window
// while one is open; the remap prompt takes the arrows as keys.
class PausedFocusTest : public FocusWorld
{
protected:
    void SetUp() override
    {
        UiWorld::SetUp();
        WriteLevel("PauseMenuLevel.json",
                   {{"Panel", "RESUME", {0, 200}, {1, 1}, R"({"type": 26})"},
                    {"Panel", "CONTROLS", {0, 0}, {1, 1}, R"({"type": 23, "level": "ControlsMenuLevel.json"})"},
                    {"Panel", "MAIN_MENU", {0, -200}, {1, 1}, R"({"type": 20})"}});
        WriteLevel("ControlsMenuLevel.json",
                   {{"Panel", "REMAP_LEFT", {-500, 200}, {1, 1}, R"({"type": 28, "Button_Type": 1})"},
                    {"Panel", "REMAP_JUMP", {-500, 0}, {1, 1}, R"({"type": 28, "Button_Type": 0})"},
                    {"KeyLabel", "Left_Map", {-300, 200}}});
        WriteLevel("remapLevel.json", {{"Label", "REMAP_TEXT", {0, 400}, {1, 1}, "", "Press a key"}});
        WriteLevel("UI_QuitLevel.json",
                   {{"Panel", "ConfirmationWindow", {0, 0}, {6, 4}},
                    {"Panel", "ConfirmationYes", {-200, -100}},
                    {"Panel", "ConfirmationNo", {200, -100}}});
        WriteLevel("LevelWithHud.json", {{"Panel", "HUD_PAUSE", {800, 450}, {1, 1}, R"({"type": 26})"}});
        Start(new PlainState(true));
        Show("LevelWithHud.json");
    }
};

TEST_F(PausedFocusTest, TheFocusKeepsToTheOpenMenuAndToAnOpenWindow)
{
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(frameLoop.paused);
    EXPECT_EQ(Names(FocusableButtons()), (std::vector<std::string>{"RESUME", "CONTROLS", "MAIN_MENU"}))
        << "the level's own pause button is behind the menu";

    Press(SDLK_UP);
    Press(SDLK_UP);
    ASSERT_EQ(FocusedName(), "MAIN_MENU");
    Press(SDLK_RETURN);
    ASSERT_TRUE(frameLoop.confirmationOpen);
    EXPECT_EQ(Names(FocusableButtons()), (std::vector<std::string>{"ConfirmationYes", "ConfirmationNo"}));
    EXPECT_EQ(FocusedName(), "ConfirmationYes") << "a new window starts on its first button";
    Press(SDLK_RIGHT);
    Press(SDLK_RETURN);
    EXPECT_FALSE(frameLoop.confirmationOpen) << "No closed the window";
    EXPECT_FALSE(StateManager::switchPending);
    EXPECT_TRUE(frameLoop.paused);
}

TEST_F(PausedFocusTest, ArrowsAnsweringTheRemapPromptAreBindingsNotMoves)
{
    Press(SDLK_ESCAPE);
    Press(SDLK_DOWN);  // shows the focus on RESUME
    Press(SDLK_DOWN);
    ASSERT_EQ(FocusedName(), "CONTROLS");
    Press(SDLK_RETURN);
    ASSERT_EQ(menuShared.currentMenu, "ControlsMenuLevel.json");
    ASSERT_EQ(FocusedName(), "REMAP_LEFT");
    Press(SDLK_RETURN);
    ASSERT_EQ(remapShared.remapIndex, ButtonMap::Left);
    Press(SDLK_DOWN);
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Left], 5) << "Left is bound to the down arrow";
    EXPECT_EQ(remapShared.remapIndex, -1);
    EXPECT_EQ(FocusedName(), "REMAP_LEFT");
    EXPECT_EQ(menuShared.currentMenu, "ControlsMenuLevel.json");
}

TEST_F(PausedFocusTest, BackStepsThroughTheMenusAsEscapeDoes)
{
    // What a pad's back button reports: the same as Escape.
    auto back = [this] {
        FeedMenuAction(MenuAction::Back);
        driver.Step(kDt);
    };
    back();
    EXPECT_FALSE(frameLoop.paused) << "in play, back is no pause key";
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(frameLoop.paused);
    openSubMenu(nullptr, "ControlsMenuLevel.json");
    back();
    EXPECT_EQ(menuShared.currentMenu, "PauseMenuLevel.json");
    back();
    EXPECT_FALSE(frameLoop.paused);
}

// Screens that never pause keep Escape for closing what is over them.
TEST_F(MenuFocusTest, EscapeClosesWhatIsOpenOverAScreenThatDoesNotPause)
{
    WriteLevel("UI_QuitLevel.json", {{"Panel", "ConfirmationWindow", {0, 0}, {6, 4}},
                                     {"Panel", "ConfirmationNo", {200, -100}}});
    WriteLevel("SubLevel.json", {{"Panel", "SubButton", {0, 0}}});
    Start(new PlainState(false));
    StartMenu();

    OpenConfirmation(nullptr, [](GameObject*) {});
    ASSERT_TRUE(frameLoop.confirmationOpen);
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(frameLoop.confirmationOpen);

    openMenu("MenuOverlayBase.json");
    openSubMenu(nullptr, "SubLevel.json");
    ASSERT_EQ(menuShared.currentMenu, "SubLevel.json");
    Press(SDLK_ESCAPE);
    EXPECT_EQ(menuShared.currentMenu, "MenuOverlayBase.json");
}

// A screen that does not pause and takes the remap prompt's answer in its own update, after the
// focus has carried out the frame's presses, as the options screen does.
struct CapturingScreen : PlainState
{
    CapturingScreen() : PlainState(false) {}
    void Update(float) override { CaptureRemapKey(); }
};

// The press that opens the remap prompt, with the keys or with a pad, leaves the prompt waiting for
// the next press, which is the answer.
TEST_F(MenuFocusTest, ThePressThatOpensTheRemapPromptIsNoAnswerToIt)
{
    Pad::StartPads();
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    struct Case
    {
        const char* name;
        std::function<void()> confirm;
        std::function<void()> answer;
        std::function<bool()> answered;
    };
    auto tapPad = [&](SDL_GameControllerButton button) {
        pad.Press(button);
        driver.Step(kDt);
        pad.Release(button);
        driver.Step(kDt);
    };
    const Case cases[] = {
        {"Enter, answered by J", [&] { Press(SDLK_RETURN); }, [&] { Press(SDLK_j); },
         [] { return ButtonMap::keys[ButtonMap::Jump] == 'j'; }},
        {"the pad's A, answered by X", [&] { tapPad(SDL_CONTROLLER_BUTTON_A); },
         [&] { tapPad(SDL_CONTROLLER_BUTTON_X); }, [] { return ButtonMap::pads[ButtonMap::Jump] == PadButton::X; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        WriteLevel("remapLevel.json", {{"Label", "REMAP_TEXT", {0, 400}, {1, 1}, "", "Press a key"}});
        WriteLevel("RemapScreenLevel.json", {{"Panel", "REMAP_JUMP", {0, 0}, {1, 1}, R"({"type": 28, "Button_Type": 0})"}});
        Start(new CapturingScreen);
        Show("RemapScreenLevel.json");
        c.confirm();  // shows the focus
        c.confirm();
        ASSERT_EQ(remapShared.remapIndex, ButtonMap::Jump) << "the prompt closed as it opened";
        c.answer();
        EXPECT_EQ(remapShared.remapIndex, -1);
        EXPECT_TRUE(c.answered());
    }
    Pad::StopPads();
}
}
