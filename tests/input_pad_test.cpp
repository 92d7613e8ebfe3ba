// Pads as the input step reads them: buttons and sticks answering for actions, Start as Escape,
// the pad used last driving, pads plugged in and pulled out, and the right stick's cursor. Pads are
// SDL's virtual controllers, so no device is needed.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "input/Input.h"
#include "input/KeyNames.h"
#include "input/Pad.h"
#include "support/VirtualPad.h"

namespace
{
constexpr float kDt = 1.0f / 60.0f;

struct Reports
{
    int escapes = 0;
    int padsRemoved = 0;
};
Reports reports;

// Where the test's camera stands: the pointer maps one window pixel to one world unit about it.
glm::vec2 cameraAt{0.0f, 0.0f};

bool PixelToWorld(int x, int y, int w, int h, glm::vec2* world)
{
    *world = cameraAt + glm::vec2(static_cast<float>(x - w / 2), static_cast<float>(h / 2 - y));
    return true;
}

class PadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = inputHooks;
        inputHooks = InputHooks{};
        inputHooks.escape = [] { ++reports.escapes; };
        inputHooks.padRemoved = [] { ++reports.padsRemoved; };
        inputHooks.pointerToWorld = &PixelToWorld;
        reports = Reports{};
        cameraAt = glm::vec2(0.0f, 0.0f);
        ResetInput();
        SetDefaultBindings();
        inputShared.inputEnabled = true;
        inputShared.snapPadCursor = false;
        Pad::StartPads();
    }
    void TearDown() override
    {
        Pad::StopPads();
        ResetInput();
        SetDefaultBindings();
        inputShared.snapPadCursor = false;
        inputHooks = saved;
    }

    void Frame()
    {
        beginFrame();
        pumpEvents(kDt);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // The actions answering `flag` now, by name.
    static std::string ActionsAnswering(KeyFlag flag)
    {
        static const char* const names[ButtonMap::kCount] = {"Jump", "Left",      "Right",     "Cut",     "Copy",
                                                             "Skip", "Reserved6", "Reserved7", "Restart", "Reload"};
        std::string answer;
        for (int a = 0; a < ButtonMap::kCount; ++a)
            if (InputState::queryAction(static_cast<ButtonMap::Button>(a), flag))
                answer += answer.empty() ? names[a] : std::string(" ") + names[a];
        return answer;
    }

    FrameDriver driver;  // scripted keyboard and mouse: nothing from the real ones
    InputHooks saved;
};

TEST_F(PadTest, ButtonsAndSticksAnswerForTheirActions)
{
    struct Case
    {
        const char* name;
        std::function<void(VirtualPad&)> push;
        const char* pressed;  // the actions pressed on the frame of the push
        const char* held;     // and held on it
    };
    const Case cases[] = {
        {"A", [](VirtualPad& p) { p.Press(SDL_CONTROLLER_BUTTON_A); }, "Jump Skip", "Jump Skip"},
        {"d-pad left", [](VirtualPad& p) { p.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT); }, "Left", "Left"},
        {"d-pad right", [](VirtualPad& p) { p.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); }, "Right", "Right"},
        {"left stick left", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, -0.8f); }, "Left", "Left"},
        {"left stick right", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.8f); }, "Right", "Right"},
        {"left stick barely pushed", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.3f); }, "", ""},
        {"left stick down", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_LEFTY, 1.0f); }, "", ""},
        {"right trigger", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f); }, "Cut", "Cut"},
        {"left trigger", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9f); }, "Copy", "Copy"},
        {"a trigger touched", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.3f); }, "", ""},
        {"Back", [](VirtualPad& p) { p.Press(SDL_CONTROLLER_BUTTON_BACK); }, "Restart", "Restart"},
        {"Start", [](VirtualPad& p) { p.Press(SDL_CONTROLLER_BUTTON_START); }, "", ""},
        {"the right stick", [](VirtualPad& p) { p.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f); }, "", ""},
    };
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    Frame();
    ASSERT_EQ(Pad::PadCount(), 1);
    for (const Case& c : cases)
    {
        c.push(pad);
        Frame();
        EXPECT_EQ(ActionsAnswering(KeyFlag::Pressed), c.pressed) << c.name;
        EXPECT_EQ(ActionsAnswering(KeyFlag::Held), c.held) << c.name;
        Frame();
        EXPECT_EQ(ActionsAnswering(KeyFlag::Pressed), "") << c.name << ": one press, not one a frame";
        EXPECT_EQ(ActionsAnswering(KeyFlag::Held), c.held) << c.name;
        pad.LetGo();
        Frame();
        EXPECT_EQ(ActionsAnswering(KeyFlag::Released), c.held) << c.name;
        Frame();
        EXPECT_EQ(ActionsAnswering(KeyFlag::Held), "") << c.name;
    }
}

TEST_F(PadTest, StartIsEscapeOncePerPress)
{
    VirtualPad pad;
    Frame();
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    Frames(20);
    EXPECT_EQ(reports.escapes, 1);
    pad.Release(SDL_CONTROLLER_BUTTON_START);
    Frame();
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    Frame();
    EXPECT_EQ(reports.escapes, 2);
    // Input off (a state switch, a held input) does not stop the way out.
    pad.Release(SDL_CONTROLLER_BUTTON_START);
    Frame();
    inputShared.inputEnabled = false;
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    Frame();
    EXPECT_EQ(reports.escapes, 3);
}

TEST_F(PadTest, PressesFollowTheInputSwitchAsKeysDo)
{
    VirtualPad pad;
    Frame();
    inputShared.inputEnabled = false;
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    Frame();
    EXPECT_EQ(ActionsAnswering(KeyFlag::Pressed), "");
    inputShared.inputEnabled = true;
    Frame();
    // A button that went down while input was off is held, but was never pressed.
    EXPECT_EQ(ActionsAnswering(KeyFlag::Pressed), "");
    EXPECT_EQ(ActionsAnswering(KeyFlag::Held), "Jump Right Skip");
    // The later steps of a long frame see no edges.
    pad.Release(SDL_CONTROLLER_BUTTON_A);
    Frame();
    inputShared.edgesTaken = true;
    EXPECT_EQ(ActionsAnswering(KeyFlag::Released), "");
    EXPECT_EQ(ActionsAnswering(KeyFlag::Held), "Right");
    inputShared.edgesTaken = false;
    EXPECT_EQ(ActionsAnswering(KeyFlag::Released), "Jump Skip");
}

TEST_F(PadTest, ThePadUsedLastDrives)
{
    VirtualPad first;
    VirtualPad second;
    Frame();
    ASSERT_EQ(Pad::PadCount(), 2);
    first.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    Frame();
    EXPECT_EQ(ActionsAnswering(KeyFlag::Held), "Right");
    EXPECT_EQ(inputShared.lastDevice, InputDevice::Pad);

    // The second pad's press takes over; the first one's held button lets go.
    second.Press(SDL_CONTROLLER_BUTTON_A);
    Frame();
    EXPECT_EQ(ActionsAnswering(KeyFlag::Pressed), "Jump Skip");
    EXPECT_EQ(ActionsAnswering(KeyFlag::Released), "Right");
    Frame();
    EXPECT_EQ(ActionsAnswering(KeyFlag::Held), "Jump Skip");

    // Held buttons of a pad that does not drive are not presses: nothing changes while only
    // they stay down.
    first.Press(SDL_CONTROLLER_BUTTON_BACK);
    first.Release(SDL_CONTROLLER_BUTTON_BACK);
    Frame();
    EXPECT_EQ(ActionsAnswering(KeyFlag::Held), "Jump Skip");

    // The first pad used again drives again, its right still down; the second's A lets go.
    first.Press(SDL_CONTROLLER_BUTTON_X);
    Frame();
    EXPECT_EQ(ActionsAnswering(KeyFlag::Released), "Jump Skip");
    Frame();
    EXPECT_EQ(ActionsAnswering(KeyFlag::Held), "Right");
}

TEST_F(PadTest, PadsComeAndGo)
{
    Frame();
    EXPECT_EQ(Pad::PadCount(), 0);
    VirtualPad idle;
    auto driving = std::make_unique<VirtualPad>();
    Frame();
    EXPECT_EQ(Pad::PadCount(), 2);
    // A button already down as a pad arrives counts from its next press.
    auto late = std::make_unique<VirtualPad>();
    late->Press(SDL_CONTROLLER_BUTTON_A);
    Frame();
    EXPECT_EQ(Pad::PadCount(), 3);
    EXPECT_EQ(ActionsAnswering(KeyFlag::Pressed), "");

    driving->Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Frame();
    EXPECT_EQ(ActionsAnswering(KeyFlag::Held), "Left");

    // Pulling out a pad that does not drive is no news.
    late->Unplug();
    Frame();
    EXPECT_EQ(Pad::PadCount(), 2);
    EXPECT_EQ(reports.padsRemoved, 0);
    EXPECT_EQ(ActionsAnswering(KeyFlag::Held), "Left");

    // The driving one is: reported once, and what it held lets go.
    driving->Unplug();
    Frame();
    EXPECT_EQ(Pad::PadCount(), 1);
    EXPECT_EQ(reports.padsRemoved, 1);
    EXPECT_EQ(ActionsAnswering(KeyFlag::Released), "Left");
    Frames(3);
    EXPECT_EQ(reports.padsRemoved, 1);
    EXPECT_EQ(ActionsAnswering(KeyFlag::Held), "");

    // The pad left takes over at its first press.
    idle.Press(SDL_CONTROLLER_BUTTON_A);
    Frame();
    EXPECT_EQ(ActionsAnswering(KeyFlag::Pressed), "Jump Skip");
}


class PadCursorTest : public PadTest
{
protected:
    glm::vec2 Travel(VirtualPad& pad, float x, float y, int frames)
    {
        pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, x);
        pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, y);
        const glm::vec2 from = inputShared.mouseWorld;
        Frames(frames);
        return inputShared.mouseWorld - from;
    }
};

TEST_F(PadCursorTest, TheRightStickMovesTheMousePoint)
{
    VirtualPad pad;
    driver.input.MoveMouse(960 + 100, 508 - 40);
    Frame();
    ASSERT_EQ(inputShared.mouseWorld, glm::vec2(100.0f, 40.0f));
    EXPECT_FALSE(inputShared.cursorFromPad);

    // The cursor starts where the mouse left it and goes the way the stick is pushed, y up.
    glm::vec2 step = Travel(pad, 1.0f, 0.0f, 1);
    EXPECT_TRUE(inputShared.cursorFromPad);
    EXPECT_GT(step.x, 0.0f);
    EXPECT_LT(step.x, 50.0f) << "the cursor jumped instead of starting from the mouse";
    EXPECT_FLOAT_EQ(step.y, 0.0f);
    step = Travel(pad, 0.0f, -1.0f, 1);
    EXPECT_FLOAT_EQ(step.x, 0.0f);
    EXPECT_GT(step.y, 0.0f);
    EXPECT_EQ(inputShared.lastDevice, InputDevice::Pad);

    // A stick at rest, or within its dead zone, leaves the cursor where it is.
    EXPECT_EQ(Travel(pad, 0.1f, 0.1f, 10), glm::vec2(0.0f, 0.0f));

    // The cursor keeps its place on the screen as the camera moves, as the pointer does.
    const glm::vec2 before = inputShared.mouseWorld;
    cameraAt = glm::vec2(300.0f, -20.0f);
    Frame();
    EXPECT_EQ(inputShared.mouseWorld, before + cameraAt);

    // The mouse moved takes the cursor back.
    driver.input.MoveMouse(960, 508);
    Frame();
    EXPECT_FALSE(inputShared.cursorFromPad);
    EXPECT_EQ(inputShared.mouseWorld, cameraAt);
    EXPECT_EQ(inputShared.lastDevice, InputDevice::Mouse);
}

TEST_F(PadCursorTest, SpeedGrowsWithThePushAndItsLength)
{
    VirtualPad pad;
    Frame();
    const float gentle = Travel(pad, 0.5f, 0.0f, 10).x;
    Travel(pad, 0.0f, 0.0f, 1);
    driver.input.MoveMouse(0, 508);
    Frame();
    const float firstTenFull = Travel(pad, 1.0f, 0.0f, 10).x;
    Travel(pad, 1.0f, 0.0f, 20);
    const float laterTenFull = Travel(pad, 1.0f, 0.0f, 10).x;
    EXPECT_GT(gentle, 0.0f);
    // Half a push is much slower than half the speed: the curve gives fine aim.
    EXPECT_LT(gentle, firstTenFull * 0.25f);
    // A push held all the way speeds up.
    EXPECT_GT(laterTenFull, firstTenFull * 1.5f);
    // Let go and pushed again, it starts slow again.
    Travel(pad, 0.0f, 0.0f, 1);
    driver.input.MoveMouse(0, 508);
    Frame();
    EXPECT_FLOAT_EQ(Travel(pad, 1.0f, 0.0f, 10).x, firstTenFull);
}

TEST_F(PadCursorTest, StaysOnThePictureAndSnapsToTheGridWhenAsked)
{
    VirtualPad pad;
    Frame();
    Travel(pad, -1.0f, 1.0f, 300);
    EXPECT_EQ(inputShared.mouseWorld, glm::vec2(-960.0f, -508.0f))
        << "the cursor left the picture";

    inputShared.snapPadCursor = true;
    cameraAt = glm::vec2(13.0f, 7.0f);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.6f);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, -0.6f);
    std::vector<glm::vec2> points;
    for (int i = 0; i < 60; ++i)
    {
        Frame();
        const glm::vec2 m = inputShared.mouseWorld;
        EXPECT_EQ(std::fmod(m.x, 50.0f), 0.0f) << m.x;
        EXPECT_EQ(std::fmod(m.y, 50.0f), 0.0f) << m.y;
        if (points.empty() || points.back() != m)
            points.push_back(m);
    }
    EXPECT_GT(points.size(), 3u) << "the snapped cursor should still travel from point to point";
}

TEST_F(PadTest, RemapRefusesWhatKeysRefuse)
{
    struct Case
    {
        const char* name;
        ButtonMap::Button action;
        PadCode code;
        bool accepted;
    };
    const Case cases[] = {
        {"a free button", ButtonMap::Jump, PadButton::X, true},
        {"a shoulder for cut", ButtonMap::Cut, PadButton::RightShoulder, true},
        {"a free d-pad way", ButtonMap::Reload, PadButton::DpadUp, true},
        {"the action's own button", ButtonMap::Jump, PadButton::A, false},
        {"another action's button", ButtonMap::Left, PadButton::Back, false},
        {"another action's trigger", ButtonMap::Jump, PadButton::RightTrigger, false},
        {"Skip takes a free button", ButtonMap::Skip, PadButton::Y, true},
        {"Skip takes no other action's button", ButtonMap::Skip, PadButton::Back, false},
        {"the button Jump shares with Skip", ButtonMap::Reload, PadButton::A, false},
        {"Start", ButtonMap::Jump, PadButton::Start, false},
        {"Guide", ButtonMap::Jump, PadButton::Guide, false},
        {"no button", ButtonMap::Jump, PadButton::None, false},
        {"past the buttons", ButtonMap::Jump, PadButton::kCount, false},
    };
    for (const Case& c : cases)
    {
        SetDefaultBindings();
        PadCode before[ButtonMap::kCount];
        std::copy(std::begin(ButtonMap::pads), std::end(ButtonMap::pads), before);
        EXPECT_EQ(Pad::assign(c.action, c.code), c.accepted) << c.name;
        for (int a = 0; a < ButtonMap::kCount; ++a)
        {
            const PadCode expected = c.accepted && a == c.action ? c.code : before[a];
            EXPECT_EQ(ButtonMap::pads[a], expected) << c.name << ", action " << a;
        }
    }
}

TEST_F(PadTest, HintsNameThePadsButtonsWhileAPadWasUsedLast)
{
    struct Case
    {
        const char* text;
        const char* keyboard;
        const char* pad;
    };
    const Case cases[] = {
        {"{Left} / {Right} run   {Jump} jump", "A / D run   SPACE jump", "D-LEFT / D-RIGHT run   A jump"},
        {" {Cut} cut   {Copy} copy", " LEFT CLICK cut   RIGHT CLICK copy", " RT cut   LT copy"},
        {"{Restart} takes you back", "R takes you back", "BACK takes you back"},
        {"{Reload} and {Nothing}", "Y and {Nothing}", "? and {Nothing}"},
    };
    VirtualPad pad;
    Frame();
    const uint64_t keyboardVersion = BindingsVersion();
    for (const Case& c : cases)
        EXPECT_EQ(FillKeyNames(c.text), c.keyboard);

    pad.Press(SDL_CONTROLLER_BUTTON_X);
    Frame();
    EXPECT_NE(BindingsVersion(), keyboardVersion) << "texts would keep naming keys";
    for (const Case& c : cases)
        EXPECT_EQ(FillKeyNames(c.text), c.pad);
    const uint64_t padVersion = BindingsVersion();
    ASSERT_TRUE(Pad::assign(ButtonMap::Jump, PadButton::Y));
    EXPECT_NE(BindingsVersion(), padVersion) << "a remapped button would not show";
    EXPECT_EQ(FillKeyNames("{Jump}"), "Y");

    // A key pressed turns the hints back to keys.
    driver.input.KeyDown('q');
    Frame();
    EXPECT_EQ(FillKeyNames("{Jump}"), "SPACE");
    EXPECT_EQ(BindingsVersion(), keyboardVersion);
    driver.input.KeyUp('q');
    Frame();
}

TEST_F(PadTest, ARemappedButtonDrivesItsAction)
{
    VirtualPad pad;
    Frame();
    ASSERT_TRUE(Pad::assign(ButtonMap::Jump, PadButton::RightShoulder));
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    Frame();
    EXPECT_EQ(ActionsAnswering(KeyFlag::Pressed), "Skip");
    pad.Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    Frame();
    EXPECT_EQ(ActionsAnswering(KeyFlag::Pressed), "Jump");
    EXPECT_EQ(inputShared.lastPadCode, PadButton::RightShoulder);
    // A press taken by a prompt answers nothing else.
    pad.Press(SDL_CONTROLLER_BUTTON_Y);
    pad.Release(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    Frame();
    Frame();
    pad.Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    Frame();
    InputState::takeLastInput();
    EXPECT_EQ(ActionsAnswering(KeyFlag::Pressed), "");
    EXPECT_EQ(inputShared.lastPadCode, PadButton::None);
}
}
