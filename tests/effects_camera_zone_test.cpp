#include <cfloat>
#include <memory>

#include <gtest/gtest.h>
#include <json/json.h>

#include "app/FrameDriver.h"
#include "app/StateManager.h"
#include "graphics/Camera.h"
#include "graphics/CameraZone.h"
#include "objects/BehaviorTable.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "support/TestEnv.h"
#include "support/JsonText.h"

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

// Stands in for the player's behaviour, which claims the follow mode at the start of every update.
class FollowingLevel : public iLevel
{
public:
    void Update(float dt) override
    {
        if (follow && camera.mode > FollowPlayer)
            camera.mode = FollowPlayer;
    }
    bool follow = false;
};

// A 200 x 200 zone at the origin and a 50 x 50 toucher far to its right; the frames run through
// the frame driver.
class CameraZoneScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetWorld();
        camera.Reset();
        camera.mode = Idle; // as after any frame of a running game
        savedCamera.Reset();
        if (StateManager::current != &level) // set-up may run again for each case of a table
            savedState = StateManager::current;
        StateManager::current = &level;
        // A case of a table runs set-up again: the driver it replaces goes first, so the input
        // devices it took over are handed back before the new one takes them.
        driver.reset();
        driver = std::make_unique<FrameDriver>();
    }
    void TearDown() override
    {
        driver.reset();
        StateManager::current = savedState;
        ResetWorld();
        camera.Reset();
    }

    CameraBehavior* MakeZone(const std::string& block, bool pasted = false)
    {
        auto* zoneObj = new GameObject("ZONE");
        new Transform(zoneObj, 0.0f, 0.0f, 0.0f, 200.0f, 200.0f);
        new Collider(zoneObj, ColliderKind::Box, true, true);
        ReadBehavior(zoneObj, ParseJson(block));
        if (pasted)
        {
            GameObject* copy = zoneObj->Clone();
            delete zoneObj;
            zoneObj = copy;
        }
        AddObject(zoneObj);
        return zoneObj->GetComponent<CameraBehavior>(CtBehavior);
    }

    GameObject* MakeToucher(const std::string& name)
    {
        toucher = new GameObject(name);
        toucher->SetArchetype(name);
        new Transform(toucher, 0.0f, 1000.0f, 0.0f, 50.0f, 50.0f);
        new Collider(toucher, ColliderKind::Box, false, false);
        AddObject(toucher);
        return toucher;
    }

    void MoveToucher(float x)
    {
        auto* t = toucher->GetComponent<Transform>(CtTransform);
        t->position = {x, 0.0f};
        t->dirty = true;
    }
    void Enter() { MoveToucher(0.0f); }
    void Leave() { MoveToucher(1000.0f); }
    void Frame() { driver->Step(kFrame); }

    FollowingLevel level;
    iLevel* savedState = nullptr;
    std::unique_ptr<FrameDriver> driver;
    GameObject* toucher = nullptr;
};

const char* const kRotationZone = R"({"type": 5, "Position": {"mode": 2}, "Scale": {"mode": 2},
    "Rotation": {"rot": 0.5, "mode": 0}, "Release": true})";

TEST_F(CameraZoneScene, OnlyThePlayerTriggersAZone)
{
    CameraBehavior* zone = MakeZone(kRotationZone);
    MakeToucher("BOX");
    Enter();
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FLOAT_EQ(camera.appliedRotation, 0.0f);
    EXPECT_EQ(zone->currentState, 1);
    EXPECT_EQ(savedCamera.rotation, FLT_MAX);
}

TEST_F(CameraZoneScene, RotationZoneTurnsTheViewAndPutsTheEarlierRotationBackOnRelease)
{
    for (float earlier : {0.0f, 0.2f})
    {
        SetUp();
        // Another zone (or anything else) has turned the camera already.
        SetCameraRotation(earlier);
        UpdateCamera(kFrame);
        CameraBehavior* zone = MakeZone(kRotationZone);
        MakeToucher("PLAYER");
        Enter();
        Frame();
        // The camera keeps the negated angle: the world is shown turned by +0.5.
        EXPECT_FLOAT_EQ(camera.appliedRotation, -0.5f) << "earlier " << earlier;
        Frame();
        Leave();
        Frame(); // the first frame without contact: still held
        Frame(); // the held state runs once more
        EXPECT_FLOAT_EQ(camera.appliedRotation, -0.5f);
        EXPECT_EQ(zone->currentState, 3);
        Frame(); // the release
        EXPECT_FLOAT_EQ(camera.appliedRotation, -earlier) << "earlier " << earlier;
        EXPECT_EQ(zone->currentState, 1);
        TearDown();
    }
}

TEST_F(CameraZoneScene, AnEasedMoveRefusesTheInstantZoomOnEntryAndOnRelease)
{
    MakeZone(R"({"type": 5, "Position": {"pos": [500, 0], "lerp": 50, "mode": 1},
        "Scale": {"scale": [2, 2], "mode": 0}, "Rotation": {"mode": 2}, "Release": true})");
    MakeToucher("PLAYER");
    Enter();
    Frame();
    EXPECT_EQ(camera.mode, Animating);
    EXPECT_EQ(camera.targetPosition, glm::vec2(500.0f, 0.0f));
    EXPECT_EQ(camera.viewSize, glm::vec2(1920.0f, 1018.0f));
    // It saved the zoom it then failed to change.
    EXPECT_EQ(savedCamera.zoom, glm::vec2(1.0f, 1.0f));
    Leave();
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(camera.targetPosition, glm::vec2(0.0f, 0.0f)); // heading back
    EXPECT_EQ(camera.viewSize, glm::vec2(1920.0f, 1018.0f));
}

TEST_F(CameraZoneScene, ReleasingAZoomZoneMultipliesTheViewByTheSavedZoomOfOne)
{
    MakeZone(R"({"type": 5, "Position": {"mode": 2}, "Scale": {"scale": [2, 2], "mode": 0},
        "Rotation": {"mode": 2}, "Release": true})");
    MakeToucher("PLAYER");
    Enter();
    Frame();
    EXPECT_EQ(camera.viewSize, glm::vec2(3840.0f, 2036.0f));
    Leave();
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(savedCamera.zoom, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(camera.viewSize, glm::vec2(3840.0f, 2036.0f));
}

TEST_F(CameraZoneScene, InstantPositionHoldsOneUpdateAfterContactEndsThenThePlayerTakesOver)
{
    level.follow = true;
    MakeZone(R"({"type": 5, "Position": {"pos": [300, 100], "mode": 0}, "Scale": {"mode": 2},
        "Rotation": {"mode": 2}, "Release": false})");
    MakeToucher("PLAYER");
    Enter();
    // Held from the first contact on: the follow claim never gets the camera back in between.
    for (int i = 0; i < 4; ++i)
    {
        Frame();
        EXPECT_EQ(camera.appliedPosition, glm::vec2(300.0f, 100.0f)) << "frame " << i;
    }
    Leave();
    Frame(); // the first frame without contact
    Frame(); // one more update at the zone
    EXPECT_EQ(camera.appliedPosition, glm::vec2(300.0f, 100.0f));
    Frame();
    EXPECT_EQ(camera.appliedPosition, glm::vec2(1000.0f, 0.0f)); // back on the player
}

TEST_F(CameraZoneScene, APastedZoneNeverMovesTheCamera)
{
    CameraBehavior* zone = MakeZone(R"({"type": 5, "Position": {"pos": [300, 100], "mode": 0},
        "Scale": {"scale": [2, 2], "mode": 0}, "Rotation": {"rot": 0.5, "mode": 0},
        "Release": true})", true);
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(zone->release);
    MakeToucher("PLAYER");
    Enter();
    for (int i = 0; i < 3; ++i)
        Frame();
    Leave();
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(camera.appliedPosition, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(camera.viewSize, glm::vec2(1920.0f, 1018.0f));
    EXPECT_FLOAT_EQ(camera.appliedRotation, 0.0f);
}
}
