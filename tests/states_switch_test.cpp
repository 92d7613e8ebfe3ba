/*
 * Checks how StateManager moves from one game state to the next, by making requests, stepping
 * whole frames and reading what was called. Probe states write their calls into the shared
 * lifeLog, so a test can compare the exact order across the old and the new state. Fake
 * transitions, plugged in through the makeTransition and transitionPlaying hooks, let a test
 * decide how long an end panel holds a switch back. The manager's slots and flags, levelPlacement,
 * camera and input are shared by the whole process, so the fixture puts them back around each
 * test.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/StateManager.h"
#include "objects/Behavior.h"
#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "support/TestEnv.h"

namespace
{
// Probe destructors write here as well, so a probe deleted after a clear() still leaves a line for
// whoever reads the log next.
std::vector<std::string> lifeLog;

// A state that writes every call it receives into lifeLog, and lists one object on Init that it
// deletes on Shutdown, like a level.
struct Probe : iLevel
{
    explicit Probe(std::string name) : name(std::move(name)) {}
    // Logged apart from Shutdown and Unload, so a test can tell a state that was left, and may be
    // re-entered, from one that is gone.
    ~Probe() override { lifeLog.push_back(name + ".deleted"); }
    void Init() override
    {
        lifeLog.push_back(name + ".Init");
        // Sampled here because input is on again by the end of an ordinary switch frame; a check
        // after Step would come too late.
        inputDuringInit = inputShared.inputEnabled;
        AddObject(new GameObject(name + "_OBJECT"));
    }
    void Load() override { lifeLog.push_back(name + ".Load"); }
    // Counted and not logged, so the expected logs hold life-cycle calls only, however many frames
    // run.
    void Update(float) override { ++updates; }
    void Unload() override { lifeLog.push_back(name + ".Unload"); }
    void Shutdown() override
    {
        lifeLog.push_back(name + ".Shutdown");
        DestroyAll();
    }
    std::string name;
    int updates = 0;
    // Starts as true so that a test expecting false fails if Init never ran.
    bool inputDuringInit = true;
};

// The end transition's stand-in: a behaviour that says whether it still plays.
struct FakeTransition : Behavior
{
    using Behavior::Behavior;
    // Only the owner is handed on, so a clone starts with playing true even when its source has
    // finished.
    Component* Clone(GameObject* newOwner) const override { return new FakeTransition(newOwner); }
    bool playing = true;
};

// Serves as the transitionPlaying hook. An object without a FakeTransition counts as finished and
// would not hold a switch back; the pointer itself must not be null.
bool FakePlaying(const GameObject* transition)
{
    const FakeTransition* t = transition->GetComponent<FakeTransition>(CtBehavior);
    return t && t->playing;
}

// Serves as the makeTransition hook. Kind and duration are ignored: a fake panel plays until a
// test clears its flag, and only the name tells a begin panel from an end one.
GameObject* FakeMaker(int kind, bool atEnd, float duration)
{
    GameObject* obj = new GameObject(atEnd ? "END_TRANSITION" : "BEGIN_TRANSITION");
    // The pointer is not kept because the component belongs to obj from construction on; tests get
    // it back with GetComponent.
    new FakeTransition(obj);
    return obj;
}

class StateSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetWorld();
        ResetInput();
        SetDefaultBindings();
        lifeLog.clear();
        levelPlacement.Reset();
        makeTransition = nullptr;
        transitionPlaying = nullptr;
        camera.Reset();
        // The slots are only set to null here, nothing is deleted, so any state from an earlier
        // run must have been released by TearDown first.
        StateManager::previous = nullptr;
        StateManager::current = nullptr;
        StateManager::next = nullptr;
        StateManager::switchPending = false;
        StateManager::restartPending = false;
        StateManager::endTransitionListed = false;
    }
    void TearDown() override
    {
        // A panel the manager has not listed yet belongs to nobody else and is deleted by hand; a
        // listed one goes with the other objects, and deleting it here too would free it twice.
        // The check must come before ReleaseAll, which clears endTransitionListed.
        if (levelPlacement.endTransition && !StateManager::endTransitionListed)
            delete levelPlacement.endTransition;
        levelPlacement.Reset();
        makeTransition = nullptr;
        transitionPlaying = nullptr;
        // ReleaseAll deletes states without calling Shutdown, so the object a probe listed in Init
        // has to be cleared away separately.
        ResetWorld();
        StateManager::ReleaseAll();
        levelProgress.levelFile.clear();
        levelProgress.lastLevelFile.clear();
        // A quit request leaves this false, and the next test would inherit it.
        frameLoop.running = true;
    }

    // Starts the game in `first`, as start-up does: Load and Init, no switch pending.
    void Start(Probe* first)
    {
        StateManager::current = first;
        first->Load();
        first->Init();
        // Drops the start-up calls, so that expected logs begin with the first call the switch
        // makes.
        lifeLog.clear();
    }

    // A request for a state the test made itself, as RequestState does for a created one.
    static void Request(Probe* state)
    {
        // Overwrites whatever was requested before without deleting it; a probe replaced this way
        // stays with the test.
        StateManager::next = state;
        StateManager::switchPending = true;
    }

    ScopedGameDir dir;
    FrameDriver driver;
};

// One row of the table below. The requests are all made before a single frame, and expectedLog is
// compared whole, so an extra call fails as surely as a lost one; an empty log means that no
// switch took place.
struct SwitchCase
{
    const char* name;
    std::function<void(Probe* a, Probe* b, Probe* c)> requests;
    std::vector<std::string> expectedLog;
    int expectedCurrent;  // 0 a, 1 b, 2 c
};

TEST_F(StateSwitchTest, RequestsMadeInAFrameAreCarriedOutAtTheNextSwitchPoint)
{
    // Each row starts A and leaves B and C merely built. A normal switch takes the old state
    // through Shutdown and Unload and the new one through Load and Init, while a restart keeps the
    // state loaded and runs only Shutdown and Init.
    const SwitchCase cases[] = {
        {"a normal switch",
         [](Probe*, Probe* b, Probe*) { Request(b); },
         {"A.Shutdown", "A.Unload", "B.Load", "B.Init"},
         1},
        {"a restart",
         [](Probe*, Probe*, Probe*) { ChangeState(nullptr, GsRestart); },
         {"A.Shutdown", "A.Init"},
         0},
        {"several requests: the last one wins",
         [](Probe*, Probe* b, Probe* c) {
             // B is overwritten in the next slot before the frame, so it gets no call at all, not
             // even deletion, and the clean-up loop below deletes it.
             Request(b);
             Request(c);
         },
         {"A.Shutdown", "A.Unload", "C.Load", "C.Init"},
         2},
        {"a restart with another request restarts the current state",
         [](Probe*, Probe* b, Probe*) {
             // The restart wins although B already sits in the next slot. B is deleted during the
             // switch, between A.Shutdown and A.Init, and never loaded.
             Request(b);
             ChangeState(nullptr, GsRestart);
         },
         {"A.Shutdown", "B.deleted", "A.Init"},
         0},
        {"GsPrevious with nothing to go back to",
         [](Probe*, Probe*, Probe*) { ChangeState(nullptr, GsPrevious); },
         {},
         0},
        {"a value past the last state",
         [](Probe*, Probe*, Probe*) { ChangeState(nullptr, static_cast<GameStates>(GsAssist + 1)); },
         {},
         0},
        {"values that name no state",
         [](Probe*, Probe*, Probe*) {
             // Four calls in a row, none of which may leave a request behind: the log stays empty
             // and A simply gets its update.
             ChangeState(nullptr, GsGenericLevel);
             ChangeState(nullptr, GsNone);
             ChangeState(nullptr, static_cast<GameStates>(0));
             RequestState(static_cast<GameStates>(12));
         },
         {},
         0},
    };
    for (const SwitchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const char* const names[3] = {"A", "B", "C"};
        Probe* probes[3] = {new Probe(names[0]), new Probe(names[1]), new Probe(names[2])};
        Start(probes[0]);
        c.requests(probes[0], probes[1], probes[2]);
        driver.Step(0.016f);
        EXPECT_EQ(lifeLog, c.expectedLog);
        EXPECT_FALSE(StateManager::switchPending);
        ASSERT_EQ(StateManager::current, probes[c.expectedCurrent]);
        // Start calls no Update, so a count of 1 for a newly entered state shows that the switch
        // comes before the update within the same Step.
        EXPECT_EQ(probes[c.expectedCurrent]->updates, 1) << "the state runs in the switch frame";

        // Drop everything the case made, without the manager's help.
        for (int i = 0; i < 3; ++i)
            if (std::find(lifeLog.begin(), lifeLog.end(), std::string(names[i]) + ".deleted") ==
                lifeLog.end())
                delete probes[i];
        ResetWorld();
        // The slots still point at probes deleted just above; left as they are, ReleaseAll in
        // TearDown would delete them a second time.
        StateManager::previous = StateManager::current = StateManager::next = nullptr;
        lifeLog.clear();
    }
}

TEST_F(StateSwitchTest, OfSeveralRequestedScreensTheLastOneIsEntered)
{
    // ChangeState and RequestState are mixed on purpose: both feed the same next slot, so credits
    // and level select give way to the win screen.
    Start(new Probe("A"));
    ChangeState(nullptr, GsCredits);
    RequestState(GsLevelSelect);
    ChangeState(nullptr, GsWin);
    driver.Step(0.016f);
    EXPECT_EQ(StateManager::current->type, GsWin);
    // After a switch, next keeps pointing at the state just entered. Code that deletes the slots
    // must therefore expect two of them to hold the same pointer.
    EXPECT_EQ(StateManager::next, StateManager::current);
}

TEST_F(StateSwitchTest, GsPreviousReentersTheStateThatWasLeftAndTwoGoBackAndForth)
{
    Probe* menu = new Probe("MENU");
    Probe* options = new Probe("OPTIONS");
    Start(menu);
    Request(options);
    driver.Step(0.016f);
    // The state that was left is kept alive in previous. GsPrevious goes back to this same object
    // and does not build a new one.
    ASSERT_EQ(StateManager::previous, menu);

    lifeLog.clear();
    ChangeState(nullptr, GsPrevious);
    driver.Step(0.016f);
    EXPECT_EQ(StateManager::current, menu);
    EXPECT_EQ(StateManager::previous, options);
    EXPECT_EQ(lifeLog, (std::vector<std::string>{"OPTIONS.Shutdown", "OPTIONS.Unload",
                                                 "MENU.Load", "MENU.Init"}));

    // Going back swapped the two slots, so previous is now OPTIONS and the same request leads
    // forward again.
    ChangeState(nullptr, GsPrevious);
    driver.Step(0.016f);
    EXPECT_EQ(StateManager::current, options);
    EXPECT_EQ(StateManager::previous, menu);
}

TEST_F(StateSwitchTest, OptionsThenBackReentersTheSameMainMenuWithLoadAndInit)
{
    dir.WriteAsset("Objects/PanelObject.json",
                   R"({"_Name": "Panel", "Transform": {"scale": [10, 10]}})");
    dir.WriteAsset("Levels/MainMenuLevel.json", R"({
        "Archetypes": {"size": 1, "filenames": ["Panel"]},
        "Objects": {"Panel": {"amount": 1, "Names": ["MENU_PANEL"], "Positions": [[0, 0]],
                              "Scales": [[1, 1]]}},
        "Background Color": [0.25, 0, 0]})");
    dir.WriteAsset("Levels/OptionsScreenLevel.json", R"({
        "Archetypes": {"size": 1, "filenames": ["Panel"]},
        "Objects": {"Panel": {"amount": 1, "Names": ["OPTIONS_PANEL"], "Positions": [[0, 0]],
                              "Scales": [[1, 1]]}},
        "Background Color": [0, 0.5, 0]})");

    // Start accepts only a Probe, so this real screen is started by hand with the same steps: set
    // current, then Load, then Init.
    iLevel* menu = CreateState(GsMainMenu);
    StateManager::current = menu;
    menu->Load();
    menu->Init();
    ASSERT_NE(FindByName("MENU_PANEL"), nullptr);

    ChangeState(nullptr, GsOptions);
    driver.Step(0.016f);
    ASSERT_EQ(StateManager::current->type, GsOptions);
    EXPECT_EQ(FindByName("MENU_PANEL"), nullptr) << "the main menu deletes its objects";
    EXPECT_NE(FindByName("OPTIONS_PANEL"), nullptr);
    EXPECT_FLOAT_EQ(Renderer::screenState.backgroundColor.g, 0.0f) << "the options screen is black, whatever its file says";

    ChangeState(nullptr, GsPrevious);
    driver.Step(0.016f);
    EXPECT_EQ(StateManager::current, menu);
    EXPECT_NE(FindByName("MENU_PANEL"), nullptr) << "Init ran again";
    EXPECT_EQ(FindByName("OPTIONS_PANEL"), nullptr) << "the options screen unloaded";
    // The options screen left the background black, so a red of 0.25 shows that the menu's file
    // was applied afresh.
    EXPECT_FLOAT_EQ(Renderer::screenState.backgroundColor.r, 0.25f);
}

TEST_F(StateSwitchTest, ALevelLeftAndComeBackToReadsItsFileAgain)
{
    dir.WriteAsset("Objects/PanelObject.json",
                   R"({"_Name": "Panel", "Transform": {"scale": [10, 10]}})");
    dir.WriteAsset("Levels/CaveLevel.json", R"({
        "Archetypes": {"size": 1, "filenames": ["Panel"]},
        "Objects": {"Panel": {"amount": 1, "Names": ["ROCK"], "Positions": [[1, 1]],
                              "Scales": [[1, 1]]}}})");
    Start(new Probe("MENU"));

    GoToLevel("CaveLevel.json");
    // Both names are set by the request itself, before any frame has run.
    EXPECT_EQ(levelProgress.levelFile, "CaveLevel.json");
    EXPECT_EQ(levelProgress.lastLevelFile, "CaveLevel.json");
    driver.Step(0.016f);
    ASSERT_EQ(StateManager::current->type, GsGenericLevel);
    EXPECT_TRUE(StateManager::current->pausable);
    EXPECT_NE(FindByName("ROCK"), nullptr);

    iLevel* level = StateManager::current;
    // A probe reads no level file, so nothing it does can put ROCK or the file name back.
    Request(new Probe("OPTIONS"));
    driver.Step(0.016f);
    EXPECT_TRUE(levelProgress.levelFile.empty()) << "leaving the level forgets its file";
    EXPECT_EQ(FindByName("ROCK"), nullptr);

    ChangeState(nullptr, GsPrevious);
    driver.Step(0.016f);
    EXPECT_EQ(StateManager::current, level);
    // levelFile was empty a moment ago, so re-entering the level has to restore the name before
    // its file can be read.
    EXPECT_EQ(levelProgress.levelFile, "CaveLevel.json");
    EXPECT_NE(FindByName("ROCK"), nullptr);
}

TEST_F(StateSwitchTest, QuitEndsTheLoopAfterTheFrameWithoutASwitch)
{
    Start(new Probe("A"));
    // Takes effect inside the call: the loop flag is already down without a Step, and no switch is
    // left pending that would shut A down.
    ChangeState(nullptr, GsQuit);
    EXPECT_FALSE(frameLoop.running);
    EXPECT_FALSE(StateManager::switchPending);
}

TEST_F(StateSwitchTest, TheSwitchWaitsForTheEndTransitionWhileTheOldStateRunsOn)
{
    for (const bool restart : {false, true})
    {
        SCOPED_TRACE(restart ? "a restart" : "a normal switch");
        Probe* a = new Probe("A");
        Probe* b = new Probe("B");
        Start(a);
        transitionPlaying = FakePlaying;
        // Set by hand and not in the object list yet; the first frame that finds the switch
        // pending lists it.
        levelPlacement.endTransition = FakeMaker(0, true, 1.0f);
        FakeTransition* transition = levelPlacement.endTransition->GetComponent<FakeTransition>(CtBehavior);

        if (restart)
            ChangeState(nullptr, GsRestart);
        else
            Request(b);
        driver.Run(3, 0.016f);
        EXPECT_TRUE(StateManager::switchPending);
        EXPECT_TRUE(lifeLog.empty());
        EXPECT_EQ(a->updates, 3) << "the old state keeps running";
        EXPECT_EQ(transition->currentState, 2) << "the transition is listed and updates";
        // The panel is met on each of the three waiting frames, but may be added on the first
        // only. A second entry would have it updated, and later deleted, twice.
        EXPECT_EQ(std::count(ObjectManager::objects.begin(), ObjectManager::objects.end(),
                             levelPlacement.endTransition),
                  1)
            << "listed once however long it plays";

        // From here the panel may go at any Step, so the transition pointer must not be used after
        // the next one.
        transition->playing = false;
        driver.Step(0.016f);
        EXPECT_FALSE(StateManager::switchPending);
        EXPECT_EQ(levelPlacement.endTransition, nullptr) << "deleted with the old state's objects";
        EXPECT_EQ(StateManager::current, restart ? static_cast<iLevel*>(a) : b);

        // In the restart pass b never entered a slot, so ReleaseAll cannot reach it. In the other
        // pass b is current and a is previous, and TearDown releases both.
        if (restart)
            delete b;
        // Gives the second pass a fresh world. The framework runs TearDown once more after the
        // test body, which is why SetUp has to follow here.
        TearDown();
        SetUp();
    }
}

// While the switch waits, a file read over the old state may bring an end panel of its own and
// replace endTransition. The switch still waits for the panel it listed, and only for that one.
TEST_F(StateSwitchTest, TheSwitchWaitsOnlyForThePanelItListed)
{
    Probe* b = new Probe("B");
    Start(new Probe("A"));
    // Lets ReadLevel build a panel from the file's transition data through the fake maker.
    makeTransition = FakeMaker;
    transitionPlaying = FakePlaying;
    levelPlacement.endTransition = FakeMaker(0, true, 1.0f);
    // Kept aside because the read below replaces levelPlacement.endTransition, and the test still
    // has to finish the first panel.
    GameObject* const listed = levelPlacement.endTransition;
    Request(b);
    driver.Step(0.016f);
    ASSERT_TRUE(StateManager::switchPending);

    dir.WriteAsset("Levels/OverLevel.json", R"({"Transition Data": {"End": {"Type": 1, "Duration": 1}}})");
    ReadLevel("OverLevel.json");
    ASSERT_NE(levelPlacement.endTransition, listed) << "the read brought a panel that never plays";
    driver.Step(0.016f);
    EXPECT_TRUE(StateManager::switchPending) << "the listed panel still plays";

    // The newer panel still has playing set to true, and nothing will clear it. A switch that
    // asked endTransition instead of the listed panel would go on waiting after this.
    listed->GetComponent<FakeTransition>(CtBehavior)->playing = false;
    driver.Step(0.016f);
    EXPECT_FALSE(StateManager::switchPending);
    EXPECT_EQ(StateManager::current, b);
    EXPECT_EQ(levelPlacement.endTransition, nullptr) << "the new state has no panel until it reads its file";
}

TEST_F(StateSwitchTest, InputIsOffDuringTheSwitchAndStaysOffWhileABeginTransitionPlays)
{
    Probe* b = new Probe("B");
    Start(new Probe("A"));
    Request(b);
    driver.Step(0.016f);
    // The two checks bracket the switch: input was off while B's Init ran and is on again when the
    // frame is over.
    EXPECT_FALSE(b->inputDuringInit);
    EXPECT_TRUE(inputShared.inputEnabled);

    // A level whose file has a begin transition locks input until the transition ends.
    makeTransition = FakeMaker;
    dir.WriteAsset("Levels/OpeningLevel.json",
                   R"({"Transition Data": {"Begin": {"Type": 1, "Duration": 2}}})");
    GoToLevel("OpeningLevel.json");
    driver.Step(0.016f);
    EXPECT_TRUE(levelPlacement.inputLocked);
    EXPECT_FALSE(inputShared.inputEnabled);
    // A second frame shows that the lock holds over ordinary frames too, not just in the one that
    // made the switch.
    driver.Step(0.016f);
    EXPECT_FALSE(inputShared.inputEnabled);
    EXPECT_NE(FindByName("BEGIN_TRANSITION"), nullptr);

    levelPlacement.inputLocked = false;  // what the transition does when it ends
    // Clearing the lock does not turn input on by itself; the following frame does.
    driver.Step(0.016f);
    EXPECT_TRUE(inputShared.inputEnabled);
}

TEST_F(StateSwitchTest, TheCameraGoesBackToTheOriginUnlessItIsAnimating)
{
    struct Case
    {
        int mode;
        bool reset;
    };
    // Animating is the one mode whose camera is left alone. The others also end up in Fixed, so a
    // CursorPan camera at (640, -80) comes out Fixed at (0, 0).
    const Case cases[] = {{Animating, false}, {Fixed, true},        {Instant, true},
                          {CursorPan, true},  {FollowPlayer, true}, {Idle, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("camera mode " + std::to_string(c.mode));
        Probe* a = new Probe("A");
        Start(a);
        camera.Reset();
        camera.mode = c.mode;
        camera.position = glm::vec2(640.0f, -80.0f);
        camera.targetPosition = glm::vec2(700.0f, 0.0f);
        ChangeState(nullptr, GsRestart);
        // Called directly and not through Step, so that the values are read straight after the
        // switch, before a frame's update could move the camera.
        PerformStateSwitch();
        if (c.reset)
        {
            EXPECT_EQ(camera.position, glm::vec2(0.0f, 0.0f));
            EXPECT_EQ(camera.targetPosition, glm::vec2(0.0f, 0.0f));
            EXPECT_TRUE(camera.positionPending);
            EXPECT_EQ(camera.mode, Fixed);
        }
        else
        {
            EXPECT_EQ(camera.position, glm::vec2(640.0f, -80.0f));
            EXPECT_EQ(camera.mode, Animating);
        }
        delete a;
        // After a restart both slots can hold a, which has just been deleted; TearDown would free
        // it again.
        StateManager::current = StateManager::next = nullptr;
        ResetWorld();
    }
}

TEST_F(StateSwitchTest, TheFactoryMakesEveryStateWithItsTypeAndPausability)
{
    struct Case
    {
        GameStates value;
        bool pausable;
    };
    const Case cases[] = {{GsSplash, false},       {GsMainMenu, false}, {GsTestLevel, true},
                          {GsPresentation2, true}, {GsWin, false},      {GsLose, false},
                          {GsCredits, false},      {GsOptions, false},  {GsLevelSelect, false},
                          {GsAssist, false}};
    for (const Case& c : cases)
    {
        iLevel* state = CreateState(c.value);
        ASSERT_NE(state, nullptr) << c.value;
        EXPECT_EQ(state->type, c.value);
        EXPECT_EQ(state->pausable, c.pausable) << c.value;
        // The state was never loaded or initialised, so it is deleted with no Shutdown or Unload
        // before it.
        delete state;
    }
    // Values outside the table above give null and not some default state, so callers of
    // CreateState have to check the result.
    for (int value : {-5, -4, -3, -2, -1, 0, 11, 31})
        EXPECT_EQ(CreateState(static_cast<GameStates>(value)), nullptr) << value;
}
}

// ReleaseAll deletes each held state once however the three slots share them, with no Shutdown,
// and leaves no pending switch behind.
TEST_F(StateSwitchTest, ReleaseAllDeletesEveryHeldStateOnceAndClearsTheSwitch)
{
    struct Case
    {
        const char* name;
        int previous, current, next;  // which probe each slot holds, -1 for none
    };
    const Case cases[] = {
        {"three different states", 0, 1, 2},
        {"current also previous", 0, 0, 2},
        {"current also next (a restart)", -1, 1, 1},
        {"one state in every slot", 0, 0, 0},
        {"only current", -1, 1, -1},
        {"nothing held", -1, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        lifeLog.clear();
        const char* names[] = {"A", "B", "C"};
        Probe* probes[3] = {};
        // Builds a probe the first time its number is used and returns the same one afterwards, so
        // equal numbers in a row mean a shared pointer. The row 0, 0, 2 puts A in previous and
        // current and C in next, and never makes B.
        auto slot = [&](int i) -> iLevel* {
            if (i < 0)
                return nullptr;
            if (!probes[i])
                probes[i] = new Probe(names[i]);
            return probes[i];
        };
        StateManager::previous = slot(c.previous);
        StateManager::current = slot(c.current);
        StateManager::next = slot(c.next);
        // All four flags are raised first, so each check for false below proves that ReleaseAll
        // cleared it.
        StateManager::switchPending = StateManager::restartPending = true;
        StateManager::endTransitionListed = StateManager::nextLevelRequested = true;

        StateManager::ReleaseAll();

        std::vector<std::string> expected;
        for (int i = 0; i < 3; ++i)
            if (probes[i])
                expected.push_back(std::string(names[i]) + ".deleted");
        std::vector<std::string> got = lifeLog;
        // The order of deletion is left open, so the log is sorted; expected is built from A to C
        // and is sorted already. For the row 0, 0, 2 it holds A.deleted and C.deleted, and a stray
        // Shutdown line would make the lists differ.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << "each held state deleted once, none shut down";
        EXPECT_EQ(StateManager::previous, nullptr);
        EXPECT_EQ(StateManager::current, nullptr);
        EXPECT_EQ(StateManager::next, nullptr);
        EXPECT_FALSE(StateManager::switchPending);
        EXPECT_FALSE(StateManager::restartPending);
        EXPECT_FALSE(StateManager::endTransitionListed);
        EXPECT_FALSE(StateManager::nextLevelRequested);
    }
    lifeLog.clear();
}
