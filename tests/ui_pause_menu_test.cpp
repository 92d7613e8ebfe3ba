/*
 * Drives the pause menu, its controls menu and the key prompt through simulated keys and clicks,
 * frame by frame, in a world built from small level files written by the fixture. The tests read
 * results from shared state (frameLoop, menuShared, remapShared, the key bindings, the group
 * volumes) and from the objects now in the level, found by name. The files must be written and the
 * state started before input is sent. From there Escape opens the pause menu, a click on CONTROLS
 * swaps in the second menu, and a click on a remap button opens the prompt over it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Game.h"
#include "audio/SoundSystem.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "graphics/Text.h"
#include "input/Input.h"
#include "input/Pad.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/UiWorld.h"
#include "ui/PauseMenu.h"
#include "ui/RemapPrompt.h"

namespace
{
// These positions serve both the layouts in SetUp and the clicks in the tests, so a button moved
// here is still hit.
constexpr glm::vec2 kControls{0, 0};
constexpr glm::vec2 kMusicBar{0, -200};
constexpr glm::vec2 kRemapLeft{-500, 200};
constexpr glm::vec2 kRemapJump{-500, 0};
constexpr glm::vec2 kRemapCut{-500, -200};
constexpr glm::vec2 kPadSnap{500, -400};
// Far outside the layouts, whose buttons lie within about 500 units of the centre: a cursor parked
// here touches none of them.
constexpr glm::vec2 kAside{3000, 3000};

// A missing object gives (-9999, -9999), a place no layout uses, so a position check fails with a
// readable value instead of reading through null.
glm::vec2 PositionOf(const std::string& name)
{
    GameObject* obj = FindByName(name);
    return obj ? obj->GetComponent<Transform>(CtTransform)->position : glm::vec2(-9999.0f, -9999.0f);
}

// The fixture stands in for the game's own menus with the same file names but only the objects the
// tests look at. An object is tied to its role by name: a slider names its handle, and a label
// such as Jump_Map names the action it shows.
class PauseMenuTest : public UiWorld
{
protected:
    void SetUp() override
    {
        UiWorld::SetUp();
        // The bars are 400 units wide around x = 0, so volume v puts a handle at -200 + 400 * v.
        // Each slider finds its handle through HandleName, which must match the panel's name.
        WriteLevel("PauseMenuLevel.json",
                   {{"Panel", "RESUME", {0, 200}, {1, 1}, R"({"type": 26})"},
                    {"Panel", "CONTROLS", kControls, {1, 1}, R"({"type": 23, "level": "ControlsMenuLevel.json"})"},
                    {"Slider", "MusicSlider", kMusicBar, {1, 1}, R"({"type": 24, "HandleName": "MusicSliderHandle"})"},
                    {"Panel", "MusicSliderHandle", kMusicBar, {0.2f, 0.4f}},
                    {"Slider", "SfxSlider", {0, -300}, {1, 1}, R"({"type": 24, "HandleName": "SfxSliderHandle"})"},
                    {"Panel", "SfxSliderHandle", {0, -300}, {0.2f, 0.4f}}});
        // Button_Type is the index of the action to rebind: 1 for Left, 0 for Jump, 3 for Cut. The
        // pad labels start as a blank, so a button name read from them can only have been filled
        // in when the menu opened.
        WriteLevel("ControlsMenuLevel.json",
                   {{"Panel", "REMAP_LEFT", kRemapLeft, {1, 1}, R"({"type": 28, "Button_Type": 1})"},
                    {"Panel", "REMAP_JUMP", kRemapJump, {1, 1}, R"({"type": 28, "Button_Type": 0})"},
                    {"Panel", "REMAP_CUT", kRemapCut, {1, 1}, R"({"type": 28, "Button_Type": 3})"},
                    {"KeyLabel", "Left_Map", {-300, 300}},
                    {"KeyLabel", "Right_Map", {-300, 200}},
                    {"KeyLabel", "Jump_Map", {-300, 100}},
                    {"KeyLabel", "Cut_Map", {-300, 0}},
                    {"KeyLabel", "Copy_Map", {-300, -100}},
                    {"KeyLabel", "Paste_Map1", {-300, -200}},
                    {"KeyLabel", "Paste_Map2", {-300, -300}},
                    {"Label", "Jump_Map_Pad", {-200, 100}, {1, 1}, "", " "},
                    {"Label", "Cut_Map_Pad", {-200, 0}, {1, 1}, "", " "},
                    {"Panel", "PAD_SNAP", kPadSnap, {1, 1}, R"({"type": 40})"},
                    {"Label", "PadSnap_Label", kPadSnap, {1, 1}, "", "Pad aim: free"}});
        // REMAP_TEXT exists only while the prompt is open, so the tests count it to tell whether
        // the prompt is there.
        WriteLevel("remapLevel.json", {{"Label", "REMAP_TEXT", {0, 400}, {1, 1}, "", "Press a key"}});
        // The argument says whether Escape may pause this state; a later test swaps in a state
        // built with false.
        Start(new PlainState(true));
        AddCursor(kAside);
        driver.Step(0.016f);
    }

    // Parks the cursor again after the click, so that a menu opening in place of the old one does
    // not find it over one of its own buttons. A test that needs the cursor to stay calls PointAt
    // and Click itself.
    void ClickAt(glm::vec2 at)
    {
        PointAt(at);
        Click();
        PointAt(kAside);
    }

    // Expects play to be running, since Escape with a menu open would step back instead. It
    // returns void because gtest's ASSERT macros need that.
    void OpenControls()
    {
        Tap(SDLK_ESCAPE);
        ClickAt(kControls);
        ASSERT_EQ(menuShared.currentMenu, "ControlsMenuLevel.json");
    }

    // The label must be in the level, so the controls menu has to be open first; the same holds
    // for CapText.
    static int ShownFrame(const std::string& label)
    {
        return FindByName(label)->GetComponent<SpriteList>(CtSpriteList)->current;
    }
    static std::string CapText(const std::string& label)
    {
        return FindByName(label)->GetComponent<Sprite>(CtSprite)->GetText()->text;
    }
};

TEST_F(PauseMenuTest, EscapeStepsBackOneMenuAtATime)
{
    Tap(SDLK_ESCAPE);
    EXPECT_TRUE(frameLoop.paused);
    EXPECT_EQ(menuShared.currentMenu, "PauseMenuLevel.json");
    EXPECT_EQ(CountNamed("RESUME"), 1);
    EXPECT_TRUE(FindByName("RESUME")->GetComponent<Transform>(CtTransform)->isHUD);
    EXPECT_FLOAT_EQ(FindByName("RESUME")->renderLayer, -0.95f) << "drawn in front of the level";

    // Taken while already paused, so the frames run by the click below must not add to it.
    const float before = frameLoop.gameTime;
    ClickAt(kControls);
    EXPECT_EQ(menuShared.currentMenu, "ControlsMenuLevel.json");
    // The sub-menu replaces the pause menu rather than lying over it: RESUME is gone while the
    // controls are shown, and comes back with Escape.
    EXPECT_EQ(CountNamed("RESUME"), 0);
    EXPECT_EQ(CountNamed("Jump_Map"), 1);
    EXPECT_FLOAT_EQ(frameLoop.gameTime, before) << "the game stands still";

    Tap(SDLK_ESCAPE);
    EXPECT_TRUE(frameLoop.paused);
    EXPECT_EQ(menuShared.currentMenu, "PauseMenuLevel.json");
    EXPECT_EQ(CountNamed("RESUME"), 1);
    EXPECT_EQ(CountNamed("Jump_Map"), 0);

    Tap(SDLK_ESCAPE);
    EXPECT_FALSE(frameLoop.paused);
    EXPECT_TRUE(menuShared.currentMenu.empty());
    EXPECT_EQ(CountNamed("RESUME"), 0);
    driver.Step(0.016f);
    EXPECT_GT(frameLoop.gameTime, before) << "play resumes";
}

TEST_F(PauseMenuTest, TheControlsNameThePadsButtonsAndSwitchItsCursorToTheGrid)
{
    // Jump's button is changed before the menu opens, so its label has to come from the binding in
    // force. Cut is not touched.
    ASSERT_TRUE(Pad::assign(ButtonMap::Jump, PadButton::Y));
    OpenControls();
    EXPECT_EQ(CapText("Jump_Map_Pad"), "Y");
    EXPECT_EQ(CapText("Cut_Map_Pad"), "RT");
    EXPECT_EQ(CapText("PadSnap_Label"), "Pad aim: free");
    ASSERT_FALSE(inputShared.snapPadCursor);

    ClickAt(kPadSnap);
    EXPECT_TRUE(inputShared.snapPadCursor);
    EXPECT_EQ(CapText("PadSnap_Label"), "Pad aim: grid");
    ClickAt(kPadSnap);
    EXPECT_FALSE(inputShared.snapPadCursor);
    EXPECT_EQ(CapText("PadSnap_Label"), "Pad aim: free");
    SetDefaultBindings();
}

TEST_F(PauseMenuTest, ThePauseButtonClosesTheMenuAndEscapeDoesNothingWhereThereIsNoPause)
{
    Tap(SDLK_ESCAPE);
    ClickAt({0, 200});
    EXPECT_FALSE(frameLoop.paused);
    EXPECT_EQ(CountNamed("RESUME"), 0);

    // The state is swapped by hand, without a requested switch, so the only thing that changes for
    // Escape is whether the state can pause.
    delete StateManager::current;
    StateManager::current = new PlainState(false);
    Tap(SDLK_ESCAPE);
    EXPECT_FALSE(frameLoop.paused);
    EXPECT_EQ(CountNamed("RESUME"), 0);
}

TEST_F(PauseMenuTest, ARefusedKeyLeavesTheBindingsAndClosesThePrompt)
{
    // A key another action holds is refused: both bindings stay, and the prompt closes instead of
    // waiting for a second answer.
    OpenControls();
    ClickAt(kRemapLeft);
    EXPECT_EQ(remapShared.remapIndex, ButtonMap::Left);
    EXPECT_EQ(CountNamed("REMAP_TEXT"), 1);
    Tap(SDLK_d); // Right's key
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Left], 'a');
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Right], 'd');
    EXPECT_EQ(remapShared.remapIndex, -1);
    EXPECT_EQ(CountNamed("REMAP_TEXT"), 0);

    // Mouse buttons are stored among the key codes, 0 for the left and 1 for the right, and are
    // refused by the same rule. The press and the release each get a frame of their own.
    ClickAt(kRemapCut);
    driver.input.MouseDown(SDL_BUTTON_RIGHT); // Copy's button
    driver.Step(0.016f);
    driver.input.MouseUp(SDL_BUTTON_RIGHT);
    driver.Step(0.016f);
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Cut], 0);
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Copy], 1);
    EXPECT_EQ(remapShared.remapIndex, -1);
}

TEST_F(PauseMenuTest, ANewKeyIsBoundAndShownOnItsLabel)
{
    OpenControls();
    // The space bar is shown as "_". After the Up arrow, stored as code 6, the label reads "^" on
    // frame 3, the frame that carries text.
    EXPECT_EQ(CapText("Jump_Map"), "_");
    ClickAt(kRemapJump);
    Tap(SDLK_UP);
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Jump], 6);
    EXPECT_EQ(ShownFrame("Jump_Map"), 3);
    EXPECT_EQ(CapText("Jump_Map"), "^");
}

TEST_F(PauseMenuTest, KeyLabelsShowEachBinding)
{
    // Set before the menu opens, so the labels take these codes as they load. Codes 3 and 4 are
    // the right and left arrows.
    ButtonMap::keys[ButtonMap::Left] = 4;
    ButtonMap::keys[ButtonMap::Right] = 3;
    ButtonMap::keys[ButtonMap::Jump] = '7';
    ButtonMap::keys[ButtonMap::Cut] = 1;
    ButtonMap::keys[ButtonMap::Copy] = 0;
    OpenControls();
    struct Case
    {
        const char* label;
        int frame;
        const char* text;
    };
    // Frame 3 is a key cap with text, while 1 and 2 are pictures for the right and left mouse
    // buttons. Paste has two labels, one for each picture, though this test sets no binding for
    // it.
    const std::vector<Case> cases = {
        {"Left_Map", 3, "<-"},  {"Right_Map", 3, "->"}, {"Jump_Map", 3, "7"},
        {"Cut_Map", 1, nullptr}, {"Copy_Map", 2, nullptr}, {"Paste_Map1", 1, nullptr},
        {"Paste_Map2", 2, nullptr},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ShownFrame(c.label), c.frame) << c.label;
        // The picture frames have no text to compare, and comparing a std::string with a null
        // pointer is undefined.
        if (c.text)
        {
            EXPECT_EQ(CapText(c.label), c.text) << c.label;
        }
    }
}

TEST_F(PauseMenuTest, TheClickThatBindsTheLeftButtonDoesNotAlsoPressTheButtonUnderIt)
{
    OpenControls();
    // Cut holds the left button at first, and a taken button is refused. Moving Cut to X frees it,
    // so the click below can be accepted as Jump's binding.
    ClickAt(kRemapCut);
    Tap(SDLK_x);
    ASSERT_EQ(ButtonMap::keys[ButtonMap::Cut], 'x');

    PointAt(kRemapJump);
    Click(); // opens the prompt for Jump
    ASSERT_EQ(remapShared.remapIndex, ButtonMap::Jump);
    Click(); // the answer, with the cursor still on the button
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Jump], 0);
    EXPECT_EQ(remapShared.remapIndex, -1) << "the prompt did not open again";
    EXPECT_EQ(CountNamed("REMAP_TEXT"), 0);
}

TEST_F(PauseMenuTest, EscapeClosesThePromptAndNoLaterKeyRebinds)
{
    // Escape with the prompt open steps back from the controls menu too, in one press. The later Q
    // must then find no prompt waiting, or Left would change.
    OpenControls();
    ClickAt(kRemapLeft);
    Tap(SDLK_ESCAPE);
    EXPECT_EQ(CountNamed("REMAP_TEXT"), 0);
    EXPECT_EQ(menuShared.currentMenu, "PauseMenuLevel.json");
    Tap(SDLK_q);
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Left], 'a');
}

TEST_F(PauseMenuTest, AClickAlongTheMusicBarSetsTheMusicAndTheHandleStays)
{
    // The effects get another volume than the music, so a handle that followed the wrong group
    // would stand in the wrong place.
    SoundSystem::setEffectVolume(0.5f);
    Tap(SDLK_ESCAPE);
    EXPECT_EQ(PositionOf("MusicSliderHandle"), glm::vec2(200.0f, -200.0f)) << "full music: the right end";
    EXPECT_EQ(PositionOf("SfxSliderHandle"), glm::vec2(0.0f, -300.0f)) << "half the effects: the middle";

    ClickAt({100, -200}); // three quarters along the 400-unit bar
    EXPECT_FLOAT_EQ(SoundSystem::musicVolume(), 0.75f);
    EXPECT_FLOAT_EQ(SoundSystem::effectVolume(), 0.5f);
    // The handle is placed from the volume each frame; the extra frames show that it does not
    // drift from where the click put it.
    driver.Run(3, 0.016f);
    EXPECT_EQ(PositionOf("MusicSliderHandle"), glm::vec2(100.0f, -200.0f));

    // The other direction: a volume set elsewhere moves the handle, to -200 + 400 * 0.25 = -100.
    SoundSystem::setMusicVolume(0.25f);
    driver.Step(0.016f);
    EXPECT_EQ(PositionOf("MusicSliderHandle"), glm::vec2(-100.0f, -200.0f));
}

TEST_F(PauseMenuTest, AHandleDraggedAlongTheBarMovesTheVolumeUntilTheButtonGoesUp)
{
    Tap(SDLK_ESCAPE);
    // Pressed beside the bar: moving onto it with the button down drags nothing.
    PointAt({100, -100});
    driver.input.MouseDown(SDL_BUTTON_LEFT);
    driver.Step(0.016f);
    PointAt({-100, -200});
    driver.Run(2, 0.016f);
    EXPECT_FLOAT_EQ(SoundSystem::musicVolume(), 1.0f);
    driver.input.MouseUp(SDL_BUTTON_LEFT);
    driver.Step(0.016f);

    PointAt({100, -200});
    driver.input.MouseDown(SDL_BUTTON_LEFT);
    driver.Step(0.016f);
    EXPECT_FLOAT_EQ(SoundSystem::musicVolume(), 0.75f) << "the press sets the volume";
    // Only the cursor's x counts during a drag, held to the ends of the bar: x = 0 gives 200 / 400
    // = 0.5 even below it, x = 500 gives 1 and x = -900 gives 0.
    const struct
    {
        glm::vec2 cursor;
        float volume;
        float handleX;
    } drag[] = {{{-100, -200}, 0.25f, -100.0f},
                {{0, -250}, 0.5f, 0.0f},      // below the bar, still dragging
                {{500, -200}, 1.0f, 200.0f},  // past the right end
                {{-900, -200}, 0.0f, -200.0f}};
    for (const auto& step : drag)
    {
        PointAt(step.cursor);
        driver.Step(0.016f);
        EXPECT_FLOAT_EQ(SoundSystem::musicVolume(), step.volume) << step.cursor.x << ", " << step.cursor.y;
        EXPECT_EQ(PositionOf("MusicSliderHandle"), glm::vec2(step.handleX, -200.0f)) << step.cursor.x;
    }
    EXPECT_FLOAT_EQ(SoundSystem::effectVolume(), 1.0f) << "the other group stays";
    driver.input.MouseUp(SDL_BUTTON_LEFT);
    driver.Step(0.016f);
    // The last step left the volume at 0, so a drag still going on would show here as 0.75.
    PointAt({100, -200});
    driver.Run(2, 0.016f);
    EXPECT_FLOAT_EQ(SoundSystem::musicVolume(), 0.0f) << "the drag ended with the button";
    SoundSystem::setMusicVolume(1.0f);
}

TEST_F(PauseMenuTest, AStateSwitchWhilePausedClosesTheMenu)
{
    // The switch is asked for from the deepest point, with the prompt open over the controls menu
    // of a paused level. One frame must carry it out and clear all three layers, or the new state
    // would start paused or swallow a key.
    OpenControls();
    ClickAt(kRemapLeft);
    RequestState(GsLose);
    driver.Step(0.016f);
    EXPECT_EQ(StateManager::current->type, GsLose);
    EXPECT_FALSE(frameLoop.paused);
    EXPECT_TRUE(menuShared.currentMenu.empty());
    EXPECT_TRUE(menuShared.menuObjects.empty());
    EXPECT_EQ(remapShared.remapIndex, -1) << "nothing waits for a key any more";
    EXPECT_TRUE(remapShared.remapObjects.empty());
}
}
