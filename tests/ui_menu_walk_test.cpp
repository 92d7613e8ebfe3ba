// The shipped menus walked with the keyboard alone and with a pad alone: from each screen a player
// starts on (the main menu, and the win and lose screens a level leads to), every button on every
// screen reached from there is focused with the device's moves and pressed with its confirm, its
// ways back (Escape; the pad's B and Start) are tried on each, and every screen the game has must
// turn up, the options' second page and the watching of a solution among them. The real game with
// the content of the checkout, in a small window, with the documents folder in a temporary folder;
// the pad is SDL's virtual one.
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/ReplayWatch.h"
#include "app/StateManager.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "support/Playthrough.h"
#include "support/VirtualPad.h"
#include "ui/DisplayPage.h"
#include "ui/MenuFocus.h"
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

constexpr float kDt = 1.0f / 30.0f;

const char* StateWord(GameStates type)
{
    switch (type)
    {
    case GsSplash:
        return "splash";
    case GsMainMenu:
        return "main menu";
    case GsGenericLevel:
    case GsTestLevel:
    case GsPresentation2:
        return "level";
    case GsWin:
        return "win screen";
    case GsLose:
        return "lose screen";
    case GsCredits:
        return "credits";
    case GsOptions:
        return "options";
    case GsLevelSelect:
        return "level select";
    case GsAssist:
        return "assist";
    default:
        return "?";
    }
}

// What the player sees: the state, the menu open over it, a window or a key prompt over that.
std::string ScreenName()
{
    if (!frameLoop.running)
        return "quit";
    std::string name = StateManager::current ? StateWord(StateManager::current->type) : "none";
    if (ReplayWatch::Active())
        name += " / watching";
    if (StateManager::current && StateManager::current->type == GsOptions &&
        optionsShared.shown == OptionsPage::Display)
        name += " / Display";
    if (!menuShared.currentMenu.empty())
        name += " / " + menuShared.currentMenu;
    if (frameLoop.confirmationOpen)
        name += " / confirmation";
    if (remapShared.remapIndex >= 0)
        name += " / key prompt";
    return name;
}

// One thing a player presses: a key, a pad button, or the pad's left stick pushed down.
struct Press
{
    SDL_Keycode key = SDLK_UNKNOWN;
    SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_INVALID;
    bool stickDown = false;
};
Press Key(SDL_Keycode key)
{
    return {key, SDL_CONTROLLER_BUTTON_INVALID, false};
}
Press PadButton(SDL_GameControllerButton button)
{
    return {SDLK_UNKNOWN, button, false};
}

// A way to drive the menus alone.
struct Device
{
    const char* name;
    bool pad;
    // The focus on to the next button in reading order.
    Press next;
    // The focus to the row below: past a slider, which takes `next` for itself.
    Press down;
    Press confirm;
    // The ways back, each tried on every screen.
    std::vector<Press> backs;
};

const Device kDevices[] = {
    {"Keyboard", false, Key(SDLK_RIGHT), Key(SDLK_DOWN), Key(SDLK_RETURN), {Key(SDLK_ESCAPE)}},
    // The d-pad steps along, the stick goes down a row; B goes back and Start is the pad's Escape.
    {"Pad", true, PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), {SDLK_UNKNOWN, SDL_CONTROLLER_BUTTON_INVALID, true},
     PadButton(SDL_CONTROLLER_BUTTON_A), {PadButton(SDL_CONTROLLER_BUTTON_B), PadButton(SDL_CONTROLLER_BUTTON_START)}},
};

// Tests name the device they drive.
void PrintTo(const Device& device, std::ostream* out)
{
    *out << device.name;
}

// A step of a route: the index of a button in reading order, or way back `-1 - n`.
int Back(size_t n)
{
    return -1 - static_cast<int>(n);
}

bool OnSlider()
{
    return menuFocus.focused && menuFocus.focused->archetype.find("Slider") != std::string::npos;
}

// What a screen offers, to tell whether a press left it as it was.
std::vector<std::string> Buttons(const std::vector<GameObject*>& order)
{
    std::vector<std::string> names;
    for (GameObject* obj : order)
        names.push_back(obj->archetype + " " + obj->name);
    return names;
}

class MenuWalk : public ::testing::TestWithParam<Device>
{
protected:
    void SetUp() override
    {
        const std::string problem = PlaythroughGame::Start();
        ASSERT_TRUE(problem.empty()) << problem;
        if (GetParam().pad)
        {
            pad = std::make_unique<VirtualPad>();
            ASSERT_TRUE(pad->Plugged()) << SDL_GetError();
        }
    }
    void TearDown() override
    {
        ReplayWatch::Stop();
        pad.reset();
    }

    // One frame as the game runs it, drawn or not: while a recorded run is watched, the keys
    // steer the watch. Drawing on the software renderer costs many times what the rest of a frame
    // does, and nothing the walk looks at depends on it.
    void Step(bool draw = false)
    {
        if (ReplayWatch::Active())
            ReplayWatch::RunFrame(driver.input);
        else if (draw)
            driver.Step(kDt);
        else
            SimulateOnly(kDt);
    }
    // Frames until the switch a press asked for is done and the new screen takes input. The last
    // one is drawn: every screen reached is drawn at least once, its focus frame too.
    void Settle()
    {
        for (int i = 0; i < 300 && (StateManager::switchPending || levelPlacement.inputLocked); ++i)
            Step();
        for (int i = 0; i < 10; ++i)
            Step(i == 9);
    }
    void Hold(const Press& press, bool down)
    {
        if (press.key != SDLK_UNKNOWN)
            down ? driver.input.KeyDown(press.key) : driver.input.KeyUp(press.key);
        else if (press.stickDown)
            pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, down ? 1.0f : 0.0f);
        else
            pad->Button(press.button, down);
    }
    // Down in one frame, up in the next.
    void Tap(const Press& press)
    {
        Hold(press, true);
        Step();
        Hold(press, false);
        Step();
    }
    // On to the next button: along, or down past a slider.
    void Move() { Tap(OnSlider() ? GetParam().down : GetParam().next); }
    void Enter(GameStates root)
    {
        // A watch left paused (the pad's Start) would hold the switch back for ever.
        ReplayWatch::Stop();
        frameLoop.running = true;
        RequestState(root);
        Settle();
    }
    // Focuses button `index` of the screen's reading order with the device's moves alone, then
    // presses it. False when the moves could not get there.
    bool PressButton(size_t index)
    {
        const std::vector<GameObject*> order = FocusableButtons();
        if (index >= order.size())
            return false;
        if (!menuFocus.keysLast)
            Tap(GetParam().next);  // the first move shows the focus
        for (size_t tries = 0; menuFocus.focused != order[index]; ++tries)
        {
            if (tries > 2 * order.size())
                return false;
            Move();
        }
        Tap(GetParam().confirm);
        Settle();
        return true;
    }
    bool Follow(const std::vector<int>& route)
    {
        for (int step : route)
        {
            if (step < 0)
            {
                Tap(GetParam().backs[static_cast<size_t>(-1 - step)]);
                Settle();
            }
            else if (!PressButton(static_cast<size_t>(step)))
            {
                stuck = "button " + std::to_string(step) + " of " + ScreenName();
                return false;
            }
        }
        return true;
    }

    FrameDriver driver;
    std::unique_ptr<VirtualPad> pad;
    // Where the last route that failed stopped.
    std::string stuck;
};

TEST_P(MenuWalk, ReachesEveryButtonAndEveryScreen)
{
    const Device& device = GetParam();
    struct Root
    {
        GameStates state;
        const char* name;
    };
    const std::vector<Root> roots = {
        {GsMainMenu, "main menu"}, {GsWin, "win screen"}, {GsLose, "lose screen"}};

    // The route from its root to every screen found, explored breadth first.
    std::map<std::string, std::pair<GameStates, std::vector<int>>> routes;
    std::deque<std::string> waiting;
    for (const Root& root : roots)
    {
        routes[root.name] = {root.state, {}};
        waiting.push_back(root.name);
    }
    while (!waiting.empty())
    {
        const std::string screen = waiting.front();
        waiting.pop_front();
        const auto [root, route] = routes[screen];
        const std::string name = screen.substr(0, screen.find(" from "));
        // Back on the screen by its route from a fresh start at its root.
        auto reach = [&, root = root, route = route] {
            Enter(root);
            return Follow(route) && ScreenName() == name;
        };
        ASSERT_TRUE(reach()) << "the way back to " << screen << " is gone at " << stuck << ScreenName();
        if (screen == "quit" || remapShared.remapIndex >= 0)
            continue;
        const std::vector<GameObject*> order = FocusableButtons();
        if (order.empty())
            // Only play has no buttons to focus: its arrows run, Escape pauses; and watching,
            // steered by its own keys and pad buttons.
            EXPECT_TRUE(screen == "level" || screen == "level / watching") << screen;
        else
        {
            // Every button is reached with the moves.
            std::set<GameObject*> reached;
            Tap(device.next);
            for (size_t i = 0; i < 2 * order.size() + 2; ++i)
            {
                reached.insert(menuFocus.focused);
                Move();
            }
            EXPECT_EQ(reached, std::set<GameObject*>(order.begin(), order.end())) << screen;
        }

        std::vector<int> steps;
        for (size_t n = 0; n < device.backs.size(); ++n)
            steps.push_back(Back(n));
        for (size_t i = 0; i < order.size(); ++i)
            steps.push_back(static_cast<int>(i));
        // A press that leaves the screen as it was (a switch turned, a slider moved) is followed
        // by the next press on the spot; after any other the screen is reached afresh.
        const std::vector<std::string> offered = Buttons(order);
        bool here = true;
        for (int step : steps)
        {
            if (!here)
            {
                ASSERT_TRUE(reach()) << "the way back to " << screen << " is gone at " << stuck;
            }
            std::vector<int> longer = route;
            longer.push_back(step);
            ASSERT_TRUE(Follow({step})) << screen << ", step " << step;
            std::string found = ScreenName();
            here = found == name && Buttons(FocusableButtons()) == offered;
            // Each window asks about something else (a new game, quitting, the main menu): each
            // is walked.
            if (frameLoop.confirmationOpen)
                found += " from " + screen + ", step " + std::to_string(step);
            if (!routes.count(found))
            {
                routes[found] = {root, longer};
                waiting.push_back(found);
            }
        }
    }

    std::set<std::string> found;
    for (const auto& [screen, route] : routes)
    {
        // A window is told by where it was asked.
        found.insert(screen.substr(0, screen.find(" from ")));
        std::printf("[%s]\n", screen.c_str());
    }
    // Every screen and overlay of the game.
    const std::vector<std::string> expected = {
        "main menu",
        "main menu / confirmation",
        "level select",
        "options",
        "options / Display",
        "options / key prompt",
        "assist",
        "credits",
        "level",
        "level / PauseMenuLevel.json",
        "level / ControlsMenuLevel.json",
        "level / ControlsMenuLevel.json / key prompt",
        "level / PauseMenuLevel.json / confirmation",
        "level / watching",
        "win screen",
        "lose screen",
        "quit",
    };
    for (const std::string& screen : expected)
        EXPECT_TRUE(found.count(screen)) << screen << " is not reached with the " << device.name;
}

INSTANTIATE_TEST_SUITE_P(Alone, MenuWalk, ::testing::ValuesIn(kDevices),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });
}
