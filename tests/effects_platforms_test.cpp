/*
 * Builds moving, timed and fading platforms from JSON behaviour blocks, runs whole frames, and
 * reads back state numbers, positions, collider flags, alpha and recorded sounds. The
 * PlatformScene fixture installs an empty level, an idle camera and a sound observer, and its
 * Frame steps the driver by a sixtieth of a second. FadeScene adds a clock so that cases can be
 * timed in seconds. Some table cases call SetUp and TearDown around each row, so both must stand
 * being run repeatedly. The last case uses GameplayFixture and its player instead.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "app/FrameDriver.h"
#include "app/StateManager.h"
#include "audio/SoundEmitter.h"
#include "behaviors/DynamicBehavior.h"
#include "behaviors/FadeBehavior.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "behaviors/TimerBehavior.h"
#include "graphics/Camera.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Sprite.h"
#include "objects/BehaviorTable.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "support/GameplayFixture.h"
#include "support/TestEnv.h"
#include "support/JsonText.h"

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

// Aliases of the sounds reported since the last SetUp, in order. The list sits outside the fixture
// because Hear is a plain function with no fixture object to write to.
std::vector<int> heard;
void Hear(const GameObject*, int alias)
{
    heard.push_back(alias);
}

// Adds 1 or 0 per entry, so a list of 5, 7, 5 gives 2 for alias 5. Counting does not clear the
// list, which makes later counts within a case cumulative.
int Heard(int alias)
{
    int n = 0;
    for (int a : heard)
        n += a == alias;
    return n;
}

struct QuietLevel : iLevel
{
};

// Platforms built from behaviour blocks as the readers build them, a "CURSOR" that the platforms'
// sounds play through, and frames run by the frame driver with the camera at the origin.
class PlatformScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetWorld();
        camera.Reset();
        camera.mode = CameraMode::Idle;
        timerShared.Reset();
        heard.clear();
        soundObserver = Hear;
        // When SetUp runs twice without a TearDown between, current already points at this
        // fixture's own level. Saving that would lose the earlier state and leave TearDown
        // restoring a pointer to an object about to be destroyed.
        if (StateManager::current != &level) // set-up may run again for each case of a table
            savedState = StateManager::current;
        StateManager::current = &level;
        auto* cursor = new GameObject("CURSOR");
        new SoundEmitter(cursor);
        AddObject(cursor);
        // A case of a table runs set-up again: the driver it replaces goes first, so the input
        // devices it took over are handed back before the new one takes them.
        driver.reset();
        driver = std::make_unique<FrameDriver>();
    }
    void TearDown() override
    {
        driver.reset();
        soundObserver = nullptr;
        // The level is a member and dies with the fixture, so the shared pointer must stop
        // referring to it here. A second TearDown stores the same saved value again.
        StateManager::current = savedState;
        ResetWorld();
        camera.Reset();
    }

    // A 200 x 20 platform at `at` that moves as a static body with mass, with trigger-only dust.
    GameObject* MakePlatform(const std::string& block, glm::vec2 at, float mass = 1.0f)
    {
        // Components attach to the owner passed to their constructors, which is why the results of
        // new are dropped and later fetched with GetComponent. Travelling platforms take the
        // default mass of 1; the timed and fading ones pass 0.
        auto* obj = new GameObject("PLATFORM");
        obj->SetArchetype("Platform");
        obj->startPosition = at;
        new Transform(obj, 0.0f, at.x, at.y, 200.0f, 20.0f);
        new Sprite(obj, 1, false, glm::vec3(0.5f), glm::vec3(0.0f));
        ReadBehavior(obj, ParseJson(block));
        new Physics(obj, false, mass);
        new Collider(obj, ColliderKind::Box, true, false);
        ParticleSettings dust;
        dust.triggerOnly = true;
        dust.count = 2;
        dust.cycle = 0.1f;
        dust.lifetime = 0.2f;
        dust.colors = {{1.0f, 1.0f, 1.0f}};
        new ParticleEmitter(obj, dust);
        AddObject(obj);
        return obj;
    }

    // A ghost that touches whatever it overlaps without being pushed.
    GameObject* MakeToucher(const std::string& archetype, glm::vec2 at)
    {
        auto* obj = new GameObject(archetype);
        obj->SetArchetype(archetype);
        new Transform(obj, 0.0f, at.x, at.y, 50.0f, 50.0f);
        new Collider(obj, ColliderKind::Box, false, true);
        AddObject(obj);
        return obj;
    }

    static glm::vec2 PositionOf(GameObject* obj)
    {
        return obj->GetComponent<Transform>(CtTransform)->position;
    }
    static bool Listed(GameObject* obj)
    {
        // Compares addresses without reading through obj, so it can be asked about an object that
        // has already been removed.
        for (GameObject* o : ObjectManager::objects)
            if (o == obj)
                return true;
        return false;
    }
    void Frame() { driver->Step(kFrame); }

    QuietLevel level;
    iLevel* savedState = nullptr;
    std::unique_ptr<FrameDriver> driver;
};

TEST_F(PlatformScene, ArrivesWithinOneTwentiethOfItsSpeedAndSnapsOntoTheWaypoint)
{
    // "Speeds" 3: 300 units per second, so it arrives when less than 15 units away.
    GameObject* obj = MakePlatform(R"({"type": 1, "Size": 2, "Speeds": [3, 3],
        "Durations": [0.5, 0.5], "Positions": [[4.37, 0], [0, 0]]})", {0.0f, 0.0f});
    auto* platform = obj->GetComponent<DynamicBehavior>(CtBehavior);
    ASSERT_NE(platform, nullptr);
    const glm::vec2 stop(437.0f, 0.0f);

    // At 5 units a frame, 437 shrinks to 17 after 84 moves and 12 after 85, so no plain step lands
    // on the stop and the final 0 has to come from the snap. The list begins with the distance
    // before the first frame and ends 17, 12, 0.
    std::vector<float> distances{glm::length(stop - PositionOf(obj))};
    int frames = 0;
    while (platform->currentState != 3 && frames < 200)
    {
        Frame();
        ++frames;
        distances.push_back(glm::length(stop - PositionOf(obj)));
    }
    ASSERT_EQ(platform->currentState, 3);
    EXPECT_EQ(PositionOf(obj), stop); // exactly on it
    // The arrival update read the position left by the frame before.
    const size_t n = distances.size();
    EXPECT_LT(distances[n - 2], 15.0f);
    EXPECT_GE(distances[n - 3], 15.0f);
    EXPECT_FLOAT_EQ(platform->waitTimer, 0.5f);
    EXPECT_EQ(obj->GetComponent<Physics>(CtPhysics)->velocity, glm::vec2(0.0f, 0.0f));

    // It rests half a second, then heads for the next stop.
    for (int i = 0; i < 28; ++i)
        Frame();
    // Half a second is 30 frames: 28 fall short of it and, with the 4 that follow, 32 pass it.
    EXPECT_EQ(platform->currentState, 3);
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(platform->target, 1);
    EXPECT_EQ(platform->currentState, 2);
    EXPECT_LT(PositionOf(obj).x, stop.x);
}

TEST_F(PlatformScene, APlatformStandingOnItsFirstStopWaitsFromItsSecondUpdate)
{
    // Block positions are world units divided by 100, so the first stop [2, 3] is exactly where
    // the platform is built. It therefore goes from state 1 to waiting without a leg in state 2,
    // and its zero durations must not send it on to the second stop.
    GameObject* obj = MakePlatform(R"({"type": 1, "Size": 2, "Speeds": [1, 1],
        "Durations": [0, 0], "Positions": [[2, 3], [5, 3]]})", {200.0f, 300.0f});
    auto* platform = obj->GetComponent<DynamicBehavior>(CtBehavior);
    auto* collider = obj->GetComponent<Collider>(CtCollider);
    Frame();
    EXPECT_EQ(platform->currentState, 1);
    // The collider was built solid, so the ghost flag seen here was set during the first frame. It
    // must be off again once the platform has settled.
    EXPECT_TRUE(collider->isGhost);
    Frame();
    EXPECT_EQ(platform->currentState, 4);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(platform->currentState, 4);
    EXPECT_FALSE(collider->isGhost);
    EXPECT_EQ(PositionOf(obj), glm::vec2(200.0f, 300.0f));
}

TEST_F(PlatformScene, AnOnContactPlatformStartsOnlyForThePlayerTwoUpdatesAfterTheTouch)
{
    const char* block = R"({"type": 1, "Size": 1, "onContact": true, "Speeds": [2],
        "Durations": [1], "Positions": [[3, 0]]})";
    GameObject* obj = MakePlatform(block, {0.0f, 0.0f});
    auto* platform = obj->GetComponent<DynamicBehavior>(CtBehavior);
    // The platform reaches 10 units above its centre and the toucher 25 below its own, so centres
    // 20 apart overlap by 15.
    GameObject* box = MakeToucher("Box", {0.0f, 20.0f});
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(platform->currentState, 4) << "a box's touch does not start it";
    EXPECT_EQ(PositionOf(obj), glm::vec2(0.0f, 0.0f));

    // The box has to go first; with both on the platform, the start could not be put down to the
    // player's touch.
    DestroyObject(box);
    MakeToucher("PLAYER", {0.0f, 20.0f});
    Frame(); // the touch
    EXPECT_EQ(platform->nextState, 1);
    Frame(); // still waiting; commits the start
    EXPECT_EQ(platform->currentState, 1);
    Frame(); // the leg starts
    EXPECT_EQ(platform->currentState, 2);
    EXPECT_FLOAT_EQ(obj->GetComponent<Physics>(CtPhysics)->velocity.x, 200.0f);
}

TEST_F(PlatformScene, TheMovingSoundPlaysOncePerLegAndOnlyOnScreenWhileDustFollowsEveryMove)
{
    const char* route = R"({"type": 1, "Size": 2, "Speeds": [3, 3], "Durations": [0.1, 0.1],
        "Positions": [[%X1, 0], [%X0, 0]]})";
    auto block = [&](float x0, float x1) {
        std::string b = route;
        // Each marker is found by its text, so the longer number put in for the first does not
        // upset the second. A world x of 6300 becomes 63.000000 in the block.
        b.replace(b.find("%X1"), 3, std::to_string(x1 / 100.0f));
        b.replace(b.find("%X0"), 3, std::to_string(x0 / 100.0f));
        return b;
    };
    GameObject* seen = MakePlatform(block(0.0f, 300.0f), {0.0f, 0.0f});
    GameObject* unseen = MakePlatform(block(6000.0f, 6300.0f), {6000.0f, 0.0f});
    auto* seenDust = seen->GetComponent<ParticleEmitter>(CtParticleEmitter);
    auto* unseenDust = unseen->GetComponent<ParticleEmitter>(CtParticleEmitter);

    // Legs of about a second each, with short rests.
    int dustWhileMoving = 0, movingFrames = 0, legs = 0, unseenLegs = 0;
    int lastState = 0, lastUnseenState = 0;
    for (int i = 0; i < 200; ++i)
    {
        Frame();
        const int state = seen->GetComponent<DynamicBehavior>(CtBehavior)->currentState;
        const int unseenState = unseen->GetComponent<DynamicBehavior>(CtBehavior)->currentState;
        // Counts entries into state 2 rather than frames spent in it. A leg of 300 units at 300
        // per second takes about 60 frames and a rest 6, so 200 frames hold three full legs and
        // the start of a fourth.
        legs += state == 2 && lastState != 2;
        unseenLegs += unseenState == 2 && lastUnseenState != 2;
        lastState = state;
        lastUnseenState = unseenState;
        if (state == 2)
        {
            ++movingFrames;
            dustWhileMoving += seenDust->particles.empty() ? 0 : 1;
        }
        EXPECT_TRUE(unseenDust->particles.empty());
    }
    EXPECT_EQ(legs, 4);
    EXPECT_EQ(unseenLegs, 4) << "the platform off screen travels all the same";
    EXPECT_EQ(Heard(kMovingPlatformSound), legs) << "one per leg of the visible platform only";
    EXPECT_GT(movingFrames, 150);
    EXPECT_GE(dustWhileMoving, movingFrames - 2);
}

TEST_F(PlatformScene, AMovingPlatformCarriesWhatStandsOnIt)
{
    GameObject* obj = MakePlatform(R"({"type": 1, "Size": 2, "Speeds": [2, 2],
        "Durations": [0, 0], "Positions": [[10, 0], [0, 0]]})", {0.0f, 0.0f});
    auto* rider = new GameObject("CRATE");
    rider->SetArchetype("Box");
    // Half of 20 plus half of 50 puts the crate's centre at 35, resting on the platform's top
    // without overlapping it.
    new Transform(rider, 0.0f, 0.0f, 35.0f, 50.0f, 50.0f);
    new Physics(rider, true, 1.0f);
    new Collider(rider, ColliderKind::Box, false, false);
    AddObject(rider);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_GT(PositionOf(obj).x, 150.0f);
    EXPECT_NEAR(PositionOf(rider).x, PositionOf(obj).x, 10.0f) << "carried along";
    EXPECT_NEAR(PositionOf(rider).y, 35.0f, 2.0f) << "still on top";
}

TEST_F(PlatformScene, ATimedPlatformSoundsOnceRocksFasterAndIsRemovedWhenItsTimeRunsOut)
{
    GameObject* obj = MakePlatform(R"({"type": 4, "Time": 1.5, "canCopy": true, "Limit": 7})",
                                   {0.0f, 0.0f}, 0.0f);
    auto* timer = obj->GetComponent<TimerBehavior>(CtBehavior);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->copyFlags, CanCopy);
    // The block asks for a Limit of 7, yet the timer is expected to hold 1; canCopy, in contrast,
    // does come through in copyFlags.
    EXPECT_EQ(timer->limit, 1);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(timer->currentState, 2) << "waits for the player";

    MakeToucher("PLAYER", {0.0f, 20.0f}); // stays on it the whole time
    auto* transform = obj->GetComponent<Transform>(CtTransform);
    int frames = 0, turns = 0;
    float lastStep = 0.0f, previous = 0.0f;
    while (Listed(obj) && frames < 200)
    {
        Frame();
        ++frames;
        // Removal can happen inside the frame just run, so the list is checked again before
        // transform and timer, which belong to the object, are read.
        if (!Listed(obj))
            break;
        const float r = transform->rotation;
        const float step = r - previous;
        // One step beyond the turning points at most, and the steps grow with the time.
        const float elapsed = timer->time - timer->remaining;
        // The bound widens with the time used: 0.08 at the start, 0.11 after half a second and
        // 0.17 at the full 1.5 s, plus a sliver for rounding.
        EXPECT_LE(std::fabs(r), 0.08f + elapsed * 0.06f + 1e-4f) << "frame " << frames;
        // Two steps of opposite sign mark a turning point. Zero steps leave lastStep alone, so a
        // still frame between swings does not hide a turn, and its initial 0 keeps the first
        // movement from counting as one.
        if (step * lastStep < 0.0f)
            ++turns;
        if (step != 0.0f)
            lastStep = step;
        previous = r;
    }
    EXPECT_EQ(Heard(kTimedPlatformSound), 1);
    EXPECT_GE(turns, 4) << "it rocks back and forth";
    // 1.5 s of countdown after the touch and the state change, then the removal pass.
    EXPECT_GE(frames, 91);
    EXPECT_LE(frames, 94);
}

// A creature that only counts the damage it takes.
class Crushable : public CreatureBehavior
{
public:
    explicit Crushable(GameObject* owner) : CreatureBehavior(owner) { health = 10; }
    Component* Clone(GameObject* newOwner) const override { return new Crushable(newOwner); }
    // Replaces the base handling with bookkeeping. Because taken sums the blows, a case can tell
    // one hit of 10 from two.
    void TakeDamage(int amount) override
    {
        taken += amount;
        health -= amount;
    }
    int taken = 0;
};

class FadeScene : public PlatformScene
{
protected:
    void SetUp() override
    {
        PlatformScene::SetUp();
        fadeShared.Reset();
        clock = 0.0f;
    }

    // A 200 x 20 fade block: static geometry that vanishes for `time` seconds after `time`
    // seconds, once `offset` seconds have passed.
    GameObject* MakeFadeBlock(glm::vec2 at, float offset, float time)
    {
        return MakePlatform("{\"type\": 3, \"Offset\": " + std::to_string(offset) +
                                ", \"Time\": " + std::to_string(time) + "}",
                            at, 0.0f);
    }

    GameObject* MakeBody(const std::string& name, glm::vec2 at, bool gravity)
    {
        auto* obj = new GameObject(name);
        obj->SetArchetype(name);
        new Transform(obj, 0.0f, at.x, at.y, 40.0f, 40.0f);
        new Physics(obj, gravity, 1.0f);
        new Collider(obj, ColliderKind::Box, false, false);
        AddObject(obj);
        return obj;
    }

    // Runs until `seconds` have passed since the scene started.
    void RunUntil(float seconds)
    {
        // The half-frame margin absorbs rounding in the summed clock: 0.4 s means 24 frames, and
        // without it a clock a hair under 0.4 would run a 25th. It also makes RunUntil(clock +
        // kFrame) exactly one frame.
        while (clock + kFrame * 0.5f < seconds)
        {
            Frame();
            clock += kFrame;
        }
    }
    float clock = 0.0f;
};

TEST_F(FadeScene, ABlockBlinksOutAndBackAndIsPassableWhileGone)
{
    // With no offset and a time of 1, the block is solid until 1 s, gone until 2 s and then solid
    // again. The crate's centre at 30 is half the block's height plus half its own, so it starts
    // at rest on top.
    GameObject* block = MakeFadeBlock({0.0f, 0.0f}, 0.0f, 1.0f);
    GameObject* crate = MakeBody("CRATE", {0.0f, 30.0f}, true);
    auto* collider = block->GetComponent<Collider>(CtCollider);
    auto* sprite = block->GetComponent<Sprite>(CtSprite);

    RunUntil(0.4f);
    EXPECT_FALSE(collider->isGhost);
    EXPECT_FLOAT_EQ(sprite->fill->alpha, 1.0f) << "no flicker before the last half second";
    RunUntil(0.95f);
    EXPECT_NEAR(PositionOf(crate).y, 30.0f, 1.0f) << "rests on the block";

    RunUntil(1.1f);
    EXPECT_TRUE(collider->isGhost);
    EXPECT_FLOAT_EQ(sprite->fill->alpha, 0.0f);
    RunUntil(1.4f);
    EXPECT_LT(PositionOf(crate).y, 0.0f) << "falls through while the block is gone";

    // The warning flicker before it comes back, then solid and opaque again.
    bool flickered = false;
    // Goes one frame at a time so that the clock stops on the frame where the block turns solid.
    // Visible alpha counts as flicker just in the last half second, after 1.5 s.
    while (clock < 2.0f && collider->isGhost)
    {
        RunUntil(clock + kFrame);
        flickered |= clock > 1.5f && sprite->fill->alpha > 0.0f;
    }
    EXPECT_TRUE(flickered);
    EXPECT_NEAR(clock, 2.0f, 0.05f);
    RunUntil(clock + 2.0f * kFrame);
    EXPECT_FALSE(collider->isGhost);
    EXPECT_FLOAT_EQ(sprite->fill->alpha, 1.0f);
}

TEST_F(FadeScene, AnOffsetDelaysTheFirstCountdown)
{
    GameObject* block = MakeFadeBlock({0.0f, 0.0f}, 0.5f, 1.0f);
    auto* collider = block->GetComponent<Collider>(CtCollider);
    // An offset of 0.5 s and a countdown of 1 s put the vanishing at 1.5 s; the two samples lie a
    // tenth of a second either side.
    RunUntil(1.4f);
    EXPECT_FALSE(collider->isGhost);
    RunUntil(1.6f);
    EXPECT_TRUE(collider->isGhost);
}

TEST_F(FadeScene, APlayerInsideWhenTheBlockComesBackIsCrushed)
{
    struct Case
    {
        const char* where;
        glm::vec2 at;
        bool crushed;
    };
    // Block and player overlap when their centres are less than 120 apart across and 30 apart in
    // height. The first row is 50 and 5 away, the second touches at exactly 30, and the third
    // leaves a gap of 10 at the side.
    const Case cases[] = {
        {"inside", {50.0f, 5.0f}, true},
        {"standing on top", {50.0f, 30.0f}, false},
        {"beside it", {130.0f, 0.0f}, false},
    };
    for (const Case& c : cases)
    {
        SetUp();
        MakeFadeBlock({0.0f, 0.0f}, 0.0f, 1.0f);
        RunUntil(1.2f); // gone
        // Added while the block is gone and without gravity, so the player stays at the row's
        // position until the block returns.
        GameObject* player = MakeBody("PLAYER", c.at, false);
        auto* creature = new Crushable(player);
        RunUntil(2.2f); // back
        // Expects exactly 10, the creature's whole starting health, so a block that struck again
        // on a later frame would show up as a larger sum.
        EXPECT_EQ(creature->taken, c.crushed ? 10 : 0) << c.where;
        EXPECT_EQ(player->GetComponent<Collider>(CtCollider)->isGhost, c.crushed) << c.where;
        if (c.crushed)
        {
            auto* physics = player->GetComponent<Physics>(CtPhysics);
            EXPECT_FALSE(physics->isGrav);
            EXPECT_EQ(physics->velocity, glm::vec2(0.0f, 0.0f));
        }
        TearDown();
    }
}

TEST_F(FadeScene, TheVanishSoundPlaysOncePerVanishingAndOnlyOnScreen)
{
    struct Case
    {
        const char* what;
        std::vector<glm::vec2> blocks;
        int sounds;
    };
    const Case cases[] = {
        {"one block", {{0.0f, 0.0f}}, 1},
        {"two, one of them off screen", {{0.0f, 0.0f}, {5000.0f, 0.0f}}, 1},
        {"off screen", {{5000.0f, 0.0f}}, 0},
    };
    for (const Case& c : cases)
    {
        SetUp();
        for (glm::vec2 at : c.blocks)
            MakeFadeBlock(at, 0.0f, 1.0f);
        // Vanishings fall at 1 s and 3 s, so 2.3 s takes in the first and 4.3 s both. The sound
        // list is not cleared in between, hence the doubled count.
        RunUntil(2.3f); // one vanishing and one return
        EXPECT_EQ(Heard(kFadeSound), c.sounds) << c.what;
        RunUntil(4.3f); // and the next time
        EXPECT_EQ(Heard(kFadeSound), 2 * c.sounds) << c.what;
        TearDown();
    }
}

// The real player, in the gameplay fixture's level: a fade block that comes back around it kills it.
TEST(FadeBlockAndPlayer, APlayerStandingInsideAReturningBlockDies)
{
    GameplayFixture game;
    game.EnterLevel();
    game.Run(10);
    fadeShared.fadeSoundPlayed = false;

    auto* block = new GameObject("FADER");
    block->SetArchetype("Fader");
    new Transform(block, 0.0f, 3000.0f, 3000.0f, 200.0f, 200.0f);
    new Sprite(block, 1, false, glm::vec3(0.3f), glm::vec3(0.0f));
    Json::Value behaviour;
    behaviour["type"] = 3;
    behaviour["Time"] = 0.5;
    ReadBehavior(block, behaviour);
    new Physics(block, false, 0.0f);
    new Collider(block, ColliderKind::Box, true, false);
    AddObject(block);
    // 40 frames are 0.67 s, past the vanishing at 0.5 s and short of the return at 1 s, so the
    // block is still a ghost when it is moved.
    game.Run(40); // gone, far away
    auto* collider = block->GetComponent<Collider>(CtCollider);
    ASSERT_TRUE(collider->isGhost);

    // Moved over the player while invisible: nothing happens until it comes back.
    auto* transform = block->GetComponent<Transform>(CtTransform);
    transform->position = game.PlayerPosition();
    // The position is written directly, so the transform has to be marked as changed by hand.
    transform->dirty = true;
    game.Step();
    EXPECT_GT(game.PlayerBehaviour()->health, 0);
    // The return is due about 20 frames from here. The cap ends the loop if it does not come, and
    // the assertion below then fails.
    for (int i = 0; i < 40 && collider->isGhost; ++i)
        game.Step();
    ASSERT_FALSE(collider->isGhost);
    game.Run(5);
    EXPECT_LE(game.PlayerBehaviour()->health, 0);
    EXPECT_TRUE(game.Player()->GetComponent<Collider>(CtCollider)->isGhost);
    game.Run(30);
    EXPECT_EQ(game.PlayerBehaviour()->currentState, PlayerDead);
}
}
