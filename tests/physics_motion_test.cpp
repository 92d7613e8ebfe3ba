/*
 * Steps single physics components by hand and compares the motion with worked numbers, without a
 * scene or collisions. Most tests build a Mover, set fields on its physics component and call
 * Update directly. The expected values pin the order inside one update: acceleration changes
 * velocity, the new velocity moves the transform, then drag cuts the velocity kept for the next
 * step.
 */
#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Physics.h"

namespace
{
struct Mover
{
    explicit Mover(bool isGrav, glm::vec2 velocity = {})
    {
        t = new Transform(&obj, 0, 10, 20, 5, 5);
        p = new Physics(&obj, isGrav, 1);
        p->SetVelocity(velocity.x, velocity.y);
        // Cleared last, so a dirty flag seen after an update was set by that update.
        t->dirty = false;
    }
    GameObject obj{"MOVER"};
    Transform* t;
    Physics* p;
};

TEST(Physics, StartsWithGravityDownAndDragOnlySideways)
{
    Mover m(true);
    EXPECT_EQ(m.p->acceleration, glm::vec2(0, -800));
    EXPECT_EQ(m.p->drag, glm::vec2(0.4f, 0));
    EXPECT_EQ(m.p->velocity, glm::vec2(0, 0));
}

TEST(Physics, ZeroDtMovesNothingButStillAppliesDragOnce)
{
    Mover m(false, {100, 0});
    m.p->Update(0);
    EXPECT_EQ(m.t->position, glm::vec2(10, 20));
    // Drag is a share lost per update, not per second: 100 * (1 - 0.4) = 60 even when dt is 0.
    EXPECT_FLOAT_EQ(m.p->velocity.x, 60);
    EXPECT_TRUE(m.t->dirty) << "the collider refits after every physics update";
}

TEST(Physics, OneGravityStepAtSixtyHertzIsSemiImplicit)
{
    Mover m(true);
    m.p->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(m.p->velocity.y, -800.0f / 60.0f);
    // The new velocity moves the object: -800/3600, not 0 as explicit Euler would give.
    EXPECT_NEAR(m.t->position.y - 20, -800.0f / 3600.0f, 1e-5f);
    EXPECT_EQ(m.p->prevPosition, glm::vec2(10, 20));
}

TEST(Physics, GravitySwitchRulesTheVerticalAccelerationEveryUpdate)
{
    Mover m(false, {0, -50});
    m.p->acceleration.y = -800; // written from outside: lasts until the next update
    m.p->Update(0.5f);
    // Update rewrites the vertical acceleration from isGrav before using it, so the -800 never
    // reaches the velocity.
    EXPECT_EQ(m.p->acceleration.y, 0);
    EXPECT_EQ(m.p->velocity.y, -50) << "without gravity and vertical drag it keeps falling";
    m.p->isGrav = true;
    m.p->Update(0.5f);
    EXPECT_EQ(m.p->velocity.y, -450);
}

TEST(Physics, FullDragLeavesOnlyTheAccelerationsMove)
{
    Mover m(false, {300, 0});
    m.p->SetDrag(1, 0);
    m.p->acceleration.x = 40;
    m.p->Update(0.5f); // moves by (300 + 40 * 0.5) * 0.5, then stops
    EXPECT_FLOAT_EQ(m.t->position.x, 10 + 160);
    EXPECT_EQ(m.p->velocity.x, 0);
    m.p->Update(0.5f); // from rest: only acceleration x dt x dt
    // Unlike the vertical part, acceleration.x survives updates: velocity 0 + 40 * 0.5 = 20 moves
    // the body 10, to 180.
    EXPECT_FLOAT_EQ(m.t->position.x, 170 + 40 * 0.25f);
}

TEST(Physics, SpinsTheTransform)
{
    Mover m(false);
    m.p->angularVelocity = 2;
    m.p->Update(0.25f);
    EXPECT_FLOAT_EQ(m.t->rotation, 0.5f);
}

TEST(Physics, ACloneTakenMidFlightFliesOn)
{
    Mover m(true, {30, -70});
    m.p->SetDrag(0.1f, 0.2f);
    m.p->angularVelocity = 3;
    m.p->mass = 4;
    // Stepping first makes the copied velocity a result of motion: x has dropped from 30 to 27
    // through drag.
    m.p->Update(0.1f);
    GameObject* copy = m.obj.Clone();
    const Physics* c = copy->GetComponent<Physics>(CtPhysics);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->owner, copy);
    EXPECT_EQ(c->velocity, m.p->velocity);
    EXPECT_EQ(c->prevPosition, m.p->prevPosition);
    EXPECT_EQ(c->acceleration, m.p->acceleration);
    EXPECT_EQ(c->drag, m.p->drag);
    EXPECT_EQ(c->angularVelocity, 3);
    EXPECT_EQ(c->mass, 4);
    EXPECT_TRUE(c->isGrav);
    delete copy;
}

TEST(Physics, WithoutATransformItDoesNothing)
{
    GameObject obj("LOOSE");
    Physics* p = new Physics(&obj, true, 1);
    p->Update(0.1f);
    // Gravity alone would have given -80 here, so the update must leave before it touches the
    // velocity.
    EXPECT_EQ(p->velocity, glm::vec2(0, 0));
}
}
