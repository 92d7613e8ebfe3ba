#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/reader.h>

#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/SaveData.h"
#include "behaviors/BehaviorReader.h"
#include "behaviors/SpeechBehavior.h"
#include "input/Input.h"
#include "objects/BehaviorTable.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "support/UiWorld.h"
#include "support/JsonText.h"
#include "ui/ButtonActions.h"
#include "ui/ButtonBehavior.h"
#include "ui/ConfirmationWindow.h"
#include "ui/TriggerBehavior.h"

namespace
{
// Tallies of one button's callbacks. The button's lambdas hold it by reference, so it must outlive
// every frame in which that button can still be called.
struct Counts
{
    int actions = 0;
    int hovers = 0;
    int unhovers = 0;
};

// A 100 x 50 ghost box listed at `at`, with a button that counts its calls.
GameObject* CountingButton(const std::string& name, glm::vec2 at, Counts& counts)
{
    GameObject* obj = new GameObject(name);
    new Transform(obj, 0.0f, at.x, at.y, 100.0f, 50.0f);
    new Collider(obj, ColliderKind::Box, true, true);
    // The argument order is action, hover, unhover; swapping two lambdas would still compile and
    // only show up as wrong tallies.
    new ButtonBehavior(
        obj, [&counts](GameObject*) { ++counts.actions; }, [&counts](GameObject*) { ++counts.hovers; },
        [&counts](GameObject*) { ++counts.unhovers; });
    AddObject(obj);
    return obj;
}

// The scale of the object called `name`, or (-1, -1) when there is none: no built scale is
// negative, so a missing object fails the comparison instead of crashing the test.
glm::vec2 ScaleOf(const std::string& name)
{
    GameObject* obj = FindByName(name);
    return obj ? obj->GetComponent<Transform>(CtTransform)->scale : glm::vec2(-1.0f, -1.0f);
}

// Gives each test a running state that may not pause, with no objects of its own, so a test lists
// just what it needs.
class ButtonTest : public UiWorld
{
protected:
    void SetUp() override
    {
        UiWorld::SetUp();
        // The world and its game folder must exist before a state is started in them.
        Start(new PlainState(false));
    }
};

TEST_F(ButtonTest, HoverRunsEveryFrameOfOverlapAndUnhoverOnceTwoFramesAfter)
{
    Counts counts;
    CountingButton("BUTTON", {0, 0}, counts);
    AddCursor({10, 5});
    // The cursor at (10, 5) lies inside the button's box, which reaches 50 to each side and 25 up
    // and down of its centre.
    driver.Run(10, 0.016f);
    EXPECT_EQ(counts.hovers, 10);
    EXPECT_EQ(counts.unhovers, 0);

    PointAt({500, 500});
    driver.Step(0.016f); // the first frame without overlap
    driver.Step(0.016f);
    // The frame that loses the overlap and the one after it are both silent; the third frame away
    // makes the single unhover call.
    EXPECT_EQ(counts.unhovers, 0);
    driver.Step(0.016f);
    EXPECT_EQ(counts.unhovers, 1);
    // Further frames away must not repeat the unhover, nor add to the ten hovers.
    driver.Run(5, 0.016f);
    EXPECT_EQ(counts.unhovers, 1);
    EXPECT_EQ(counts.hovers, 10);
    EXPECT_EQ(counts.actions, 0);
}

TEST_F(ButtonTest, OneClickActsOnceOnEveryButtonUnderTheCursor)
{
    Counts first, second, aside;
    // Boxes are centred on their position: FIRST spans x -50 to 50 and SECOND -10 to 90, so a
    // cursor at x = 20 is over both, while ASIDE starts at 350.
    CountingButton("FIRST", {0, 0}, first);
    CountingButton("SECOND", {40, 0}, second);
    CountingButton("ASIDE", {400, 0}, aside);
    AddCursor({20, 0});
    driver.Step(0.016f);

    driver.input.MouseDown(SDL_BUTTON_LEFT);
    driver.Run(5, 0.016f); // held: only the frame of the press acts
    driver.input.MouseUp(SDL_BUTTON_LEFT);
    driver.Step(0.016f);
    EXPECT_EQ(first.actions, 1);
    EXPECT_EQ(second.actions, 1);
    EXPECT_EQ(aside.actions, 0);

    // A press while input is disabled (the frame of a state switch) is no click.
    inputShared.inputEnabled = false;
    // Stays set over both frames of Click, the press and the release. The count of 1 read
    // afterwards is the one left by the earlier click.
    levelPlacement.inputLocked = true;
    Click();
    levelPlacement.inputLocked = false;
    EXPECT_EQ(first.actions, 1);
}

TEST_F(ButtonTest, DefaultHoverGrowsByAnEighthAndUnhoverRestoresTheBuiltScale)
{
    WriteLevel("MenuLevel.json", {{"Panel", "PLAY", {0, 0}, {2, 1}, R"({"type": 27, "StateName": 0})"}});
    ReadLevel("MenuLevel.json");
    AddCursor({0, 0});
    driver.Step(0.016f);
    // The 100 x 50 panel placed at scale (2, 1) is built as 200 x 50; an eighth more gives 225 x
    // 56.25.
    EXPECT_EQ(ScaleOf("PLAY"), glm::vec2(225.0f, 56.25f));
    PointAt({900, 0});
    // Three frames are the fewest that bring the unhover: two silent ones, then the call that
    // restores the scale.
    driver.Run(3, 0.016f);
    EXPECT_EQ(ScaleOf("PLAY"), glm::vec2(200.0f, 50.0f));
}

// The quit-confirmation window of the tests: a panel, a text, and the three answers.
class ConfirmationTest : public ButtonTest
{
protected:
    void SetUp() override
    {
        ButtonTest::SetUp();
        // Written before any window is opened, into the folder that the base SetUp has just made.
        // The answers lie well apart, so a click can reach only one of them.
        WriteLevel("UI_QuitLevel.json", {{"Panel", "ConfirmationWindow", {0, 600}, {3, 3}},
                                         {"Label", "ConfirmationText", {0, 700}, {1, 1}, "", "Really?"},
                                         {"Panel", "ConfirmationYes", {-300, -300}},
                                         {"Panel", "ConfirmationNo", {300, -300}},
                                         {"Panel", "ConfirmationX", {0, -600}}});
        // Lies clear of the window's parts: the panel is 300 x 150 around (0, 600) and
        // "ConfirmationNo" ends at x = 350, while this button starts at 650. If it stays silent,
        // the open window holds it back and not something lying on top.
        behind = CountingButton("PLAY", {700, 0}, counts);
        // Parked away from every button, so nothing is hovered until a test points at it.
        AddCursor({2000, 2000});
        driver.Step(0.016f);
    }

    // Runs two frames, press and release, and leaves the cursor at `at`, so a button there is
    // hovered as well as clicked.
    void ClickAt(glm::vec2 at)
    {
        PointAt(at);
        Click();
    }

    // A member, not a local of SetUp, because the button's lambdas refer to it for the whole test.
    Counts counts;
    GameObject* behind = nullptr;
};

TEST_F(ConfirmationTest, ButtonsBehindTheWindowNeitherHoverNorActUntilNoClosesIt)
{
    int guarded = 0;
    OpenConfirmation(nullptr, [&guarded](GameObject*) { ++guarded; });
    EXPECT_TRUE(frameLoop.confirmationOpen);
    // Taking the sounds here also empties the record; the pair stands for one opening of the
    // window.
    EXPECT_EQ(TakeSounds(), (std::vector<int>{11, 0}));

    ClickAt({700, 0});
    EXPECT_EQ(counts.hovers, 0);
    EXPECT_EQ(counts.actions, 0);

    ClickAt({300, -300});
    EXPECT_FALSE(frameLoop.confirmationOpen);
    EXPECT_EQ(guarded, 0);
    // Counts cannot be negative, so a sum of 0 means that each of the three is gone or marked for
    // destruction.
    EXPECT_EQ(CountNamed("ConfirmationWindow") + CountNamed("ConfirmationYes") + CountNamed("ConfirmationText"), 0);

    ClickAt({700, 0});
    // Hover runs on each frame of overlap, so only its presence is checked; the action must have
    // run exactly once.
    EXPECT_GT(counts.hovers, 0);
    EXPECT_EQ(counts.actions, 1);
}

TEST_F(ConfirmationTest, YesRunsTheGuardedActionAndLetsTheGameGoOn)
{
    int guarded = 0;
    // The guarded action is handed over at opening but must wait for the answer: it runs once, on
    // Yes.
    OpenConfirmation(nullptr, [&guarded](GameObject*) { ++guarded; });
    ClickAt({-300, -300});
    EXPECT_EQ(guarded, 1);
    EXPECT_FALSE(frameLoop.confirmationOpen);
}

TEST_F(ConfirmationTest, TheXClosesWithoutGrowing)
{
    OpenConfirmation(nullptr, [](GameObject*) {});
    ClickAt({0, -600});
    EXPECT_FALSE(frameLoop.confirmationOpen);
    EXPECT_EQ(CountNamed("ConfirmationX"), 0);
}

TEST_F(ConfirmationTest, ClosingTheGameWindowTwiceOpensOneQuitConfirmation)
{
    driver.input.Quit();
    driver.Step(0.016f);
    // The second request arrives while the window is open. It must neither stop the game nor add a
    // second set of buttons or sounds, hence one "ConfirmationYes" and one pair of sounds.
    driver.input.Quit();
    driver.Step(0.016f);
    EXPECT_TRUE(frameLoop.running);
    EXPECT_TRUE(frameLoop.confirmationOpen);
    EXPECT_EQ(CountNamed("ConfirmationYes"), 1);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{11, 0}));

    // For a window opened by a quit request, Yes is what ends the loop.
    ClickAt({-300, -300});
    EXPECT_FALSE(frameLoop.running);
}

TEST_F(ConfirmationTest, WithoutACursorToAnswerClosingTheGameWindowQuits)
{
    // No frame runs between this and the quit request, so the step that handles the quit must
    // already count the cursor as gone.
    DestroyObject(FindByName("CURSOR"));
    driver.input.Quit();
    driver.Step(0.016f);
    EXPECT_FALSE(frameLoop.running);
    EXPECT_FALSE(frameLoop.confirmationOpen);
}

TEST_F(ConfirmationTest, AWindowThatAStateSwitchRemovedNoLongerHoldsTheGame)
{
    OpenConfirmation(nullptr, [](GameObject*) {});
    // The window disappears with the old state and no answer is ever clicked. If confirmationOpen
    // stayed set, the buttons of the new state would be held back as the ones behind a window are.
    RequestState(GsLose); // a developer key while the window is open
    driver.Run(2, 0.016f);
    EXPECT_EQ(StateManager::current->type, GsLose);
    EXPECT_FALSE(frameLoop.confirmationOpen);
}

// Buttons read from "Behavior" blocks, clicked once; each case says what the click must do.
TEST_F(ButtonTest, ButtonKindsFromTheirBlocks)
{
    // `before` may be null; it prepares progress or save data before the button is read from its
    // block. `check` runs after the one frame that holds the press.
    struct Case
    {
        const char* what;
        std::string block;
        std::function<void()> before;
        std::function<void()> check;
    };
    auto noSwitch = [] { EXPECT_FALSE(StateManager::switchPending); };
    const std::vector<Case> cases = {
        {"a state button with StateName 0 only clicks", R"({"type": 27, "StateName": 0})", nullptr,
         [&] {
             noSwitch();
             EXPECT_EQ(TakeSounds(), (std::vector<int>{0}));
         }},
        {"a state button", R"({"type": 27, "StateName": 6})", nullptr,
         [] { EXPECT_EQ(StateManager::next->type, GsLose); }},
        {"the options by name", R"({"type": 8, "Level": "GsOptions"})", nullptr,
         [] { EXPECT_EQ(StateManager::next->type, GsOptions); }},
        {"the credits", R"({"type": 15})", nullptr, [] { EXPECT_EQ(StateManager::next->type, GsCredits); }},
        {"a level file", R"({"type": 8, "Level": "Cave"})", nullptr,
         [] {
             // The file name is the block's "Level" with "Level.json" added. The index is still
             // the 2 that the loop sets for each case, since a level chosen by file does not move
             // it.
             EXPECT_EQ(StateManager::next->type, GsGenericLevel);
             EXPECT_EQ(levelProgress.levelFile, "CaveLevel.json");
             EXPECT_EQ(levelProgress.currentLevelIndex, 2) << "the index stays";
         }},
        {"continue with all but the last level finished plays the last", R"({"type": 10})",
         [] { SaveData::root["Top"] = 4u; },
         [] {
             // "Top" serves as an index into the level list: 4 picks the fifth and last entry,
             // "Five".
             EXPECT_EQ(levelProgress.levelFile, "FiveLevel.json");
             EXPECT_EQ(levelProgress.currentLevelIndex, 4);
         }},
        {"continue with every level finished plays the last again", R"({"type": 10})",
         [] { SaveData::root["Top"] = 5u; },
         [] {
             // Here "Top" is 5, one past the last index of five levels, so it is held at 4.
             EXPECT_EQ(levelProgress.levelFile, "FiveLevel.json");
             EXPECT_EQ(levelProgress.currentLevelIndex, 4);
         }},
        {"continue with Top", R"({"type": 10})", [] { SaveData::root["Top"] = 1u; },
         [] { EXPECT_EQ(levelProgress.levelFile, "TwoLevel.json"); }},
        {"continue before any progress is inert", R"({"type": 10})", nullptr,
         [&] {
             // The cursor is over the button, and the default hover would have made it 112.5 x
             // 56.25; an inert button does not grow.
             noSwitch();
             EXPECT_EQ(ScaleOf("BUTTON"), glm::vec2(100.0f, 50.0f)) << "hover keeps the built scale";
         }},
        {"the next level", R"({"type": 18})", [] { levelProgress.currentLevelIndex = 1; },
         [] {
             // From index 1 the next is 2, "Three". The index moves at the click, before the
             // switch takes place.
             EXPECT_EQ(levelProgress.levelFile, "ThreeLevel.json");
             EXPECT_EQ(levelProgress.currentLevelIndex, 2);
         }},
        {"the next level after the last is the credits", R"({"type": 18})", [] { levelProgress.currentLevelIndex = 4; },
         [] { EXPECT_EQ(StateManager::next->type, GsCredits); }},
        {"fullscreen", R"({"type": 29})", nullptr,
         [] { EXPECT_NE(DebugFlags & DebugFlag::ToggleFullscreen, 0u); }},
        {"restart asks first", R"({"type": 25})", nullptr,
         [] {
             // The click only opens the window; restartFromStart must stay false as long as Yes
             // has not been pressed.
             EXPECT_TRUE(frameLoop.confirmationOpen);
             EXPECT_FALSE(levelProgress.restartFromStart);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // TearDown comes first because the framework has already run SetUp once and will run
        // TearDown once more at the end; this order keeps the two paired.
        TearDown();
        SetUp();
        // Set after SetUp and for each case, because the cases change the index and must not
        // depend on the order of the table.
        levelCatalog.levelList = {"One", "Two", "Three", "Four", "Five"};
        levelProgress.currentLevelIndex = 2;
        levelProgress.restartFromStart = false;
        WriteLevel("UI_QuitLevel.json", {{"Panel", "ConfirmationYes", {-300, -300}}});
        // Runs ahead of ReadLevel, so a button that looks at the progress while it is being built
        // finds the case's values.
        if (c.before)
            c.before();
        WriteLevel("MenuLevel.json", {{"Panel", "BUTTON", {0, 0}, {1, 1}, c.block}});
        ReadLevel("MenuLevel.json");
        AddCursor({0, 0});
        // Drops whatever was heard so far, so that a check sees only the sounds of the click.
        TakeSounds();
        // A single frame instead of Click(), whose second frame could already carry out the
        // switch: the checks read StateManager::next and switchPending while the request is still
        // waiting.
        driver.input.MouseDown(SDL_BUTTON_LEFT);
        driver.Step(0.016f);
        driver.input.MouseUp(SDL_BUTTON_LEFT);
        c.check();
    }
}

TEST_F(ButtonTest, TheNextLevelIsAskedForOncePerState)
{
    levelCatalog.levelList = {"One", "Two", "Three"};
    levelProgress.currentLevelIndex = 0;
    GameObject* obj = new GameObject("NEXT");
    new Transform(obj, 0.0f, 0.0f, 0.0f, 100.0f, 50.0f);
    new Collider(obj, ColliderKind::Box, true, true);
    // A block without a "type" attaches no behaviour, so the object can still take the real one
    // below.
    ReadBehavior(obj, Json::Value(Json::objectValue)); // nothing
    Json::Value block;
    block["type"] = 18;
    ReadBehavior(obj, block);
    AddObject(obj);
    AddCursor({0, 0});
    driver.input.MouseDown(SDL_BUTTON_LEFT);
    driver.Step(0.016f);
    // Without the guard this call would move the index on to 2 and ask for "ThreeLevel.json",
    // skipping a level.
    nextLevelAction(obj); // a second press before the switch
    EXPECT_EQ(levelProgress.currentLevelIndex, 1);
    EXPECT_EQ(levelProgress.levelFile, "TwoLevel.json");
}

TEST_F(ButtonTest, NewGameForgetsProgressButKeepsTheBindings)
{
    levelCatalog.levelList = {"One", "Two"};
    levelProgress.currentLevelIndex = 1;
    // Three kinds of saved data: the progress in "Top" and "Levels" must go, the key bindings must
    // stay.
    SaveData::root["Top"] = 2u;
    SaveData::root["Levels"][1]["Score"] = 40;
    SaveData::root["Button Controls"][0] = 32;
    WriteLevel("UI_QuitLevel.json", {{"Panel", "ConfirmationWindow", {0, 600}},
                                     {"Panel", "ConfirmationYes", {-300, -300}}});
    WriteLevel("MenuLevel.json", {{"Panel", "NEW_GAME", {0, 0}, {1, 1}, R"({"type": 9})"}});
    // Confirming a new game starts the first level of the list, so its file has to be there to
    // load.
    WriteLevel("OneLevel.json", {{"Box", "GROUND", {0, -300}}});
    ReadLevel("MenuLevel.json");
    AddCursor({0, 0});
    Click();
    ASSERT_TRUE(frameLoop.confirmationOpen);
    PointAt({-300, -300});
    // Yes asks for the level in the frame of the press; by the end of Click's release frame the
    // switch is done, so the current state can be checked at once.
    Click();
    EXPECT_FALSE(frameLoop.confirmationOpen);
    EXPECT_EQ(CountNamed("ConfirmationWindow"), 0);
    EXPECT_EQ(levelProgress.currentLevelIndex, 0);
    EXPECT_EQ(StateManager::current->type, GsGenericLevel);
    EXPECT_EQ(levelProgress.lastLevelFile, "OneLevel.json");
    // Compares the complete set of top-level keys, so a leftover or an added key fails as well as
    // lost bindings.
    EXPECT_EQ(SaveData::root.getMemberNames(), (std::vector<std::string>{"Button Controls"}));
}

// A player stand-in: a ghost box of archetype "PLAYER".
GameObject* Player(glm::vec2 at)
{
    GameObject* obj = new GameObject("PLAYER");
    obj->SetArchetype("PLAYER");
    new Transform(obj, 0.0f, at.x, at.y, 50.0f, 50.0f);
    new Collider(obj, ColliderKind::Box, false, true);
    AddObject(obj);
    return obj;
}

// A 100 x 100 ghost box with no behaviour yet; the caller attaches the trigger. A 50 x 50 player
// touches it while the centres are less than 75 apart on both axes.
GameObject* TriggerBox(glm::vec2 at)
{
    GameObject* obj = new GameObject("TRIGGER");
    new Transform(obj, 0.0f, at.x, at.y, 100.0f, 100.0f);
    new Collider(obj, ColliderKind::Box, true, true);
    AddObject(obj);
    return obj;
}

TEST_F(ButtonTest, ATriggerFiresEveryFrameFromItsDelayAfterTheFirstTouch)
{
    int calls = 0;
    GameObject* trigger = TriggerBox({0, 0});
    new TriggerBehavior(trigger, [&calls] { ++calls; }, 0.5f, false);
    GameObject* player = Player({1000, 0});
    const float dt = 1.0f / 64.0f; // one update a frame, and exact: 32 of them are half a second
    driver.Run(3, dt);

    // The position is written straight into the Transform, so `dirty` has to be set by hand with
    // it.
    player->GetComponent<Transform>(CtTransform)->position = glm::vec2(10, 0);
    player->GetComponent<Transform>(CtTransform)->dirty = true;
    driver.Step(dt); // the first touch
    player->GetComponent<Transform>(CtTransform)->position = glm::vec2(1000, 0);
    player->GetComponent<Transform>(CtTransform)->dirty = true;
    driver.Step(dt); // armed
    // The player has already left: the countdown needs one touch, not a stay. 31 frames of 1/64 s
    // make 0.484 s, just short of the delay, and the 32nd completes the half second.
    driver.Run(31, dt);
    EXPECT_EQ(calls, 0) << "not before half a second";
    driver.Step(dt);
    EXPECT_EQ(calls, 1);
    driver.Run(4, dt);
    EXPECT_EQ(calls, 5) << "every frame from then on, the player gone or not";
    // The trigger was built with false as its last argument, so firing must not mark it for
    // destruction.
    EXPECT_FALSE(trigger->destroy);
}

// A trigger without "Destroy" that spawns an object or queues speech added one more on every
// frame the player stood in it, without end. It fires once per touch: once after its delay, then
// again only after the player has left it and come back. A copy (a pasted trigger) does the same.
TEST_F(ButtonTest, TriggersThatAddObjectsOrSpeechFireOncePerTouch)
{
    // Static because `fired` is a plain function pointer: its lambdas cannot capture, but they can
    // reach a static local.
    static int speeches = 0;
    struct Case
    {
        const char* what;
        const char* block;
        int (*fired)();
    };
    const Case cases[] = {
        {"spawn", R"({"type": 21, "Trigger_Type": 1, "Target": "Box", "Target2": "SPAWNED", "Time": 0.25})",
         [] { return CountArchetype("Box"); }},
        {"speech", R"({"type": 21, "Trigger_Type": 4, "Target": "SPEAKER", "Target2": "Hello", "Time": 0.25})",
         [] { return speeches; }},
    };
    for (const Case& c : cases)
    {
        for (const bool pasted : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (pasted ? ", a copy" : ""));
            TearDown();
            SetUp();
            // Being static, the count would otherwise carry over from the previous round.
            speeches = 0;
            speechLineQueue = [](GameObject*, const std::vector<std::string>&) { ++speeches; };
            GameObject* speaker = new GameObject("SPEAKER");
            new Transform(speaker, 0.0f, 5000.0f, 0.0f, 10.0f, 10.0f);
            AddObject(speaker);
            Json::Value block;
            ASSERT_TRUE(TryParseJson(c.block, block));
            GameObject* trigger = TriggerBox({0, 0});
            ASSERT_NE(ReadBehavior(trigger, block), nullptr);
            if (pasted)
            {
                // Cloned after the block was read, so the behaviour is copied too. The original is
                // destroyed before any frame runs, which leaves only the copy to fire.
                GameObject* copy = trigger->Clone();
                DestroyObject(trigger);
                AddObject(copy);
            }
            GameObject* player = Player({0, 0});
            auto moveTo = [player](float x) {
                player->GetComponent<Transform>(CtTransform)->position = glm::vec2(x, 0);
                player->GetComponent<Transform>(CtTransform)->dirty = true;
            };
            // The delay of 0.25 s is about five frames. The frame counts below stay well away from
            // that limit, so rounding of 0.05 cannot change the result.
            const float dt = 0.05f;
            driver.Run(60, dt);  // three seconds standing in it
            EXPECT_EQ(c.fired(), 1) << "once for the first touch";
            moveTo(1000);
            driver.Run(3, dt);
            EXPECT_EQ(c.fired(), 1);
            moveTo(10);
            // About 0.15 s after coming back, still under the delay; the 40 frames that follow add
            // two seconds, enough for several firings if the trigger repeated.
            driver.Run(3, dt);
            EXPECT_EQ(c.fired(), 1) << "not before its delay";
            driver.Run(40, dt);
            EXPECT_EQ(c.fired(), 2) << "once more for the second touch";
        }
    }
    // The hook is global and outlives the test, so later tests must not find this counter in it.
    speechLineQueue = nullptr;
}

// The five scripting functions, read from trigger blocks and fired by a touch of the player.
TEST_F(ButtonTest, TriggerKindsFromTheirBlocks)
{
    struct Case
    {
        const char* what;
        const char* block;
        std::function<void()> check;
    };
    // Looks the object up at the moment of the check. The table is built once, but every case
    // makes new objects, so a stored pointer would go stale.
    auto named = [](const char* name) { return FindByName(name); };
    const std::vector<Case> cases = {
        {"destroy", R"({"type": 21, "Trigger_Type": 0, "Target": "VICTIM", "Destroy": 1})",
         [&] {
             // A destroyed object may be gone from the list already or still be there with its
             // mark; both count.
             EXPECT_TRUE(named("VICTIM") == nullptr || named("VICTIM")->destroy);
             EXPECT_TRUE(named("TRIGGER") == nullptr || named("TRIGGER")->destroy) << "Destroy removes it";
         }},
        {"spawn", R"({"type": 21, "Trigger_Type": 1, "Target": "Box", "Target2": "SPAWNED", "Destroy": 1})",
         [&] {
             // Ends only this lambda, which is enough to keep the next line from following a null
             // pointer.
             ASSERT_NE(named("SPAWNED"), nullptr);
             EXPECT_EQ(named("SPAWNED")->archetype, "Box");
         }},
        {"start a behaviour", R"({"type": 21, "Trigger_Type": 2, "Target": "VICTIM", "Destroy": 1})",
         [&] { EXPECT_EQ(named("VICTIM")->GetComponent<Behavior>(CtBehavior)->nextState, 1); }},
        {"ghost", R"({"type": 21, "Trigger_Type": 3, "Target": "VICTIM", "Bool": true, "Destroy": 1})",
         [&] { EXPECT_TRUE(named("VICTIM")->GetComponent<Collider>(CtCollider)->isGhost); }},
        {"speech, empty lines kept", R"({"type": 21, "Trigger_Type": 4, "Target": "VICTIM", "Target2": "a\n\nb", "Destroy": 1})",
         [&] { EXPECT_NE(named("SPOKEN_3_ab"), nullptr); }},
        {"a missing target does nothing", R"({"type": 21, "Trigger_Type": 0, "Target": "NOBODY", "Destroy": 1})",
         [&] { EXPECT_NE(named("VICTIM"), nullptr); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        speechLineQueue = [](GameObject* speaker, const std::vector<std::string>& lines) {
            // Leaves the result in the speaker's name, where the check can find it. "a", an empty
            // line and "b" make three lines and the name "SPOKEN_3_ab"; if the empty one were
            // dropped there would be two and no renaming.
            if (lines.size() == 3)
                speaker->SetName("SPOKEN_3_" + lines[0] + lines[1] + lines[2]);
        };
        GameObject* victim = new GameObject("VICTIM");
        // Far from the trigger and the player, so only the trigger's function can affect it.
        new Transform(victim, 0.0f, 5000.0f, 0.0f, 10.0f, 10.0f);
        // Built solid, so that the "ghost" case sees a real change of isGhost.
        new Collider(victim, ColliderKind::Box, true, false);
        new Behavior(victim, 4, 4);
        AddObject(victim);
        Json::Value block;
        ASSERT_TRUE(TryParseJson(c.block, block));
        GameObject* trigger = TriggerBox({0, 0});
        ASSERT_NE(ReadBehavior(trigger, block), nullptr);
        Player({0, 0});
        // These blocks give no "Time", so a few frames are enough for the touch to be noticed and
        // the function to run.
        driver.Run(4, 0.016f);
        c.check();
    }
    speechLineQueue = nullptr;

    GameObject* obj = TriggerBox({0, 0});
    Json::Value unknownKind;
    unknownKind["type"] = 21;
    // One past the kinds 0 to 4 of the table: such a block must give no behaviour at all.
    unknownKind["Trigger_Type"] = 5;
    EXPECT_EQ(ReadBehavior(obj, unknownKind), nullptr);
}
}
