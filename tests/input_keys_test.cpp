#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/StateManager.h"
#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "input/KeyNames.h"
#include "objects/LevelReader.h"
#include "support/TestEnv.h"

namespace
{
using InputState::query;

// A state that does nothing, so frames run without content.
struct IdleState : iLevel
{
};

// Frames driven by hand with scripted devices, from a clean input state.
class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetWorld();
        ResetInput();
        SetDefaultBindings();
        inputShared.inputEnabled = true;
        levelPlacement.Reset();
        DebugFlags = 0;
        camera.position = glm::vec2(0.0f, 0.0f);
        StateManager::current = new IdleState();
    }
    void TearDown() override
    {
        StateManager::ReleaseAll();
        levelPlacement.Reset();
        inputShared.inputEnabled = true;
        DebugFlags = 0;
        Renderer::screenState.windowed = 0;
        ResetInput();
        ResetWorld();
    }

    FrameDriver driver;
};

// How a key or button of one class is pressed and released through the devices.
struct KeyClass
{
    const char* name;
    int32_t code;        // what query is asked with
    SDL_Keycode key;     // the key, or 0 for a mouse button
    Uint8 button;        // the mouse button, when key is 0
    bool heldOnPress;    // held already on the frame of the press
    bool everHeld;       // the middle button and F11 are never held
};

struct Flags
{
    bool pressed;
    bool held;
    bool released;
    bool operator==(const Flags& o) const
    {
        return pressed == o.pressed && held == o.held && released == o.released;
    }
};

std::ostream& operator<<(std::ostream& out, const Flags& f)
{
    return out << "{pressed " << f.pressed << ", held " << f.held << ", released " << f.released
               << "}";
}

TEST_F(InputTest, EachKeyClassReportsPressedHeldAndReleasedOnTheRightFrames)
{
    const KeyClass classes[] = {
        {"letter q", 'q', 'q', 0, false, true},
        {"digit 7", '7', '7', 0, false, true},
        {"digit 0", '0', '0', 0, false, true},
        {"Space", 32, SDLK_SPACE, 0, false, true},
        {"Up arrow", 6, SDLK_UP, 0, true, true},
        {"Right arrow", 3, SDLK_RIGHT, 0, true, true},
        {"left button", 0, 0, SDL_BUTTON_LEFT, true, true},
        {"right button", 1, 0, SDL_BUTTON_RIGHT, true, true},
        {"middle button", 2, 0, SDL_BUTTON_MIDDLE, false, false},
        {"F11", SDLK_F11, SDLK_F11, 0, false, false},
    };
    for (const KeyClass& c : classes)
    {
        SCOPED_TRACE(c.name);
        auto down = [&] { c.key ? driver.input.KeyDown(c.key) : driver.input.MouseDown(c.button); };
        auto up = [&] { c.key ? driver.input.KeyUp(c.key) : driver.input.MouseUp(c.button); };
        auto flags = [&] {
            return Flags{query(c.code, KeyFlag::Pressed), query(c.code, KeyFlag::Held),
                         query(c.code, KeyFlag::Released)};
        };

        down();
        driver.Step(0.016f);
        EXPECT_EQ(flags(), (Flags{true, c.heldOnPress, false})) << "frame of the press";
        driver.Step(0.016f);
        EXPECT_EQ(flags(), (Flags{false, c.everHeld, false})) << "second frame";
        driver.Step(0.016f);
        EXPECT_EQ(flags(), (Flags{false, c.everHeld, false})) << "third frame";
        up();
        driver.Step(0.016f);
        EXPECT_EQ(flags(), (Flags{false, c.everHeld, true})) << "frame of the release";
        driver.Step(0.016f);
        EXPECT_EQ(flags(), (Flags{false, false, false})) << "frame after the release";
    }
}

TEST_F(InputTest, LastInputCodeIsTheLowByteOfThePressAndNoneOtherwise)
{
    driver.Step(0.016f);
    EXPECT_EQ(inputShared.lastInputCode, 255);

    driver.input.KeyDown(SDLK_UP);
    driver.Step(0.016f);
    EXPECT_EQ(inputShared.lastInputCode, 0x52);
    EXPECT_TRUE(InputState::assign(ButtonMap::Jump, inputShared.lastInputCode));
    EXPECT_EQ(ButtonMap::keys[ButtonMap::Jump], 6);
    EXPECT_TRUE(InputState::queryAction(ButtonMap::Jump, KeyFlag::Held));

    driver.Step(0.016f);
    EXPECT_EQ(inputShared.lastInputCode, 255) << "a held key is no new input";

    driver.input.MouseDown(SDL_BUTTON_RIGHT);
    driver.Step(0.016f);
    EXPECT_EQ(inputShared.lastInputCode, 1);

    // Escape opens menus; it is never recorded.
    driver.input.KeyDown(SDLK_ESCAPE);
    driver.Step(0.016f);
    EXPECT_EQ(inputShared.lastInputCode, 255);
}

TEST_F(InputTest, WhileDisabledPressesAreLostButReleasesStillCount)
{
    driver.input.KeyDown('w');
    driver.input.MouseDown(SDL_BUTTON_LEFT);
    driver.Step(0.016f);
    ASSERT_TRUE(query('w', KeyFlag::Pressed));

    // A begin transition keeps input off across frames.
    levelPlacement.inputLocked = true;
    inputShared.inputEnabled = false;
    driver.input.KeyDown('e');
    driver.Step(0.016f);
    EXPECT_FALSE(query('w', KeyFlag::Held));
    EXPECT_FALSE(query(0, KeyFlag::Held));
    EXPECT_FALSE(query('e', KeyFlag::Pressed));
    EXPECT_EQ(inputShared.lastInputCode, 255);

    driver.input.KeyUp('w');
    driver.input.MouseUp(SDL_BUTTON_LEFT);
    driver.Step(0.016f);
    EXPECT_TRUE(query('w', KeyFlag::Released));
    EXPECT_TRUE(query(0, KeyFlag::Released));
    EXPECT_FALSE(query('w', KeyFlag::Pressed));

    // Once input is back (from the frame after the lock ends), a key that went down while it
    // was off is held but was never pressed.
    levelPlacement.inputLocked = false;
    driver.Step(0.016f);
    driver.Step(0.016f);
    EXPECT_FALSE(query('w', KeyFlag::Held));
    EXPECT_FALSE(query('e', KeyFlag::Pressed));
    EXPECT_TRUE(query('e', KeyFlag::Held));
}

TEST_F(InputTest, UntrackedCodesAndFlagsAnswerFalse)
{
    driver.input.KeyDown(SDLK_RETURN);
    driver.input.KeyDown('x');
    driver.Step(0.016f);
    EXPECT_EQ(inputShared.lastInputCode, 'x');
    EXPECT_FALSE(query(SDLK_RETURN, KeyFlag::Pressed));
    EXPECT_FALSE(query(7, KeyFlag::Pressed));
    EXPECT_FALSE(query('x', static_cast<KeyFlag>(3)));
}

struct AssignStep
{
    ButtonMap::Button action;
    uint8_t code;
    bool accepted;
};

struct AssignCase
{
    const char* name;
    std::vector<AssignStep> steps;
    ButtonMap::Button checked;
    KeyCode expected;
};

TEST_F(InputTest, AssignRefusesTakenAndUntrackedKeysExceptSkipsKey)
{
    using namespace ButtonMap;
    const AssignCase cases[] = {
        {"a free letter", {{Jump, 'w', true}}, Jump, 'w'},
        {"a digit", {{Jump, '5', true}}, Jump, '5'},
        {"an arrow's low byte becomes its code", {{Right, 0x4F, true}}, Right, 3},
        {"Restart's key", {{Jump, 'r', false}}, Jump, ' '},
        {"the fixed Reserved7 and Reload keys", {{Jump, 'k', false}, {Jump, 'y', false}}, Jump,
         ' '},
        {"the action's own key", {{Left, 'a', false}}, Left, 'a'},
        {"another action's key", {{Jump, 'd', false}}, Jump, ' '},
        {"the middle button", {{Cut, 2, false}}, Cut, 0},
        {"Escape", {{Cut, 27, false}}, Cut, 0},
        {"F11's low byte", {{Cut, 0x44, false}}, Cut, 0},
        {"an upper-case letter", {{Jump, 'W', false}}, Jump, ' '},
        {"left button while Cut holds it", {{Copy, 0, false}}, Copy, 1},
        {"Cut back to the left button that Skip shares",
         {{Cut, 'q', true}, {Cut, 0, true}},
         Cut,
         0},
        {"Skip cannot take a key an action holds", {{Skip, 'a', false}}, Skip, 0},
    };
    for (const AssignCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetDefaultBindings();
        for (const AssignStep& step : c.steps)
            EXPECT_EQ(InputState::assign(step.action, step.code), step.accepted)
                << "code " << int(step.code);
        EXPECT_EQ(keys[c.checked], c.expected);
    }
}

TEST_F(InputTest, TheMouseMapsTheLetterboxedViewportOntoTheReferenceScreenAboutTheCamera)
{
    // The picture fills the largest 1920:1017 rectangle of the window, centred; the bars beside
    // or above and below it show nothing. Each shape: the viewport it leaves (size, and the
    // bar left of and above it, in window pixels).
    struct Shape
    {
        int w, h;
        int vw, vh, left, top;
        glm::vec2 cameraAt;
    };
    const Shape shapes[] = {
        {1920, 1017, 1920, 1017, 0, 0, {0.0f, 0.0f}},       // the reference screen itself
        {1920, 1080, 1920, 1017, 0, 32, {0.0f, 0.0f}},      // odd bar: the extra row on top
        {900, 1200, 900, 476, 0, 362, {300.0f, -120.0f}},   // tall: bars above and below
        {2560, 1080, 2038, 1080, 261, 0, {-2500.0f, 40.0f}}, // wide: bars left and right
        {800, 600, 800, 423, 0, 89, {12.5f, 7.25f}},
        {128, 68, 128, 67, 0, 1, {0.0f, 0.0f}},              // the replays' window
    };
    struct Point
    {
        const char* where;
        float fx, fy;      // fraction of the viewport, from its top-left corner
        glm::vec2 offset;  // from the camera, in world units
    };
    const Point points[] = {
        {"centre", 0.5f, 0.5f, {0.0f, 0.0f}},
        {"left edge", 0.0f, 0.5f, {-960.0f, 0.0f}},
        {"right edge", 1.0f, 0.5f, {960.0f, 0.0f}},
        {"top edge", 0.5f, 0.0f, {0.0f, 508.5f}},
        {"bottom-left corner", 0.0f, 1.0f, {-960.0f, -508.5f}},
        {"a quarter in from the top right", 0.75f, 0.25f, {480.0f, 254.25f}},
    };
    for (const Shape& s : shapes)
        for (const Point& p : points)
        {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " " + p.where);
            camera.position = s.cameraAt;
            driver.input.SetWindowSize(s.w, s.h);
            driver.input.MoveMouse(s.left + static_cast<int>(s.vw * p.fx),
                                   s.top + static_cast<int>(s.vh * p.fy));
            driver.Step(0.016f);
            // Within the world size of one pixel of the viewport.
            const float px = 1920.0f / s.vw;
            const float py = 1017.0f / s.vh;
            EXPECT_NEAR(inputShared.mouseWorld.x, s.cameraAt.x + p.offset.x, px);
            EXPECT_NEAR(inputShared.mouseWorld.y, s.cameraAt.y + p.offset.y, py);
        }

    // A pointer over a bar lies beyond the screen's edge, as the picture would have it.
    camera.position = glm::vec2(0.0f, 0.0f);
    driver.input.SetWindowSize(900, 1200);
    driver.input.MoveMouse(100, 100);
    driver.Step(0.016f);
    EXPECT_GT(inputShared.mouseWorld.y, 508.5f);
}

TEST_F(InputTest, TextsNameTheKeysBoundToTheActionsInBraces)
{
    using namespace ButtonMap;
    struct Case
    {
        const char* name;
        std::vector<std::pair<Button, uint8_t>> bound;  // assigned after the defaults
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"the defaults", {}, "{Left} / {Right} run, {Jump} jumps", "A / D run, SPACE jumps"},
        {"mouse buttons", {}, "{Cut} cuts, {Copy} copies", "LEFT CLICK cuts, RIGHT CLICK copies"},
        {"the fixed keys", {}, "{Restart} restarts", "R restarts"},
        {"a letter, a digit and arrows",
         {{Jump, 'w'}, {Left, 0x50}, {Right, '6'}},
         "{Jump} {Left} {Right}",
         "W LEFT ARROW 6"},
        {"Cut on a key", {{Cut, 'x'}}, "{Cut} cuts", "X cuts"},
        {"no action of that name", {}, "{Jmp} and {jump}", "{Jmp} and {jump}"},
        {"a brace without its partner", {}, "{Jump and } {Jump", "{Jump and } {Jump"},
        {"a brace inside", {}, "{{Jump}}", "{SPACE}"},
        {"nothing to fill", {}, "Mind the gap", "Mind the gap"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetDefaultBindings();
        for (const auto& [action, code] : c.bound)
            ASSERT_TRUE(InputState::assign(action, code));
        EXPECT_EQ(FillKeyNames(c.text), c.shown);
    }
}

TEST_F(InputTest, AKeyRepeatingWhileHeldIsOnePressAndStaysHeld)
{
    // A frame longer than the keyboard's repeat delay brings a repeat of a held key every frame.
    driver.input.KeyDown('d');
    driver.Step(0.65f);
    EXPECT_TRUE(query('d', KeyFlag::Pressed));
    EXPECT_EQ(inputShared.lastInputCode, 'd');
    for (int frame = 1; frame <= 4; ++frame)
    {
        SCOPED_TRACE("frame " + std::to_string(frame) + " after the press");
        driver.input.KeyRepeat('d');
        driver.input.KeyRepeat('d');
        driver.Step(0.65f);
        EXPECT_FALSE(query('d', KeyFlag::Pressed));
        EXPECT_TRUE(query('d', KeyFlag::Held));
        EXPECT_EQ(inputShared.lastInputCode, 255) << "a repeat is no new input";
    }
    driver.input.KeyUp('d');
    driver.Step(0.65f);
    EXPECT_TRUE(query('d', KeyFlag::Released));
    driver.input.KeyDown('d');
    driver.Step(0.65f);
    EXPECT_TRUE(query('d', KeyFlag::Pressed)) << "down again after the release: a new press";

    // Escape steps through the menus on every key-down, repeats too.
    delete StateManager::current;
    StateManager::current = new IdleState();
    driver.input.KeyDown(SDLK_ESCAPE);
    driver.Step(0.016f);
    ASSERT_TRUE(frameLoop.paused);
    driver.input.KeyRepeat(SDLK_ESCAPE);
    driver.Step(0.016f);
    EXPECT_FALSE(frameLoop.paused);
}
}

namespace
{
// What the input step told the game during one pump.
struct Reports
{
    int quits = 0;
    int escapes = 0;
    int fullscreens = 0;
    int resizedW = 0;
    int resizedH = 0;
};
Reports reports;

// The input step only reports the close button, Escape (repeats too), a new window size and the
// fullscreen key; what they mean is the game's to decide. Nothing else is acted on in the input
// step: a report nobody takes is dropped, and a pointer nobody maps keeps its place.
TEST_F(InputTest, TheInputStepReportsWhatTheGameDecides)
{
    const InputHooks game = inputHooks;
    inputHooks = InputHooks{};
    inputHooks.quit = [] { ++reports.quits; };
    inputHooks.escape = [] { ++reports.escapes; };
    inputHooks.toggleFullscreen = [] { ++reports.fullscreens; };
    inputHooks.resized = [](int w, int h) {
        reports.resizedW = w;
        reports.resizedH = h;
    };

    const struct
    {
        const char* name;
        void (*feed)(ScriptedInputDevices& input);
        Reports expected;
    } cases[] = {
        {"close button", [](ScriptedInputDevices& in) { in.Quit(); }, {1, 0, 0, 0, 0}},
        {"Escape and its repeat",
         [](ScriptedInputDevices& in) {
             in.KeyDown(SDLK_ESCAPE);
             in.KeyRepeat(SDLK_ESCAPE);
         },
         {0, 2, 0, 0, 0}},
        {"F11", [](ScriptedInputDevices& in) { in.KeyDown(SDLK_F11); }, {0, 0, 1, 0, 0}},
        {"resize", [](ScriptedInputDevices& in) { in.SetWindowSize(640, 480); }, {0, 0, 0, 640, 480}},
        {"a plain key", [](ScriptedInputDevices& in) { in.KeyDown('a'); }, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        reports = Reports{};
        beginFrame();
        c.feed(driver.input);
        pumpEvents(0.0f);
        processHotKeys();
        EXPECT_EQ(reports.quits, c.expected.quits) << c.name;
        EXPECT_EQ(reports.escapes, c.expected.escapes) << c.name;
        EXPECT_EQ(reports.fullscreens, c.expected.fullscreens) << c.name;
        EXPECT_EQ(reports.resizedW, c.expected.resizedW) << c.name;
        EXPECT_EQ(reports.resizedH, c.expected.resizedH) << c.name;
        EXPECT_FALSE(frameLoop.paused) << c.name << ": Escape reported, no menu opened by input";
        EXPECT_FALSE(frameLoop.confirmationOpen) << c.name;
        driver.input.KeyUp(SDLK_F11);
        driver.input.KeyUp('a');
        beginFrame();
        pumpEvents(0.0f);
    }

    // Without a mapping the pointer stays where it was.
    inputShared.mouseWorld = glm::vec2(12.0f, 34.0f);
    driver.input.MoveMouse(5, 5);
    beginFrame();
    pumpEvents(0.0f);
    EXPECT_EQ(inputShared.mouseWorld, glm::vec2(12.0f, 34.0f));

    inputHooks = game;
}

// The arrows and Enter are reported as menu moves (repeats too, as a held arrow steps down a list)
// and are still keys; the remap prompt's answer is a key and no move; the mouse reports its use.
TEST_F(InputTest, TheArrowsAndEnterAreReportedAsMenuMovesAndTheMouseAsInUse)
{
    static std::vector<MenuAction> moves;
    static int pointerUses;
    const InputHooks game = inputHooks;
    inputHooks = InputHooks{};
    inputHooks.menuAction = [](MenuAction a) { moves.push_back(a); };
    inputHooks.pointerUsed = [] { ++pointerUses; };

    const struct
    {
        const char* name;
        bool promptWaits;
        void (*feed)(ScriptedInputDevices& input);
        std::vector<MenuAction> moves;
        int pointerUses;
    } cases[] = {
        {"each arrow", false,
         [](ScriptedInputDevices& in) {
             for (SDL_Keycode k : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT})
                 in.KeyDown(k);
         },
         {MenuAction::Up, MenuAction::Down, MenuAction::Left, MenuAction::Right}, 0},
        {"an arrow held down repeats", false,
         [](ScriptedInputDevices& in) {
             in.KeyDown(SDLK_DOWN);
             in.KeyRepeat(SDLK_DOWN);
         },
         {MenuAction::Down, MenuAction::Down}, 0},
        {"both Enter keys", false,
         [](ScriptedInputDevices& in) {
             in.KeyDown(SDLK_RETURN);
             in.KeyDown(SDLK_KP_ENTER);
         },
         {MenuAction::Confirm, MenuAction::Confirm}, 0},
        {"an arrow answering the prompt", true, [](ScriptedInputDevices& in) { in.KeyDown(SDLK_DOWN); }, {}, 0},
        {"letters and Space", false,
         [](ScriptedInputDevices& in) {
             in.KeyDown('w');
             in.KeyDown(SDLK_SPACE);
         },
         {}, 0},
        {"the mouse moved and clicked", false,
         [](ScriptedInputDevices& in) {
             in.MoveMouse(10, 10);
             in.MouseDown(SDL_BUTTON_LEFT);
         },
         {}, 2},
    };
    for (const auto& c : cases)
    {
        moves.clear();
        pointerUses = 0;
        inputShared.answerWanted = c.promptWaits;
        beginFrame();
        c.feed(driver.input);
        pumpEvents(0.0f);
        EXPECT_EQ(moves, c.moves) << c.name;
        EXPECT_EQ(pointerUses, c.pointerUses) << c.name;
        if (!c.moves.empty() && c.moves.front() != MenuAction::Confirm)
        {
            EXPECT_TRUE(InputState::query(c.moves.front() == MenuAction::Up ? 6 : 5, KeyFlag::Pressed))
                << c.name << ": the arrow is a key too";
        }
        if (c.promptWaits)
        {
            EXPECT_EQ(inputShared.lastInputCode, SDLK_DOWN & 0xFF) << c.name << ": still the prompt's key";
        }
        inputShared.answerWanted = false;
        for (SDL_Keycode k : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE})
            driver.input.KeyUp(k);
        driver.input.KeyUp('w');
        driver.input.MouseUp(SDL_BUTTON_LEFT);
        beginFrame();
        pumpEvents(0.0f);
    }
    inputHooks = game;
}
}
