#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/StateManager.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "support/TestEnv.h"

namespace
{
// A clock that only moves when told to; sleeping moves it too, as a real sleep would.
class FakeClock : public FrameClock
{
public:
    uint64_t Ticks() override { return now; }
    void Sleep(float seconds) override
    {
        slept.push_back(seconds);
        now += static_cast<uint64_t>(seconds * 1000.0f + 0.5f);
    }
    uint64_t now = 5000;
    std::vector<float> slept;
};

TEST(FramePacer, FirstFrameMeasuresNothing)
{
    FakeClock clock;
    FramePacer pacer;
    EXPECT_FLOAT_EQ(pacer.Measure(clock), 0.0f);
    ASSERT_EQ(clock.slept.size(), 1u);
    EXPECT_NEAR(clock.slept[0], 0.0167f, 1e-6f);
}

TEST(FramePacer, LongFrameIsCappedAndDoesNotSleep)
{
    FakeClock clock;
    FramePacer pacer;
    pacer.Measure(clock);
    clock.slept.clear();
    clock.now += 200;
    EXPECT_FLOAT_EQ(pacer.Measure(clock), 0.075f);
    EXPECT_TRUE(clock.slept.empty());
}

TEST(FramePacer, ShortFrameSleepsTheRestAndTheNextDtIncludesTheSleep)
{
    FakeClock clock;
    clock.now = 1000;
    FramePacer pacer;
    pacer.Measure(clock); // first frame, sleeps to 1017
    clock.now = 1022;
    EXPECT_NEAR(pacer.Measure(clock), 0.022f, 1e-6f);

    clock.slept.clear();
    clock.now = 1027; // a frame of 5 ms
    EXPECT_NEAR(pacer.Measure(clock), 0.005f, 1e-6f);
    ASSERT_EQ(clock.slept.size(), 1u);
    EXPECT_NEAR(clock.slept[0], 0.0117f, 1e-6f);

    clock.now += 1; // 1 ms of work after the 12 ms sleep
    EXPECT_NEAR(pacer.Measure(clock), 0.013f, 1e-6f);
}

// Records the dt that a component and a state receive, and how often the component draws.
struct Probe : Component
{
    explicit Probe(GameObject* owner) : Component(owner, CtBehavior) {}
    Component* Clone(GameObject* newOwner) const override { return new Probe(newOwner); }
    void Update(float dt) override { dts.push_back(dt); }
    void Draw() override { ++draws; }
    std::vector<float> dts;
    int draws = 0;
};

struct ProbeState : iLevel
{
    void Update(float dt) override { dts.push_back(dt); }
    void Shutdown() override { ++shutdowns; }
    std::vector<float> dts;
    int shutdowns = 0;
};

class FrameLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetWorld();
        savedState = StateManager::current;
        StateManager::current = &state;
        GameObject* obj = new GameObject("PROBE");
        probe = new Probe(obj);
        AddObject(obj);
    }
    void TearDown() override
    {
        ResetWorld();
        StateManager::current = savedState;
    }

    ProbeState state;
    Probe* probe = nullptr;
    iLevel* savedState = nullptr;
};

TEST_F(FrameLoop, PauseAndConfirmationStopTimeButNotDrawing)
{
    FrameDriver driver;
    driver.Step(0.016f);
    paused = true;
    driver.Step(0.016f);
    paused = false;
    confirmationOpen = true;
    driver.Step(0.016f);
    confirmationOpen = false;
    driver.Step(0.015f);

    const std::vector<float> expected{0.016f, 0.0f, 0.0f, 0.015f};
    EXPECT_EQ(state.dts, expected);
    EXPECT_EQ(probe->dts, expected);
    EXPECT_EQ(probe->draws, 4);
    EXPECT_FLOAT_EQ(gameTime, 0.031f);
}

// The shutdown steps taken so far, and those taken when the witness's prototype was deleted.
std::vector<std::string> steps;
std::vector<std::string> stepsWhenPrototypeDeleted;
struct StepWitness : Component
{
    explicit StepWitness(GameObject* owner) : Component(owner, CtBehavior) {}
    ~StepWitness() override { stepsWhenPrototypeDeleted = steps; }
    Component* Clone(GameObject* newOwner) const override { return new StepWitness(newOwner); }
};

TEST_F(FrameLoop, ShutdownRunsStateRendererSoundThenSave)
{
    steps.clear();
    stepsWhenPrototypeDeleted = {"not deleted"};
    // A prototype a level left in the archetype cache: its pictures hold renderer objects, so it
    // goes after the state and before the renderer.
    auto* prototype = new GameObject("PROTOTYPE");
    new StepWitness(prototype);
    ObjectManager::archetypeCache["Witness"] = prototype;

    shutdownStepObserver = [](const char* step) { steps.push_back(step); };
    ShutdownGame();
    shutdownStepObserver = nullptr;
    EXPECT_EQ(steps, (std::vector<std::string>{"state", "renderer", "sound", "save"}));
    EXPECT_EQ(state.shutdowns, 1);
    EXPECT_EQ(stepsWhenPrototypeDeleted, (std::vector<std::string>{"state"}));
    EXPECT_TRUE(ObjectManager::archetypeCache.empty());
}

TEST_F(FrameLoop, TenThousandEmptyFramesTakeWellUnderASecond)
{
    DestroyAll();
    FrameDriver driver;
    const auto start = std::chrono::steady_clock::now();
    driver.Run(10000, 1.0f / 60.0f);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration<double>(elapsed).count(), 0.5);
    EXPECT_EQ(state.dts.size(), 10000u);
}

TEST_F(FrameLoop, ClosingTheWindowAsksBeforeEndingTheLoop)
{
    ScopedGameDir dir;
    dir.WriteAsset("Objects/PanelObject.json", R"({"_Name": "Panel", "Transform": {"scale": [10, 10]}})");
    dir.WriteAsset("Levels/UI_QuitLevel.json", R"({
        "Archetypes": {"size": 1, "filenames": ["Panel"]},
        "Objects": {"Panel": {"amount": 1, "Names": ["ConfirmationWindow"], "Positions": [[0, 0]],
                              "Scales": [[1, 1]]}}})");
    AddObject(new GameObject("CURSOR")); // something to answer the window with
    FrameDriver driver;
    driver.input.Quit();
    driver.Step(0.016f);
    EXPECT_TRUE(running);
    EXPECT_TRUE(confirmationOpen);
}
}
