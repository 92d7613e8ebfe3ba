/*
 * Checks collision boxes from the bottom up: which side of one box another pokes out of, when two
 * boxes overlap, how a collider fits its box to its object, and who moves when a pair collides.
 * Most collision tests build two Body objects, call CheckCollision on one collider with the other
 * object, then compare boxes, Transforms, velocities and contact sides. A box has to be fitted by
 * the collider's Update before it can collide. Y grows upwards, and box positions name the lower
 * left corner.
 */
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "graphics/Camera.h"
#include "graphics/Sprite.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/Resolution.h"

namespace
{
// A body centred at `centre`, its box fitted and its velocity set, owned by the test.
struct Body
{
    // The Transform comes before the Collider because the box is fitted from it. The final Update
    // does that fitting; a test that changes the Transform afterwards has to call Update again.
    Body(const char* name, glm::vec2 centre, glm::vec2 size, bool isStatic, glm::vec2 velocity = {},
         float mass = 1.0f, bool isGhost = false)
        : obj(name)
    {
        t = new Transform(&obj, 0.0f, centre.x, centre.y, size.x, size.y);
        p = new Physics(&obj, false, mass);
        p->SetVelocity(velocity.x, velocity.y);
        c = new Collider(&obj, ColliderKind::Box, isStatic, isGhost);
        c->Update(0.0f);
    }
    // Owns the three components below, which are plain pointers into it and must not be deleted by
    // a test.
    GameObject obj;
    Transform* t;
    Physics* p;
    Collider* c;
};

// Spells a contact set in the fixed order T, R, B, L, so that sets compare as strings; no contact
// gives an empty string.
std::string Sides(uint8_t set)
{
    std::string s;
    if (HasSide(set, ContactSide::Top))
        s += "T";
    if (HasSide(set, ContactSide::Right))
        s += "R";
    if (HasSide(set, ContactSide::Bottom))
        s += "B";
    if (HasSide(set, ContactSide::Left))
        s += "L";
    return s;
}

// --- ClassifySide ----------------------------------------------------------------------------

struct SideCase
{
    const char* row;
    glm::vec2 bMin, bMax; // against A = (0, 0) to (100, 100)
    ContactSide expected;
};

TEST(ClassifySide, EveryRowOfTheTable)
{
    const ContactSide T = ContactSide::Top, R = ContactSide::Right, B = ContactSide::Bottom,
                      L = ContactSide::Left;
    // Row names say where B pokes out of A, first vertically and then sideways. At a corner the
    // shallower depth decides: B from (90, 50) reaches 100 - 90 = 10 in from the right but 100 -
    // 50 = 50 in from the top, so the side is Right. Equal depths go to the sideways side. Poking
    // out of two opposite sides and nowhere else gives Top or Left, out of all four Enclosed, and
    // out of none None.
    const SideCase cases[] = {
        {"above+below, left+right: encloses", {-10, -10}, {110, 110}, ContactSide::Enclosed},
        {"above+below, right", {50, -10}, {110, 110}, R},
        {"above+below, left", {-10, -10}, {50, 110}, L},
        {"above+below, neither", {20, -10}, {80, 110}, T},
        {"above, left+right", {-10, 50}, {110, 110}, T},
        {"above, right, shallower sideways", {90, 50}, {110, 110}, R},
        {"above, right, shallower upwards", {50, 90}, {110, 110}, T},
        {"above, right, tie", {90, 90}, {110, 110}, R},
        {"above, left, shallower sideways", {-10, 50}, {10, 110}, L},
        {"above, left, shallower upwards", {-10, 90}, {50, 110}, T},
        {"above, left, tie", {-10, 90}, {10, 110}, L},
        {"above, neither", {20, 50}, {80, 110}, T},
        {"below, left+right", {-10, -10}, {110, 50}, B},
        {"below, right, shallower sideways", {90, -10}, {110, 50}, R},
        {"below, right, shallower downwards", {50, -10}, {110, 10}, B},
        {"below, right, tie", {90, -10}, {110, 10}, R},
        {"below, left, shallower sideways", {-10, -10}, {10, 50}, L},
        {"below, left, shallower downwards", {-10, -10}, {50, 10}, B},
        {"below, left, tie", {-10, -10}, {10, 10}, L},
        {"below, neither", {20, -10}, {80, 50}, B},
        {"neither, left+right", {-10, 20}, {110, 80}, L},
        {"neither, right", {50, 20}, {110, 80}, R},
        {"neither, left", {-10, 20}, {50, 80}, L},
        {"neither, neither: inside", {20, 20}, {80, 80}, ContactSide::None},
        {"flush edges do not poke out", {0, 0}, {100, 100}, ContactSide::None},
    };
    for (const SideCase& c : cases)
    {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(ClassifySide({0, 0}, {100, 100}, c.bMin, c.bMax - c.bMin), c.expected);
        // Mirrored sizes (a negative scale) measure the same box.
        EXPECT_EQ(ClassifySide({0, 0}, {-100, 100}, c.bMin, (c.bMax - c.bMin) * glm::vec2(1, -1)),
                  c.expected);
    }

    // The collider form reads the fitted boxes.
    Body a("A", {50, 50}, {100, 100}, true);
    Body b("B", {100, 100}, {20, 20}, false);
    // B spans 90 to 110 on both axes, so it is 10 deep from the right and 10 deep from the top:
    // the tie row again, this time read from fitted boxes.
    EXPECT_EQ(ClassifySide(*a.c, *b.c), ContactSide::Right);
}

// --- BoxOverlap ------------------------------------------------------------------------------

struct OverlapCase
{
    const char* name;
    glm::vec2 bMin, bSize; // against A = (0, 0) to (100, 100)
    bool overlaps;
};

TEST(BoxOverlap, EdgesAndTheCornerRule)
{
    // Shared edges do not overlap, and neither do corners closer than 0.01. An overlap of 0.005 by
    // 0.005 puts the corners about 0.007 apart, which is refused; 1 by 1 puts them about 1.41
    // apart, which counts.
    const OverlapCase cases[] = {
        {"clear overlap", {50, 50}, {100, 100}, true},
        {"shared vertical edge", {100, 0}, {50, 100}, false},
        {"shared horizontal edge", {0, 100}, {100, 50}, false},
        {"touching at a corner only", {100, 100}, {10, 10}, false},
        {"apart", {200, 0}, {10, 10}, false},
        {"corner overlap of 0.005 by 0.005", {99.995f, 99.995f}, {10, 10}, false},
        {"corner overlap of 1 by 1", {99, 99}, {10, 10}, true},
    };
    for (const OverlapCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoxOverlap({0, 0}, {100, 100}, c.bMin, c.bSize), c.overlaps);
        // The answer must not depend on which box asks.
        EXPECT_EQ(BoxOverlap(c.bMin, c.bSize, {0, 0}, {100, 100}), c.overlaps) << "swapped";
    }
}

TEST(BoxOverlap, ACornerDistanceOfExactlyOneHundredthPasses)
{
    // B's top-left corner lies 0.01 left of A's bottom-right corner and a hair (2^-23) above it,
    // far too little to change the distance. A's corner at the origin keeps every coordinate
    // exact in floats.
    const float hair = 1.0f / 8388608.0f;
    // The hair is needed because without it the boxes would share an edge and fail for that
    // reason. 1 + hair is the next float after 1, so B's top, -1 + 1 + hair, comes out as exactly
    // the hair. Only distances below 0.01 are refused, so 0.01 itself passes.
    EXPECT_TRUE(BoxOverlap({-100, 0}, {100, 100}, {-0.01f, -1}, {10, 1 + hair}));
    EXPECT_FALSE(BoxOverlap({-100, 0}, {100, 100}, {-0.0099999f, -1}, {10, 1 + hair}));
}

// --- Box refresh -----------------------------------------------------------------------------

class ColliderBox : public ::testing::Test
{
protected:
    // The camera is global, and a HUD box is placed by it.
    void SetUp() override { saved = camera; }
    void TearDown() override { camera = saved; }
    Camera saved;
};

TEST_F(ColliderBox, HudBoxesSitInWorldSpaceWhereTheyAreSeen)
{
    camera.appliedPosition = {500, 300};
    GameObject obj("BUTTON");
    Transform* t = new Transform(&obj, 0, 10, 20, -40, 30); // mirrored
    t->isHUD = true;
    Collider* c = new Collider(&obj, ColliderKind::Box, true, false);
    c->Update(0);
    // The HUD position (10, 20) plus the camera's (500, 300) gives the centre (510, 320). The half
    // sizes are 20 and 15: the negative width counts by its magnitude, so boxMin stays the lower
    // left corner.
    EXPECT_EQ(c->boxMin, glm::vec2(510 - 20, 320 - 15));
    EXPECT_EQ(c->BoxMax(), glm::vec2(510 + 20, 320 + 15));
}

TEST_F(ColliderBox, OnlyADirtyTransformRefitsTheSize)
{
    GameObject obj("BLOCK");
    Transform* t = new Transform(&obj, 0, 0, 0, 40, 30);
    Collider* c = new Collider(&obj, ColliderKind::Box, true, false);
    t->Update(0); // clears dirty, as the object pass does before the collider runs
    t->scale = {80, 60};
    c->Update(0);
    EXPECT_EQ(c->BoxSize(), glm::vec2(40, 30)) << "a rescale without Physics keeps the old size";
    // Writing scale does not mark the Transform by itself, so code that resizes an object without
    // Physics must set the flag for the box to follow.
    t->dirty = true;
    c->Update(0);
    EXPECT_EQ(c->BoxSize(), glm::vec2(80, 60));
    c->fitToTransform = false;
    t->scale = {10, 10};
    c->Update(0);
    EXPECT_EQ(c->BoxSize(), glm::vec2(80, 60)) << "fitToTransform clear keeps the size";
}

TEST_F(ColliderBox, TextBoxesCoverEveryGlyphAndFollowTheirText)
{
    GameObject obj("TEXT");
    Transform* t = new Transform(&obj, 0, 100, 200, 10, 20);
    Sprite* sprite = new Sprite(&obj, "", FontDesc{"RegularText.png", 13, 94});
    Physics* p = new Physics(&obj, false, 1);
    Collider* c = new Collider(&obj, ColliderKind::Box, false, false);

    // Never measured: the plain box of the Transform.
    c->Update(0);
    EXPECT_EQ(c->BoxSize(), glm::vec2(10, 20));
    EXPECT_EQ(c->BoxCentre(), glm::vec2(100, 200));

    sprite->SetText("ab\n\tc"); // longest line: a tab (4) and c
    t->dirty = true;
    c->Update(0);
    // Two lines of 20 give the height; the longest line has 4 + 1 = 5 columns of 10 for the width.
    EXPECT_EQ(c->BoxSize(), glm::vec2(50, 40));
    // Right of the first glyph and down by half a line.
    EXPECT_EQ(c->BoxCentre(), glm::vec2(100 + 20, 200 - 10));

    // Pushed out of the ground, the Transform keeps the first glyph where the box says.
    Body ground("GROUND", {0, 0}, {1000, 360}, true, {}, 0); // top at 180, 10 into the box
    p->SetVelocity(0, -100);
    ground.c->CheckCollision(&obj);
    EXPECT_EQ(c->boxMin.y, 180);
    // The box rises by 10 to span 180 to 220, centred at 200. The first glyph sits half a line
    // above that, at 210, so the offset between box and Transform must survive the push.
    EXPECT_EQ(t->position, glm::vec2(100, 180 + 20 + 10));
}

TEST_F(ColliderBox, UpdateKeepsLastPassContactsAndStartsAfresh)
{
    Body b("B", {0, 0}, {10, 10}, false);
    b.c->contacts = SideBit(ContactSide::Bottom);
    // Update hands this pass's contacts over to prevContacts and empties contacts for the next
    // one.
    b.c->Update(0);
    EXPECT_EQ(b.c->contacts, 0);
    EXPECT_EQ(b.c->prevContacts, SideBit(ContactSide::Bottom));
    // Contacts is already empty here, so Blocked answers from the last pass. The second Update
    // hands over an empty set, and the block is gone.
    EXPECT_TRUE(b.c->Blocked(ContactSide::Bottom));
    b.c->Update(0);
    EXPECT_FALSE(b.c->Blocked(ContactSide::Bottom));
}

// Does nothing; only its address matters, to be recognised in the clone's callback list.
void Marker(GameObject*, GameObject*) {}

TEST(ColliderClone, CarriesEveryCallbackButNoContacts)
{
    Body src("SRC", {5, 5}, {10, 10}, true, {}, 0, true);
    src.c->AddContactCallback(Marker);
    src.c->contacts = 3;
    src.c->fitToTransform = false;
    GameObject* copy = src.obj.Clone();
    Collider* c = copy->GetComponent<Collider>(CtCollider);
    ASSERT_NE(c, nullptr);
    // A box collider gets BoxContactHandler when it is built. The clone must carry it once, still
    // ahead of the added callback, and not a second time from copying the list.
    EXPECT_EQ(c->contactCallbacks, (std::vector<ContactCallback>{BoxContactHandler, Marker}));
    EXPECT_EQ(c->contacts, 0);
    // The source had this switched off, but the clone starts with fitting on, so it takes its size
    // from its own Transform.
    EXPECT_TRUE(c->fitToTransform);
    EXPECT_TRUE(c->isStatic);
    EXPECT_TRUE(c->isGhost);
    EXPECT_EQ(c->boxMin, src.c->boxMin);
    EXPECT_EQ(c->ShapeType, static_cast<int>(ColliderKind::Box));
    delete copy;
}

// --- Resolution against a static body ---------------------------------------------------------

struct StaticCase
{
    // Contacts are written as the letters that Sides returns; an empty string means the pair was
    // not resolved.
    const char* name;
    glm::vec2 centre, velocity; // of a 50 x 100 mover, against a static box from (0,0) to (200,100)
    glm::vec2 boxMin, newVelocity;
    const char* moverContacts;
    const char* staticContacts;
};

TEST(ResolveAgainstStatic, LandingCeilingsAndWalls)
{
    // In the landing row the mover spans 90 to 190 in height, so it is 10 into the ground's top at
    // 100. It rises until its lower edge is at 100, loses its falling speed and keeps its 30
    // sideways. Only speed into the surface is taken away, which is why a mover already leaving
    // keeps its own. In the last row the top and bottom edges are flush, so no side is found and
    // nothing changes.
    const StaticCase cases[] = {
        // Falling onto the ground: lands exactly on its top.
        {"landing", {100, 140}, {30, -300}, {75, 100}, {30, 0}, "B", "T"},
        {"rising out of the top keeps its speed", {100, 140}, {0, 50}, {75, 100}, {0, 50}, "B", "T"},
        // From below into a ceiling.
        {"jumping into a ceiling", {100, -40}, {0, 300}, {75, -100}, {0, 0}, "T", "B"},
        {"already falling away from a ceiling", {100, -40}, {0, -10}, {75, -100}, {0, -10}, "T", "B"},
        // Into a wall from its left, and walking away again.
        {"walking into a wall", {-20, 50}, {200, 0}, {-50, 0}, {0, 0}, "R", "L"},
        {"walking away from a wall", {-20, 50}, {-200, 0}, {-50, 0}, {-200, 0}, "R", "L"},
        {"walking into a wall from the right", {220, 50}, {-200, 0}, {200, 0}, {0, 0}, "L", "R"},
        {"inside: no way out", {100, 50}, {5, 5}, {75, 0}, {5, 5}, "", ""},
    };
    for (const StaticCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Body ground("GROUND", {100, 50}, {200, 100}, true, {}, 0);
        Body mover("PLAYER", c.centre, {50, 100}, false, c.velocity);
        const glm::vec2 other = c.centre;
        ground.c->CheckCollision(&mover.obj);
        EXPECT_EQ(mover.c->boxMin, c.boxMin);
        EXPECT_EQ(mover.p->velocity, c.newVelocity);
        EXPECT_EQ(Sides(mover.c->contacts), c.moverContacts);
        EXPECT_EQ(Sides(ground.c->contacts), c.staticContacts);
        // The Transform follows the box on the moved axis only.
        EXPECT_EQ(mover.t->position, mover.c->BoxCentre());
        // A push acts along one axis, so at least one coordinate must still be the starting one.
        EXPECT_TRUE(mover.t->position.x == other.x || mover.t->position.y == other.y);
        EXPECT_EQ(ground.c->boxMin, glm::vec2(0, 0)) << "the static body never moves";
        // Pushed out exactly onto the edge: the pair no longer overlaps.
        if (*c.moverContacts)
        {
            // Skipped for the row without contacts, where the boxes are meant to go on
            // overlapping.
            EXPECT_FALSE(mover.c->shape->BoxOverlap(*ground.c->shape));
        }
    }
}

TEST(ResolveAgainstStatic, AHudMoverKeepsItsScreenPlace)
{
    // There is no fixture here to restore the global camera, so the test does it at its end.
    const Camera saved = camera;
    camera.appliedPosition = {1000, 0};
    Body ground("GROUND", {1100, 50}, {200, 100}, true, {}, 0);
    Body card("CARD", {100, 140}, {50, 100}, false, {0, -100});
    card.t->isHUD = true;
    // Body fitted the box before isHUD was set, so it has to be placed again with the camera's
    // offset.
    card.c->Update(0); // seen at (1100, 140), 10 units into the ground
    ground.c->CheckCollision(&card.obj);
    EXPECT_EQ(card.c->boxMin.y, 100);
    // The box ends centred at (1100, 150) in the world. Taking off the camera's 1000 gives 100
    // across; storing the world position would apply the camera twice at the next fit.
    EXPECT_EQ(card.t->position, glm::vec2(100, 150)) << "screen position, not world position";
    camera = saved;
}

// --- Two movable bodies ------------------------------------------------------------------------

TEST(ResolvePair, ARestingBoxIsPushedAlongByTheFasterOne)
{
    // With different speeds the outcome depends on who is faster, not on whose collider runs the
    // check. The mover's right edge is at 50 and the resting box starts at 45, so the box moves 5
    // to the right and takes over the speed of 100.
    for (bool moverFirst : {true, false})
    {
        SCOPED_TRACE(moverFirst ? "mover is a" : "mover is b");
        Body mover("MOVER", {0, 50}, {100, 100}, false, {100, 0});
        Body rest("REST", {95, 50}, {100, 100}, false); // 5 units into the mover's right side
        if (moverFirst)
            mover.c->CheckCollision(&rest.obj);
        else
            rest.c->CheckCollision(&mover.obj);
        EXPECT_EQ(rest.c->boxMin.x, mover.c->BoxMax().x);
        EXPECT_EQ(rest.p->velocity, glm::vec2(100, 0));
        EXPECT_EQ(mover.t->position, glm::vec2(0, 50)) << "the pusher does not move";
        EXPECT_EQ(Sides(rest.c->contacts), "L");
        EXPECT_EQ(Sides(mover.c->contacts), "R");
    }
}

TEST(ResolvePair, AtEqualSpeedsTheLaterObjectYields)
{
    struct Case
    {
        const char* name;
        glm::vec2 first, second, velocity;
    };
    // The first object is the one whose collider runs the check, and the second is always the one
    // to move, even against its own motion. In the second row it is pushed from 0 to -5 although
    // both travel right.
    const Case cases[] = {
        {"later one on the right", {0, 50}, {95, 50}, {60, 0}},
        {"later one on the left", {95, 50}, {0, 50}, {60, 0}},
        {"later one above", {0, 0}, {0, 95}, {0, -60}},
        {"later one below", {0, 95}, {0, 0}, {0, -60}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Body a("A", c.first, {100, 100}, false, c.velocity);
        Body b("B", c.second, {100, 100}, false, c.velocity);
        a.c->CheckCollision(&b.obj);
        EXPECT_EQ(a.t->position, c.first);
        EXPECT_NE(b.t->position, c.second);
        EXPECT_FALSE(a.c->shape->BoxOverlap(*b.c->shape));
    }
}

TEST(ResolvePair, ABodyBlockedOnTheFarSideDoesNotYield)
{
    // The resting box stood against a wall on its right in the last pass: the pusher stops.
    Body mover("MOVER", {0, 50}, {100, 100}, false, {100, 0});
    Body rest("REST", {95, 50}, {100, 100}, false);
    // Set by hand to stand for a contact that Update carried over from the last pass. The slower
    // box would normally yield, but with its far side blocked the mover goes back 5 instead, from
    // a right edge of 50 to 45.
    rest.c->prevContacts = SideBit(ContactSide::Right);
    mover.c->CheckCollision(&rest.obj);
    EXPECT_EQ(rest.t->position, glm::vec2(95, 50));
    EXPECT_EQ(mover.c->BoxMax().x, rest.c->boxMin.x);
    EXPECT_EQ(mover.p->velocity.x, 0) << "takes over the blocked box's speed";

    // A box standing on something is not pushed down by one falling onto it.
    Body below("BELOW", {0, 0}, {100, 100}, false, {0, 0});
    Body falling("FALLING", {0, 95}, {100, 100}, false, {0, 300}); // rising into it, faster
    // The box below is the slower one and would be pushed down, but its contact underneath blocks
    // that. The other body rises from 45 to 50, the top of the lower box.
    below.c->prevContacts = SideBit(ContactSide::Bottom);
    below.c->CheckCollision(&falling.obj);
    EXPECT_EQ(below.t->position, glm::vec2(0, 0));
    EXPECT_EQ(falling.c->boxMin.y, 50);
}

// --- Ghosts, static pairs and masses ------------------------------------------------------------

std::vector<std::string> calls;
// Self is the object whose callback list is running, so the entry shows both the order of the
// lists and the direction of the call.
void Record(GameObject* self, GameObject* other)
{
    calls.push_back(self->name + ">" + other->name);
}

struct PairCase
{
    const char* name;
    bool aStatic, aGhost;
    float aMass;
    bool bStatic, bGhost;
    float bMass;
    bool aMoves, bMoves;
};

TEST(BoxContactHandler, WhoMovesForEachKindOfPair)
{
    // A ghost on either side means that nobody moves. Otherwise a static body yields only if it
    // has mass and meets a massless static one, while a movable body yields to a static one
    // whichever side runs the check. B starts at 90 with a height of 100, so it is 10 into A's top
    // in each row.
    const PairCase cases[] = {
        {"ghost coin and player", true, true, 0, false, false, 1, false, false},
        {"player and ghost", false, false, 1, false, true, 1, false, false},
        {"two massless statics", true, false, 0, true, false, 0, false, false},
        {"static with mass against massless ground", true, false, 2, true, false, 0, true, false},
        {"massless ground against static with mass", true, false, 0, true, false, 2, false, true},
        {"static against movable", true, false, 0, false, false, 1, false, true},
        {"movable against static", false, false, 1, true, false, 0, true, false},
    };
    for (const PairCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        calls.clear();
        Body a("A", {0, 0}, {100, 100}, c.aStatic, {}, c.aMass, c.aGhost);
        Body b("B", {0, 90}, {100, 100}, c.bStatic, {}, c.bMass, c.bGhost);
        a.c->AddContactCallback(Record);
        b.c->AddContactCallback(Record);
        a.c->CheckCollision(&b.obj);
        // Callbacks run for every kind of pair, even when nothing moves, and the list of the
        // collider that runs the check goes first.
        EXPECT_EQ(calls, (std::vector<std::string>{"A>B", "B>A"})) << "both lists run";
        EXPECT_EQ(a.t->position != glm::vec2(0, 0), c.aMoves);
        EXPECT_EQ(b.t->position != glm::vec2(0, 90), c.bMoves);
    }
}

// Puts the other object back where it was before the pair was resolved, as a callback that
// places objects itself (a respawn, a teleport) would.
void PutBack(GameObject* self, GameObject* other)
{
    // The Transform and the box are put back together, because collisions read the box: its corner
    // is the centre (0, 90) less half of 100 on each axis. Moving only the Transform would leave
    // the box resolved and hide a second resolution.
    Transform* t = other->GetComponent<Transform>(CtTransform);
    Collider* c = other->GetComponent<Collider>(CtCollider);
    t->position = {0, 90};
    c->boxMin = {-50, 40};
}

// The ground's list holds BoxContactHandler and then PutBack, and the box's list holds
// BoxContactHandler again. The first handler lifts the box from 90 to 100, PutBack makes the pair
// overlap again, and the last handler runs with the overlap still there.
TEST(BoxContactHandler, ResolvesThePairOnlyOnceAlthoughBothListsCarryIt)
{
    Body ground("GROUND", {0, 0}, {100, 100}, true, {}, 0);
    Body box("BOX", {0, 90}, {100, 100}, false, {0, -50});
    ground.c->AddContactCallback(PutBack);
    ground.c->CheckCollision(&box.obj);
    // The box's own handler, second in line, must not resolve the pair again.
    EXPECT_EQ(box.t->position, glm::vec2(0, 90));
    EXPECT_EQ(box.c->boxMin, glm::vec2(-50, 40));

    // The next test of the pair resolves it afresh.
    ground.c->contactCallbacks.pop_back();
    ground.c->CheckCollision(&box.obj);
    // The ground's top at 50 plus half the box's height gives 100. Whatever marks a pair as
    // resolved must therefore last for one check only, or the box would stay sunk at 90.
    EXPECT_EQ(box.t->position, glm::vec2(0, 100));
}
}
