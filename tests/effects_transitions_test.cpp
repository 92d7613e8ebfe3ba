/*
 * Checks the panels that cover the screen when a level begins or ends, and how they hold back
 * input and state switches. TransitionScene starts from an empty state, writes small level files
 * into a scoped game directory, enters them with GoToLevel and steps the frame driver. A begin
 * panel is found by name among the listed objects, while an end panel waits in levelPlacement
 * until a switch is pending. The last case skips levels and drives panels from CreateTransition
 * directly.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/Game.h"
#include "app/GenericLevel.h"
#include "app/StateManager.h"
#include "graphics/Camera.h"
#include "graphics/Color.h"
#include "graphics/Sprite.h"
#include "graphics/Text.h"
#include "graphics/Transitions.h"
#include "input/Assist.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/TestEnv.h"

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

struct Idle : iLevel
{
};

// Levels entered through GoToLevel and played frame by frame, from a quiet first state.
class TransitionScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetWorld();
        ResetInput();
        camera.Reset();
        levelPlacement.Reset();
        StateManager::previous = StateManager::next = nullptr;
        // Allocated rather than kept as a member, since the state is left to StateManager, whose
        // ReleaseAll runs in TearDown.
        StateManager::current = new Idle();
        StateManager::switchPending = StateManager::restartPending = false;
        StateManager::endTransitionListed = false;
        driver = std::make_unique<FrameDriver>();
    }
    void TearDown() override
    {
        driver.reset();
        // An end panel that was not listed is reachable just through levelPlacement, so it is
        // deleted before Reset drops the pointer. A listed one is left to the clearing of the
        // world, as deleting it here too would free it twice.
        if (levelPlacement.endTransition && !StateManager::endTransitionListed)
            delete levelPlacement.endTransition;
        levelPlacement.Reset();
        ResetWorld();
        StateManager::ReleaseAll();
        levelProgress.levelFile.clear();
        levelProgress.lastLevelFile.clear();
        camera.Reset();
    }

    // Types count from 1 in the file: 1 is a fade, 2 a slide, and 0 is used for no transition. The
    // file holds nothing but transition data, so the level brings no objects of its own.
    void WriteLevel(const std::string& file, int beginType, float beginDuration, int endType,
                    float endDuration)
    {
        dir.WriteAsset("Levels/" + file,
                       "{\"Transition Data\": {\"Begin\": {\"Type\": " + std::to_string(beginType) +
                           ", \"Duration\": " + std::to_string(beginDuration) +
                           "}, \"End\": {\"Type\": " + std::to_string(endType) +
                           ", \"Duration\": " + std::to_string(endDuration) + "}}}");
    }

    // The listed panel, if any.
    static GameObject* Panel() { return FindByName("Transition"); }
    static float PanelAlpha(GameObject* panel)
    {
        return panel->GetComponent<Sprite>(CtSprite)->fill->alpha;
    }

    ScopedGameDir dir;
    std::unique_ptr<FrameDriver> driver;
};

TEST_F(TransitionScene, FadeBeginTypesTheTitleThenFadesAndUnlocksInputWhenGone)
{
    WriteLevel("TutorialLevel.json", 1, 2.0f, 0, 0.0f);
    GoToLevel("TutorialLevel.json");

    float t = 0.0f;
    // Negative values mean not sampled yet. Each sample is taken on the first frame at or past its
    // time and then kept.
    int shownAt1_2 = -1, shownAt1_5 = -1;
    float alphaAt1_9 = -1.0f, alphaAt3 = -1.0f;
    float goneAt = -1.0f;
    while (t < 6.0f && goneAt < 0.0f)
    {
        driver->Step(kFrame);
        t += kFrame;
        // Panel and title are looked up afresh each frame because both are removed during the run,
        // and a kept pointer would outlive them.
        GameObject* panel = Panel();
        if (!panel || panel->destroy)
        {
            goneAt = t;
            break;
        }
        EXPECT_TRUE(levelPlacement.inputLocked);
        EXPECT_FALSE(inputShared.inputEnabled) << "at " << t;
        GameObject* title = FindByName("Tutorial");
        ASSERT_NE(title, nullptr) << "at " << t;
        const int shown = static_cast<int>(title->GetComponent<Sprite>(CtSprite)->GetText()->text.size());
        if (shownAt1_2 < 0 && t >= 1.2f)
            shownAt1_2 = shown;
        if (shownAt1_5 < 0 && t >= 1.5f)
            shownAt1_5 = shown;
        if (alphaAt1_9 < 0.0f && t >= 1.9f)
            alphaAt1_9 = PanelAlpha(panel);
        if (alphaAt3 < 0.0f && t >= 3.0f)
            alphaAt3 = PanelAlpha(panel);
    }
    EXPECT_EQ(shownAt1_2, 7);
    EXPECT_EQ(shownAt1_5, 8); // all eight letters within 1.5 s
    EXPECT_FLOAT_EQ(alphaAt1_9, 1.0f); // the panel waits two seconds for the title
    EXPECT_NEAR(alphaAt3, 0.5f, 0.02f); // then loses half its alpha per second
    // Two seconds of waiting plus the two-second fade from the level file.
    EXPECT_NEAR(goneAt, 4.0f, 0.1f);
    EXPECT_EQ(FindByName("Tutorial"), nullptr) << "the title goes with the panel";
    EXPECT_FALSE(levelPlacement.inputLocked);
    // The lock is cleared when the panel goes, but input is enabled again by the following step,
    // so one more is needed.
    driver->Step(kFrame);
    EXPECT_TRUE(inputShared.inputEnabled);
}

TEST_F(TransitionScene, SlideEndCoversTheScreenBeforeTheSwitchHappens)
{
    WriteLevel("SlideLevel.json", 0, 0.0f, 2, 1.0f);
    GoToLevel("SlideLevel.json");
    driver->Step(kFrame);
    GameObject* transition = levelPlacement.endTransition;
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(Panel(), nullptr) << "not listed before a switch is asked for";

    // A restart, like any switch, waits for the panel.
    StateManager::restartPending = StateManager::switchPending = true;
    const float width = camera.viewSize.x;
    float lastX = -1.0e9f;
    int frames = 0;
    while (StateManager::switchPending && frames < 300)
    {
        driver->Step(kFrame);
        ++frames;
        // The switch replaces the level and its end panel, so the old transform must not be read
        // once the switch has gone through.
        if (!StateManager::switchPending)
            break;
        auto* transform = transition->GetComponent<Transform>(CtTransform);
        EXPECT_GT(transform->position.x, lastX) << "enters from the left";
        lastX = transform->position.x;
    }
    ASSERT_FALSE(StateManager::switchPending);
    // The panel, twice the screen wide, covered the whole screen when the switch went ahead: its
    // centre had passed -0.5.
    EXPECT_GT(lastX, -0.5f);
    // The panel reaches one screen width either side of its centre, so these two checks say that
    // its left and right edges lie at or beyond the screen's.
    EXPECT_LE(lastX - width, -width * 0.5f);
    EXPECT_GE(lastX + width, width * 0.5f);
    // From -1.5 widths to the middle is 1.5 widths, which takes 1.5 s at one width per second for
    // a duration of 1.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 1.5f, 0.1f);
    // The restarted level has a fresh one of its own, waiting for the next switch.
    ASSERT_NE(levelPlacement.endTransition, nullptr);
    EXPECT_FALSE(StateManager::endTransitionListed);
    EXPECT_TRUE(TransitionStillPlaying(levelPlacement.endTransition));
    EXPECT_FLOAT_EQ(levelPlacement.endTransition->GetComponent<Transform>(CtTransform)->position.x, -1.5f * width);
}

TEST_F(TransitionScene, FadeEndWaitsUntilThePanelIsOpaque)
{
    // With reduced flashing a fade takes twice its length; the switch still waits for it.
    const struct
    {
        bool reducedFlashing;
        float seconds;
    } cases[] = {{false, 0.5f}, {true, 1.0f}};
    for (const auto& c : cases)
    {
        WriteLevel("FadeLevel.json", 0, 0.0f, 1, 0.5f);
        assist.reducedFlashing = c.reducedFlashing;
        GoToLevel("FadeLevel.json");
        driver->Step(kFrame);
        StateManager::restartPending = StateManager::switchPending = true;
        // Fetched again for each row, because entering the level anew gives it a new end panel.
        GameObject* transition = levelPlacement.endTransition;
        float lastAlpha = 0.0f;
        int frames = 0;
        while (frames < 300)
        {
            driver->Step(kFrame);
            ++frames;
            if (!StateManager::switchPending)
                break;
            // Read after the check above, so it holds the alpha of the last frame before the
            // switch.
            lastAlpha = PanelAlpha(transition);
        }
        EXPECT_GE(lastAlpha, 1.0f) << c.reducedFlashing;
        EXPECT_NEAR(static_cast<float>(frames) * kFrame, c.seconds, 0.1f) << c.reducedFlashing;
    }
    // The setting is shared state, so it is put back for whatever runs next.
    assist.Reset();
}

TEST_F(TransitionScene, LeavingALevelUnderItsBeginTransitionDoesNotLeaveTheNextOneLocked)
{
    WriteLevel("OpeningLevel.json", 2, 2.0f, 0, 0.0f);
    WriteLevel("PlainLevel.json", 0, 0.0f, 0, 0.0f);
    GoToLevel("OpeningLevel.json");
    // 30 frames are half a second of a two-second slide, so the panel still holds the lock. The
    // next level has no begin transition that could release it later.
    driver->Run(30, kFrame);
    ASSERT_TRUE(levelPlacement.inputLocked);
    // A developer key or a trigger moves on before the panel is gone.
    GoToLevel("PlainLevel.json");
    driver->Step(kFrame);
    EXPECT_FALSE(levelPlacement.inputLocked);
    EXPECT_TRUE(inputShared.inputEnabled);
}

TEST_F(TransitionScene, TypesAboveTwoAndBelowOneFade)
{
    struct Case
    {
        int kind; // the level's "Type" - 1
        int expected;
    };
    // Kinds are one less than the file's type, so type 3 arrives as 2 and type -3 as -4. A slide
    // comes from kind 1 alone; the other rows fall back to a fade.
    const Case cases[] = {{0, TtFade}, {1, TtSlide}, {2, TtFade}, {7, TtFade}, {-4, TtFade}};
    for (const Case& c : cases)
        for (bool atEnd : {false, true})
        {
            std::unique_ptr<GameObject> obj(CreateTransition(c.kind, atEnd, 1.0f, 0.0f, 0.0f, 0.0f));
            auto* behavior = obj->GetComponent<TransitionsObject>(CtBehavior);
            ASSERT_NE(behavior, nullptr);
            EXPECT_EQ(behavior->kind, c.expected) << "kind " << c.kind;
            EXPECT_EQ(obj->name, "Transition");
            EXPECT_FLOAT_EQ(obj->renderLayer, -20.0f);
            auto* transform = obj->GetComponent<Transform>(CtTransform);
            EXPECT_TRUE(transform->isHUD);
            EXPECT_EQ(transform->scale, glm::vec2(2.0f * camera.viewSize.x, camera.viewSize.y));
            // An end slide starts off screen to the left and an end fade starts transparent. Begin
            // panels start centred and opaque, already covering the screen.
            const bool slideIn = c.expected == TtSlide && atEnd;
            EXPECT_FLOAT_EQ(transform->position.x, slideIn ? -1.5f * camera.viewSize.x : 0.0f);
            const bool fadeIn = c.expected == TtFade && atEnd;
            EXPECT_FLOAT_EQ(obj->GetComponent<Sprite>(CtSprite)->fill->alpha, fadeIn ? 0.0f : 1.0f);
            // Playing a fade or slide to the end always finishes: input is never locked for good.
            for (int i = 0; i < 600 && !behavior->done; ++i)
                behavior->Update(kFrame);
            EXPECT_TRUE(behavior->done) << "kind " << c.kind;
            // The panel is updated by hand with no level around it, so the shared lock is cleared
            // here before the next one is made.
            levelPlacement.inputLocked = false;
        }
}
}
