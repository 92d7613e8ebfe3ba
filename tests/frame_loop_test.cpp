#include <chrono>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/StateManager.h"
#include "input/Assist.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Physics.h"
#include "support/GameplayFixture.h"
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

// The frame-rate cap sets the period: a 5 ms frame sleeps the rest of it, and with no cap
// (period 0) no frame sleeps.
TEST(FramePacer, PeriodIsTheShortestFrame)
{
    const struct
    {
        float period;
        float sleep;  // after a 5 ms frame; 0: none
    } cases[] = {{1.0f / 30, 1.0f / 30 - 0.005f}, {1.0f / 144, 1.0f / 144 - 0.005f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        FakeClock clock;
        FramePacer pacer;
        pacer.SetPeriod(c.period);
        pacer.Measure(clock); // the first frame sleeps a whole period
        pacer.Measure(clock); // that sleep was a whole frame: no more
        clock.slept.clear();
        clock.now += 5;
        EXPECT_NEAR(pacer.Measure(clock), 0.005f, 1e-6f);
        if (c.sleep > 0.0f)
        {
            ASSERT_EQ(clock.slept.size(), 1u) << c.period;
            EXPECT_NEAR(clock.slept[0], c.sleep, 1e-6f);
        }
        else
            EXPECT_TRUE(clock.slept.empty());
    }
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

public:
    size_t StateUpdates() const { return state.dts.size(); }
    size_t ObjectUpdates() const { return probe->dts.size(); }
    int Draws() const { return probe->draws; }

protected:
    ProbeState state;
    Probe* probe = nullptr;
    iLevel* savedState = nullptr;
};

TEST_F(FrameLoop, PauseAndConfirmationStopTimeButNotDrawing)
{
    FrameDriver driver;
    driver.Step(0.016f);
    frameLoop.paused = true;
    driver.Step(0.016f);
    frameLoop.paused = false;
    frameLoop.confirmationOpen = true;
    driver.Step(0.016f);
    frameLoop.confirmationOpen = false;
    driver.Step(0.015f);

    const std::vector<float> expected{0.016f, 0.0f, 0.0f, 0.015f};
    EXPECT_EQ(state.dts, expected);
    EXPECT_EQ(probe->dts, expected);
    EXPECT_EQ(probe->draws, 4);
    EXPECT_FLOAT_EQ(frameLoop.gameTime, 0.031f);
}

// The assist's game speed scales the simulated time inside the frame driver; the slowed time is
// split by the same rule as any other, and a paused frame stays one step of 0.
TEST_F(FrameLoop, ASlowedGameSimulatesItsShareOfTheFrameInStepsOfTheUsualLength)
{
    struct Case
    {
        int speed;
        float frameDt;
        bool pausedFrame;
        std::vector<float> steps;
    };
    const Case cases[] = {
        {100, 0.016f, false, {0.016f}},
        {50, 0.016f, false, {0.008f}},
        {50, 0.075f, false, {0.0125f, 0.0125f, 0.0125f}},
        {80, 0.075f, false, {0.015f, 0.015f, 0.015f, 0.015f}},
        {100, 0.075f, false, {0.015f, 0.015f, 0.015f, 0.015f, 0.015f}},
        {50, 0.075f, true, {0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.speed) + "% of " + std::to_string(c.frameDt));
        assist.speedPercent = c.speed;
        frameLoop.paused = c.pausedFrame;
        state.dts.clear();
        probe->dts.clear();
        FrameDriver driver;
        driver.Step(c.frameDt);
        ASSERT_EQ(state.dts.size(), c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            EXPECT_NEAR(state.dts[i], c.steps[i], 1e-6f);
            EXPECT_NEAR(probe->dts[i], c.steps[i], 1e-6f);
        }
    }
    frameLoop.paused = false;
    assist.Reset();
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

// What a frame had done when each of its steps was reported: the benchmarks time the steps from
// these reports and the screenshot tool reads the picture at the end of Present, before the swap.
struct StepSeen
{
    FrameStep step;
    size_t stateUpdates;
    size_t objectUpdates;
    int draws;
};
std::vector<StepSeen> stepsSeen;
FrameLoop* stepFixture = nullptr;

TEST_F(FrameLoop, EachStepOfTheFrameIsReportedInOrderOnceItIsDone)
{
    stepsSeen.clear();
    stepFixture = this;
    frameStepObserver = [](FrameStep step) {
        stepsSeen.push_back({step, stepFixture->StateUpdates(), stepFixture->ObjectUpdates(), stepFixture->Draws()});
    };
    FrameDriver driver;
    driver.Step(0.016f);
    frameStepObserver = nullptr;
    driver.Step(0.016f);  // nothing is reported without an observer
    stepFixture = nullptr;

    struct Expected
    {
        FrameStep step;
        size_t stateUpdates;
        size_t objectUpdates;
        int draws;
    };
    const Expected expected[] = {
        {FrameStep::Clear, 0, 0, 0},   {FrameStep::Update, 1, 1, 0}, {FrameStep::Draw, 1, 1, 1},
        {FrameStep::Post, 1, 1, 1},    {FrameStep::Present, 1, 1, 1}, {FrameStep::Swap, 1, 1, 1},
    };
    ASSERT_EQ(stepsSeen.size(), std::size(expected));
    for (size_t i = 0; i < stepsSeen.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(stepsSeen[i].step, expected[i].step);
        EXPECT_EQ(stepsSeen[i].stateUpdates, expected[i].stateUpdates);
        EXPECT_EQ(stepsSeen[i].objectUpdates, expected[i].objectUpdates);
        EXPECT_EQ(stepsSeen[i].draws, expected[i].draws);
    }
    EXPECT_EQ(state.dts.size(), 2u);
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
    EXPECT_TRUE(frameLoop.running);
    EXPECT_TRUE(frameLoop.confirmationOpen);
}
}

// Long frames, as a slow machine or the software renderer makes them, are simulated in steps no
// longer than a 60 Hz frame: nothing falls through a floor, a tap slides as far as at 60 Hz, and a
// press is taken once.
class LongFrames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.EnterLevel();
        game.Run(10);
    }

    // A floor 400 wide and 50 thick, top at y = 25, far from the level's own ground.
    void MakeThinFloor(float x)
    {
        GameObject* floor = AddArchetype("GROUND");
        Transform* t = floor->GetComponent<Transform>(CtTransform);
        t->position = glm::vec2(x, 0.0f);
        t->scale = glm::vec2(400.0f, 50.0f);
        t->dirty = true;
    }

    GameplayFixture game;
};

TEST_F(LongFrames, AFallOntoAThinFloorLandsOnItAtEveryFrameLength)
{
    constexpr float kFloorX = 5000.0f;
    constexpr float kFloorTop = 25.0f;
    MakeThinFloor(kFloorX);
    struct Body
    {
        const char* what;
        float halfHeight;
        std::vector<float> heights;
    };
    // The player is 100 tall and a box 50: a box passes through in a shorter step.
    const Body bodies[] = {
        {"player", 50.0f, {100.0f, 1000.0f, 2500.0f, 4000.0f, 6000.0f}},
        {"box", 25.0f, {100.0f, 500.0f, 1040.0f, 1500.0f, 2500.0f}},
    };
    const float frames[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.05f, kMaxFrameDt};
    for (const Body& body : bodies)
        for (float dt : frames)
            for (float height : body.heights)
            {
                const float resting = kFloorTop + body.halfHeight;
                GameObject* obj = body.halfHeight == 50.0f ? game.Player() : AddArchetype("Box");
                Transform* t = obj->GetComponent<Transform>(CtTransform);
                t->position = glm::vec2(kFloorX, resting + height);
                t->dirty = true;
                obj->GetComponent<Physics>(CtPhysics)->SetVelocity(0.0f, 0.0f);
                // The fall takes sqrt(2 h / 800) seconds; then a little longer to settle.
                const float fall = std::sqrt(2.0f * height / 800.0f) + 0.5f;
                game.driver->Run(static_cast<int>(fall / dt) + 1, dt);
                EXPECT_NEAR(t->position.y, resting, 1.0f)
                    << body.what << " falling " << height << ", frames of " << dt;
                if (obj != game.Player())
                    DestroyObject(obj);
                else
                    game.PlacePlayer(glm::vec2(0.0f, 100.0f)); // off the floor, out of the boxes' way
            }
}

TEST_F(LongFrames, ATapSlidesAsFarAtEveryFrameRate)
{
    // A tap of 'd' of about 0.12 s; the slide is measured from the last frame the key was held in
    // to where the player comes to rest.
    auto slide = [this](float dt) {
        game.PlacePlayer(glm::vec2(0.0f, 100.0f));
        game.driver->Run(30, 1.0f / 60.0f); // standing on the ground
        game.driver->input.KeyDown('d');
        float held = 0.0f;
        while (held < 0.12f)
        {
            game.driver->Step(dt);
            held += dt;
        }
        const float releasedAt = game.PlayerPosition().x;
        game.driver->input.KeyUp('d');
        game.driver->Run(static_cast<int>(3.0f / dt) + 1, dt);
        EXPECT_NEAR(game.PlayerVelocity().x, 0.0f, 0.01f) << dt;
        return game.PlayerPosition().x - releasedAt;
    };
    const float atSixty = slide(1.0f / 60.0f);
    EXPECT_GT(atSixty, 0.0f);
    EXPECT_LT(atSixty, 50.0f) << "less than a tile";
    // The steps of a 0.075 s frame are 15 ms, not 16.7: the slide may be a little shorter.
    for (float dt : {1.0f / 30.0f, 0.05f, kMaxFrameDt})
        EXPECT_NEAR(slide(dt), atSixty, 0.15f * atSixty) << "frames of " << dt;
}

TEST_F(LongFrames, APressInALongFrameIsTakenOnceAndAHeldKeyRuns)
{
    constexpr int kJumpEffect = 1;
    // A jump pressed in a long frame jumps once, and its sound plays once.
    game.ClearSounds();
    game.driver->input.KeyDown(SDLK_SPACE);
    game.driver->Step(kMaxFrameDt);
    game.driver->input.KeyUp(SDLK_SPACE);
    EXPECT_EQ(game.Heard(kJumpEffect), 1);
    EXPECT_GT(game.PlayerVelocity().y, 0.0f);
    game.driver->Run(40, kMaxFrameDt);
    EXPECT_EQ(game.Heard(kJumpEffect), 1);
    EXPECT_NEAR(game.PlayerPosition().y, 100.0f, 1.0f) << "back on the ground";

    // Held through long frames, a letter runs the player at its run speed (200), from the frame
    // after the press on.
    const float from = game.PlayerPosition().x;
    game.driver->input.KeyDown('d');
    game.driver->Run(11, kMaxFrameDt);
    EXPECT_NEAR(game.PlayerPosition().x - from, 200.0f * 10.0f * kMaxFrameDt, 1.0f);
    game.driver->input.KeyUp('d');
    game.driver->Step(kMaxFrameDt);

    // The restart key in a long frame restarts the level once, within that frame: the player is
    // back at the start and the rest of the frame already runs the restarted level.
    game.driver->Run(20, kMaxFrameDt);
    game.driver->input.KeyDown('r');
    game.driver->Step(kMaxFrameDt);
    game.driver->input.KeyUp('r');
    EXPECT_FALSE(StateManager::switchPending);
    EXPECT_NEAR(game.PlayerPosition().x, 0.0f, 1.0f);
    game.driver->Run(5, kMaxFrameDt);
    EXPECT_FALSE(StateManager::switchPending) << "restarted once";
    EXPECT_NEAR(game.PlayerPosition().x, 0.0f, 1.0f);
}
