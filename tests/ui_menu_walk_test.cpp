// The shipped menus walked with the keyboard alone: from each screen a player starts on (the main
// menu, and the win and lose screens a level leads to), every button on every screen reached
// from there is focused with the arrows and pressed with Enter, Escape is tried on each, and every
// screen the game has must turn up, the options' second page and the watching of a solution among
// them. The real game with the content of the checkout, in a small window, with the documents
// folder in a temporary folder.
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/ReplayWatch.h"
#include "app/StateManager.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "support/Playthrough.h"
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
// A press of Escape in a route; every other step is the index of a button in reading order.
constexpr int kEscape = -1;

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

class MenuWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string problem = PlaythroughGame::Start();
        ASSERT_TRUE(problem.empty()) << problem;
    }
    void TearDown() override { ReplayWatch::Stop(); }

    // One frame as the game runs it: while a recorded run is watched, the keys steer the watch.
    void Step()
    {
        if (ReplayWatch::Active())
            ReplayWatch::RunFrame(driver.input);
        else
            driver.Step(kDt);
    }
    // Frames until the switch a press asked for is done and the new screen takes input.
    void Settle()
    {
        for (int i = 0; i < 300 && (StateManager::switchPending || levelPlacement.inputLocked); ++i)
            Step();
        for (int i = 0; i < 10; ++i)
            Step();
    }
    void Press(SDL_Keycode key)
    {
        driver.input.KeyDown(key);
        Step();
        driver.input.KeyUp(key);
        Step();
    }
    void Enter(GameStates root)
    {
        frameLoop.running = true;
        RequestState(root);
        Settle();
    }
    // Focuses button `index` of the screen's reading order with the arrows alone (Right, and Down
    // past a slider, which takes Right for itself), then presses Enter. False when the arrows
    // could not get there.
    bool PressButton(size_t index)
    {
        const std::vector<GameObject*> order = FocusableButtons();
        if (index >= order.size())
            return false;
        Press(SDLK_RIGHT);  // the first key shows the focus
        for (size_t tries = 0; menuFocus.focused != order[index]; ++tries)
        {
            if (tries > 2 * order.size())
                return false;
            const bool slider = menuFocus.focused && menuFocus.focused->archetype.find("Slider") != std::string::npos;
            Press(slider ? SDLK_DOWN : SDLK_RIGHT);
        }
        Press(SDLK_RETURN);
        Settle();
        return true;
    }
    bool Follow(const std::vector<int>& route)
    {
        for (int step : route)
        {
            if (step == kEscape)
            {
                Press(SDLK_ESCAPE);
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
    // Where the last route that failed stopped.
    std::string stuck;
};

TEST_F(MenuWalk, TheKeyboardAloneReachesEveryButtonAndEveryScreen)
{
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
        Enter(root);
        ASSERT_TRUE(Follow(route)) << "the way back to " << screen << " is gone at " << stuck;
        ASSERT_EQ(ScreenName(), screen.substr(0, screen.find(" from ")));
        if (screen == "quit" || remapShared.remapIndex >= 0)
            continue;
        const std::vector<GameObject*> order = FocusableButtons();
        if (order.empty())
            // Only play has no buttons to focus: its arrows run, Escape pauses; and watching,
            // steered by its own keys.
            EXPECT_TRUE(screen == "level" || screen == "level / watching") << screen;
        else
        {
            // Every button is reached with the arrows.
            std::set<GameObject*> reached;
            Press(SDLK_RIGHT);
            for (size_t i = 0; i < 2 * order.size() + 2; ++i)
            {
                reached.insert(menuFocus.focused);
                const bool slider =
                    menuFocus.focused && menuFocus.focused->archetype.find("Slider") != std::string::npos;
                Press(slider ? SDLK_DOWN : SDLK_RIGHT);
            }
            EXPECT_EQ(reached, std::set<GameObject*>(order.begin(), order.end())) << screen;
        }

        std::vector<int> steps = {kEscape};
        for (size_t i = 0; i < order.size(); ++i)
            steps.push_back(static_cast<int>(i));
        for (int step : steps)
        {
            Enter(root);
            ASSERT_TRUE(Follow(route)) << "the way back to " << screen << " is gone at " << stuck;
            std::vector<int> longer = route;
            longer.push_back(step);
            ASSERT_TRUE(Follow({step})) << screen << ", button " << step;
            std::string found = ScreenName();
            // Each window asks about something else (a new game, quitting, the main menu): each
            // is walked.
            if (frameLoop.confirmationOpen)
                found += " from " + screen + ", button " + std::to_string(step);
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
        "assist",
        "credits",
        "level",
        "level / PauseMenuLevel.json",
        "level / ControlsMenuLevel.json",
        "level / PauseMenuLevel.json / confirmation",
        "level / watching",
        "win screen",
        "lose screen",
        "quit",
    };
    for (const std::string& screen : expected)
        EXPECT_TRUE(found.count(screen)) << screen << " is not reached with the keyboard";
}
}
