#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/StateManager.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/Physics.h"
#include "support/TestEnv.h"

namespace
{
std::vector<std::string> calls;
void Record(GameObject* self, GameObject* other)
{
    calls.push_back(self->name + ">" + other->name);
}

// A scene run frame by frame through the game's own frame steps.
class CollisionScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetWorld();
        calls.clear();
        saved = StateManager::current;
        StateManager::current = &state;
    }
    void TearDown() override
    {
        ResetWorld();
        StateManager::current = saved;
    }

    // A listed object with a box collider; with Physics unless `physics` is false.
    GameObject* Add(const std::string& name, glm::vec2 centre, glm::vec2 size, bool isStatic,
                    bool isGhost = false, bool isGrav = false, bool physics = true)
    {
        GameObject* obj = new GameObject(name);
        new Transform(obj, 0, centre.x, centre.y, size.x, size.y);
        if (physics)
            new Physics(obj, isGrav, 0);
        new Collider(obj, ColliderKind::Box, isStatic, isGhost);
        AddObject(obj);
        return obj;
    }

    iLevel state;
    iLevel* saved = nullptr;
    FrameDriver driver;
};

Collider* C(GameObject* obj)
{
    return obj->GetComponent<Collider>(CtCollider);
}

TEST_F(CollisionScene, ABoxFallingOntoStaticGroundComesToRestOnIt)
{
    GameObject* ground = Add("GROUND", {0, -50}, {1000, 100}, true);
    GameObject* box = Add("BOX", {0, 300}, {50, 50}, false, false, true);
    Transform* t = box->GetComponent<Transform>(CtTransform);
    Physics* p = box->GetComponent<Physics>(CtPhysics);

    int restingFrames = 0;
    for (int frame = 0; frame < 120; ++frame)
    {
        driver.Step(1.0f / 60.0f);
        // Once down, the pair overlaps again every frame and is resolved every frame.
        if (HasSide(C(box)->contacts, ContactSide::Bottom))
        {
            ++restingFrames;
            EXPECT_TRUE(HasSide(C(ground)->contacts, ContactSide::Top));
            EXPECT_EQ(C(box)->boxMin.y, 0.0f);
            EXPECT_EQ(t->position.y, 25.0f);
            EXPECT_EQ(p->velocity.y, 0.0f);
        }
        else
        {
            EXPECT_EQ(restingFrames, 0) << "left the ground at frame " << frame;
        }
    }
    EXPECT_GT(restingFrames, 60);
    EXPECT_EQ(t->position.x, 0.0f);
    EXPECT_EQ(ground->GetComponent<Transform>(CtTransform)->position, glm::vec2(0, -50));
}

// A body driven at a steady velocity (set before every step, as input would) against a block of
// tiles 100 units high, with steps of the given sizes taken in turn.
struct ApproachCase
{
    const char* name;
    glm::vec2 start;                // centre of the 30 x 30 body
    glm::vec2 velocity;
    bool gravity;
    std::vector<float> steps;       // cycled
    bool endsOnTop;                 // else it ends beside the left face
};

TEST_F(CollisionScene, ABodyIsLiftedOntoATopOnlyWhenItCameFromAbove)
{
    const float fast = 0.0175f;
    const ApproachCase cases[] = {
        // Running into the face with the bottom a little below the top: a step goes deeper into
        // the face than the body sits below the top, and it must still come back out beside.
        {"face 3 below, 1/60 s", {28, 112}, {300, 0}, false, {1.0f / 60.0f}, false},
        {"face 3 below, longest step", {28, 112}, {300, 0}, false, {fast}, false},
        {"face 4.8 below, longest step", {28, 110.2f}, {300, 0}, false, {fast}, false},
        {"face 2.5 below, 1/60 s", {28, 112.5f}, {300, 0}, false, {1.0f / 60.0f}, false},
        {"face 3 below, mixed steps", {28, 112}, {300, 0}, false, {0.004f, fast, 0.009f}, false},
        {"jumping into the face, 1/60 s", {-30, 95}, {300, 175}, true, {1.0f / 60.0f}, false},
        {"jumping into the face, mixed steps", {-30, 95}, {300, 175}, true, {fast, 0.004f},
         false},
        // Coming down onto the top's corner, straight or while moving right: it lands.
        {"falling onto the corner", {60, 140}, {0, -300}, false, {fast}, true},
        {"falling and running onto the corner", {40, 130}, {300, -300}, true, {fast, 0.004f},
         true},
        // Standing on the top and running along it across the seam between two tiles, and up a
        // lip lower than a step (pasted blocks leave those).
        {"running along the top", {70, 115}, {300, 0}, true, {fast, 0.004f, 1.0f / 60.0f}, true},
        {"running up a low lip", {28, 113.5f}, {300, 0}, false, {fast, 0.004f, 1.0f / 60.0f}, true},
    };
    for (const ApproachCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetWorld();
        Add("TILE_A", {100, 50}, {100, 100}, true);
        Add("TILE_B", {200, 50}, {100, 100}, true);
        GameObject* body = Add("BODY", c.start, {30, 30}, false, false, c.gravity);
        Physics* p = body->GetComponent<Physics>(CtPhysics);
        p->SetDrag(0, 0);

        bool everOnTop = false;
        for (int frame = 0; frame < 40; ++frame)
        {
            p->SetVelocity(c.velocity.x, frame == 0 || !c.gravity ? c.velocity.y : p->velocity.y);
            driver.Step(c.steps[frame % c.steps.size()]);
            const Collider* box = C(body);
            if (box->boxMin.y == 100.0f && HasSide(box->contacts, ContactSide::Bottom))
                everOnTop = true;
            if (!c.endsOnTop)
            {
                ASSERT_FALSE(everOnTop) << "lifted onto the top at frame " << frame;
                ASSERT_LE(box->BoxMax().x, 50.0f) << "inside the face at frame " << frame;
            }
            else if (everOnTop)
            {
                ASSERT_EQ(box->boxMin.y, 100.0f) << "left the top at frame " << frame;
            }
        }
        if (c.endsOnTop)
        {
            EXPECT_TRUE(everOnTop);
        }
        else
        {
            EXPECT_EQ(C(body)->BoxMax().x, 50.0f);
            EXPECT_TRUE(HasSide(C(body)->contacts, ContactSide::Right));
        }
    }
}

TEST_F(CollisionScene, AGhostRaisesCallbacksButIsNeverPushed)
{
    GameObject* ground = Add("GROUND", {0, -50}, {1000, 100}, true);
    GameObject* ghost = Add("GHOST", {0, 100}, {50, 50}, false, true, true);
    C(ground)->AddContactCallback(Record);
    C(ghost)->AddContactCallback(Record);
    driver.Run(60, 1.0f / 60.0f);

    // It fell into the ground and on through it; both lists ran while they overlapped.
    EXPECT_LT(ghost->GetComponent<Transform>(CtTransform)->position.y, -100.0f);
    EXPECT_EQ(ghost->GetComponent<Physics>(CtPhysics)->velocity.y < 0, true);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.size() % 2, 0u);
    EXPECT_EQ(calls[0], "GROUND>GHOST");
    EXPECT_EQ(calls[1], "GHOST>GROUND");
    EXPECT_EQ(C(ghost)->contacts, 0);
    EXPECT_EQ(C(ground)->contacts, 0);
}

TEST_F(CollisionScene, EveryPairIsTestedOnceStaticFirstInTheWalkOrder)
{
    // Ghosts piled on one spot: every pair overlaps and nothing moves.
    const glm::vec2 spot{0, 0}, size{10, 10};
    Add("M0", spot, size, false, true, false, false);
    Add("S1", spot, size, true, true, false, false);
    Add("M2", spot, size, false, true, false, false);
    Add("S3", spot, size, true, true, false, false);
    GameObject* bare = new GameObject("NONE"); // no collider: skipped
    new Transform(bare, 0, 0, 0, 10, 10);
    AddObject(bare);
    Add("M4", spot, size, false, true, false, false);
    for (GameObject* obj : ObjectManager::objects)
        if (obj && C(obj))
            C(obj)->AddContactCallback(Record);

    driver.Step(1.0f / 60.0f);

    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < calls.size(); i += 2)
    {
        pairs.push_back(calls[i]);
        // The first object's list runs first, then the second's with the roles swapped.
        const std::size_t mark = calls[i].find('>');
        ASSERT_LT(i + 1, calls.size());
        EXPECT_EQ(calls[i + 1], calls[i].substr(mark + 1) + ">" + calls[i].substr(0, mark));
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"S1>M0", "S1>M2", "S1>S3", "S1>M4", "S3>M0",
                                               "S3>M2", "S3>M4", "M0>M2", "M0>M4", "M2>M4"}));
}

// On its first call it lists a new collider on the same spot.
void SpawnOnce(GameObject* self, GameObject* other)
{
    if (self->name != "SPAWNER" || FindByName("LATE"))
        return;
    GameObject* late = new GameObject("LATE");
    new Transform(late, 0, 0, 0, 10, 10);
    (new Collider(late, ColliderKind::Box, true, true))->AddContactCallback(Record);
    C(late)->Update(0);
    AddObject(late);
}

TEST_F(CollisionScene, ObjectsCreatedByACallbackWaitForTheNextFrame)
{
    GameObject* spawner = Add("SPAWNER", {0, 0}, {10, 10}, true, true, false, false);
    GameObject* other = Add("OTHER", {0, 0}, {10, 10}, false, true, false, false);
    C(spawner)->AddContactCallback(SpawnOnce);
    C(other)->AddContactCallback(Record);

    driver.Step(1.0f / 60.0f);
    ASSERT_NE(FindByName("LATE"), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"OTHER>SPAWNER"}));

    calls.clear();
    driver.Step(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"OTHER>SPAWNER", "LATE>SPAWNER", "LATE>OTHER",
                                               "OTHER>LATE"}));
}

// The pass as the rule states it, walking the live list with no shortcuts; the game's pass must
// test the same pairs in the same order with the same outcome.
void ReferencePass()
{
    const std::size_t count = ObjectManager::objects.size();
    std::vector<GameObject*> movable;
    for (std::size_t i = 0; i < count; ++i)
    {
        GameObject* obj = ObjectManager::objects[i];
        Collider* c = C(obj);
        if (!c)
            continue;
        if (!c->isStatic)
        {
            movable.push_back(obj);
            continue;
        }
        for (GameObject* earlier : movable)
            c->CheckCollision(earlier);
        for (std::size_t j = i + 1; j < count; ++j)
            if (C(ObjectManager::objects[j]))
                c->CheckCollision(ObjectManager::objects[j]);
    }
    for (std::size_t i = 0; i < movable.size(); ++i)
        for (std::size_t j = i + 1; j < movable.size(); ++j)
            C(movable[i])->CheckCollision(movable[j]);
}

// A crowded random scene: ground, heavy platforms, ghosts, falling boxes and a couple of the
// reserved kinds; half of it on a 25-unit grid so that edges meet exactly.
void BuildRandomScene(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, 99), grid(-12, 12), sizes(0, 3);
    std::uniform_real_distribution<float> loose(-300.0f, 300.0f), speed(-400.0f, 400.0f);
    const float side[] = {25, 50, 100, 200};
    for (int i = 0; i < 150; ++i)
    {
        const int kind = pick(rng);
        const bool onGrid = pick(rng) < 50;
        const float x = onGrid ? grid(rng) * 25.0f : loose(rng);
        const float y = onGrid ? grid(rng) * 25.0f : loose(rng);
        float w = side[sizes(rng)];
        const float h = side[sizes(rng)];
        if (pick(rng) < 10)
            w = -w; // mirrored
        GameObject* obj = new GameObject(std::string("O").append(std::to_string(i)));
        new Transform(obj, 0, x, y, w, h);
        const bool isStatic = kind < 30;
        const bool isGhost = kind >= 90;
        Physics* p = new Physics(obj, !isStatic, isStatic && kind < 5 ? 0.0f : 1.0f);
        if (!isStatic || kind < 5)
            p->SetVelocity(speed(rng), speed(rng));
        const ColliderKind shape = kind == 50 ? ColliderKind::Reserved2 : ColliderKind::Box;
        (new Collider(obj, shape, isStatic, isGhost))->AddContactCallback(Record);
        AddObject(obj);
    }
}

struct Snapshot
{
    glm::vec2 position, velocity, boxMin;
    uint8_t contacts;
    bool operator==(const Snapshot&) const = default;
};

std::vector<Snapshot> Take()
{
    std::vector<Snapshot> all;
    for (GameObject* obj : ObjectManager::objects)
        all.push_back({obj->GetComponent<Transform>(CtTransform)->position,
                       obj->GetComponent<Physics>(CtPhysics)->velocity, C(obj)->boxMin,
                       C(obj)->contacts});
    return all;
}

TEST_F(CollisionScene, TheFastPassMatchesTheRuleOnRandomScenes)
{
    for (unsigned seed = 1; seed <= 6; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<std::vector<std::string>> logs[2];
        std::vector<std::vector<Snapshot>> states[2];
        for (int run = 0; run < 2; ++run)
        {
            BuildRandomScene(seed);
            for (int frame = 0; frame < 40; ++frame)
            {
                calls.clear();
                UpdateObjects(1.0f / 60.0f);
                if (run == 0)
                    CollisionPass();
                else
                    ReferencePass();
                logs[run].push_back(calls);
                states[run].push_back(Take());
            }
            DestroyAll();
        }
        std::size_t tested = 0;
        for (std::size_t frame = 0; frame < logs[0].size(); ++frame)
        {
            tested += logs[1][frame].size();
            ASSERT_EQ(logs[0][frame], logs[1][frame]) << "frame " << frame;
            ASSERT_TRUE(states[0][frame] == states[1][frame]) << "frame " << frame;
        }
        EXPECT_GT(tested, 1000u) << "the scene must be crowded enough to mean something";
    }
}
}
