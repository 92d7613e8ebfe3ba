#include <cmath>

#include <gtest/gtest.h>

#include "app/GenericLevel.h"
#include "app/RunRecords.h"
#include "app/SaveData.h"
#include "app/StateManager.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "graphics/Camera.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Sprite.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "support/GameplayFixture.h"

namespace
{
class PlayerTest : public ::testing::Test
{
protected:
    void SetUp() override { game.EnterLevel(); }

    // Holds a key down; letters count as held from the frame after the press.
    void Hold(SDL_Keycode key) { game.driver->input.KeyDown(key); }
    void Release(SDL_Keycode key) { game.driver->input.KeyUp(key); }
    // Lets the player land on the ground from its start place.
    void Settle() { game.Run(10); }

    GameplayFixture game;
};

TEST_F(PlayerTest, StartsAtTheLevelsPlayerPositionAndLandsOnTheGround)
{
    Settle();
    EXPECT_EQ(game.PlayerBehaviour()->currentState, PlayerAlive);
    EXPECT_NEAR(game.PlayerPosition().y, 100.0f, 0.01f);
    EXPECT_FALSE(playerShared.airborne);
    // The box is narrower than the picture.
    EXPECT_FLOAT_EQ(ColliderOf(game.Player())->BoxSize().x, 40.0f);
    EXPECT_EQ(camera.mode, FollowPlayer);
}

TEST_F(PlayerTest, RunsAtRunSpeedAndFacesItsDirection)
{
    Settle();
    struct Case
    {
        SDL_Keycode key;
        float direction;
    };
    for (const Case c : {Case{'d', 1.0f}, Case{'a', -1.0f}})
    {
        Hold(c.key);
        game.Run(3);
        const float before = game.PlayerPosition().x;
        game.Step();
        EXPECT_NEAR(game.PlayerPosition().x - before, c.direction * 200.0f * GameplayFixture::kDt, 1e-3f)
            << char(c.key);
        EXPECT_GT(TransformOf(game.Player())->scale.x * c.direction, 0.0f) << char(c.key);
        EXPECT_EQ(ShownSprite(game.Player()), 0);
        Release(c.key);
        game.Run(30);
    }
}

TEST_F(PlayerTest, BothDirectionsHeldStandsAndTheDragSlowsTheRun)
{
    Settle();
    Hold('d');
    game.Run(5);
    Hold('a');
    game.Run(2);
    const float before = game.PlayerVelocity().x;
    game.Step();
    EXPECT_NEAR(game.PlayerVelocity().x, before * 0.9f, 1e-3f);
    EXPECT_GT(game.PlayerVelocity().x, 0.0f);
    EXPECT_EQ(ShownSprite(game.Player()), 2);
}

TEST_F(PlayerTest, JumpsFromTheGroundWithJumpSpeed)
{
    Settle();
    game.ClearSounds();
    game.driver->input.KeyDown(SDLK_SPACE);
    game.Step();
    // The jump speed, then one step of gravity.
    EXPECT_NEAR(game.PlayerVelocity().y, 700.0f - 800.0f * GameplayFixture::kDt, 0.01f);
    EXPECT_EQ(game.Heard(1), 1);
    EXPECT_EQ(playerShared.landingPoint, glm::vec2(0.0f, 50.0f));
}

TEST_F(PlayerTest, AJumpAFrameAfterWalkingOffALedgeDoesNothing)
{
    game.PlacePlayer(glm::vec2(960.0f, 100.0f));
    Settle();
    Hold('d');
    // Walk until an update finds no surface contact in the pass before it.
    int frames = 0;
    while (!playerShared.airborne && frames < 120)
    {
        game.Step();
        ++frames;
    }
    ASSERT_TRUE(playerShared.airborne);
    game.Step();
    const float falling = game.PlayerVelocity().y;
    game.driver->input.KeyDown(SDLK_SPACE);
    game.Step();
    EXPECT_LT(game.PlayerVelocity().y, falling);
}

TEST_F(PlayerTest, LandingThrowsDustAtTheFeetInTheColourOfTheSurface)
{
    Settle();
    game.PlacePlayer(glm::vec2(-100.0f, 300.0f));
    game.Run(5);
    ASSERT_TRUE(playerShared.airborne);
    while (playerShared.airborne)
        game.Step();
    const ParticleEmitter* dust = game.Player()->GetComponent<ParticleEmitter>(CtParticleEmitter);
    ASSERT_NE(dust, nullptr);
    EXPECT_TRUE(dust->triggered);
    EXPECT_NEAR(playerShared.landingPoint.x, -100.0f, 1e-3f);
    EXPECT_NEAR(playerShared.landingPoint.y, 50.0f, 1e-3f);
    ASSERT_EQ(dust->settings.colors.size(), 1u);
    EXPECT_EQ(dust->settings.colors[0], glm::vec3(0.3f, 0.6f, 0.3f));
    // The dust stays where it was thrown while the player runs on (the offset is set before the
    // frame's move, so it trails by one frame's run).
    game.driver->input.KeyDown('d');
    game.Run(20);
    EXPECT_NEAR(game.PlayerPosition().x + dust->settings.positionOffset.x, -100.0f,
                200.0f * GameplayFixture::kDt + 1e-3f);
    EXPECT_GT(game.PlayerPosition().x, -40.0f);
}

TEST_F(PlayerTest, AFallingBlockTrailsDustAndOneAtRestDoesNot)
{
    GameObject* box = FindByName("BOX");
    const ParticleEmitter* dust = box->GetComponent<ParticleEmitter>(CtParticleEmitter);
    ASSERT_NE(dust, nullptr);
    game.Run(60);
    EXPECT_FALSE(dust->triggered);
    TransformOf(box)->position.y += 200.0f;
    TransformOf(box)->dirty = true;
    game.Run(3);
    EXPECT_TRUE(dust->triggered);
}

// Where the player stands, on surfaces of every proportion. Each case is one real pair test: the
// contact handler pushes the two apart, then the surface's SurfaceContact judges where the player
// ended up. The player stands only where it rests on the top; against a side it does not, however
// high up the side it touches (on a wide, low piece of ground a player touching the face above
// the middle used to count as standing, and could jump again in mid-air up the face).
TEST_F(PlayerTest, StandsOnlyWhereItRestsOnTheTopOfASurfaceOfAnyShape)
{
    // The fixture's player box is 40 x 100: a centre 50 above a top puts its feet on it.
    struct Case
    {
        const char* what;
        glm::vec2 size;
        glm::vec2 player; // centre, from the surface's centre
        bool stands;
        bool ghost = false;
    };
    const glm::vec2 square(100.0f, 100.0f);
    const glm::vec2 wideLow(600.0f, 100.0f);
    const glm::vec2 tallThin(50.0f, 400.0f);
    const Case cases[] = {
        {"square, landing on the middle of the top", square, {0.0f, 98.0f}, true},
        {"square, landing mostly over the edge", square, {62.0f, 98.0f}, true},
        {"square, against the right side 8 below the top", square, {68.0f, 92.0f}, false},
        {"square, against the left side at mid height", square, {-68.0f, 0.0f}, false},
        {"square, bumping the underside", square, {0.0f, -98.0f}, false},
        {"square, only the corners meet", square, {70.0f - 0.005f, 100.0f - 0.005f}, false},
        {"square ghost, inside its top", square, {0.0f, 98.0f}, false, true},
        {"wide and low, landing near its end", wideLow, {290.0f, 98.0f}, true},
        {"wide and low, against its face 20 below the top", wideLow, {-318.0f, 80.0f}, false},
        {"wide and low, against its face 4 below the top", wideLow, {318.0f, 96.0f}, false},
        {"wide and low, against its face at mid height", wideLow, {-318.0f, 0.0f}, false},
        {"tall and thin, landing on the middle of the top", tallThin, {0.0f, 248.0f}, true},
        {"tall and thin, landing over the edge of the top", tallThin, {35.0f, 248.0f}, true},
        {"tall and thin, against its side 10 below the top", tallThin, {43.0f, 240.0f}, false},
    };
    for (const Case& c : cases)
    {
        GameObject surface("SURFACE");
        new Transform(&surface, 0.0f, 5000.0f, 5000.0f, c.size.x, c.size.y);
        new Physics(&surface, false, 0.0f);
        Collider* box = new Collider(&surface, ColliderKind::Box, true, c.ghost);
        box->AddContactCallback(SurfaceContact);
        box->Update(0.0f);

        game.PlacePlayer(glm::vec2(5000.0f, 5000.0f) + c.player, glm::vec2(0.0f, -50.0f));
        Collider* playerBox = ColliderOf(game.Player());
        playerBox->Update(0.0f);
        PlayerBehavior* player = game.PlayerBehaviour();
        player->grounded = false;
        box->CheckCollision(*playerBox);
        EXPECT_EQ(player->grounded, c.stands) << c.what;
    }
}

// A listed, static block that the player can stand on.
GameObject* ListedBlock(glm::vec2 centre, glm::vec2 size)
{
    auto* block = new GameObject("STACKED");
    new Transform(block, 0.0f, centre.x, centre.y, size.x, size.y);
    new Physics(block, false, 0.0f);
    Collider* box = new Collider(block, ColliderKind::Box, true, false);
    box->AddContactCallback(SurfaceContact);
    box->Update(0.0f);
    AddObject(block);
    return block;
}

// A jump up the face of a wall built of stacked pieces passes the seams between them; the contact
// handler lifts a player whose feet are a frame's run below a seam onto the lower piece's top,
// but that top is covered by the piece above, so it is no footing and gives no jump in mid-air.
// The same lift onto a free top is a landing, and a player standing on the floor with its toes in
// a wall still stands.
TEST_F(PlayerTest, ASeamInAWallOfStackedPiecesIsNoFooting)
{
    struct Case
    {
        const char* what;
        glm::vec2 lowerSize;
        glm::vec2 upperCentre; // from the lower piece's centre; no upper piece when its size is 0
        glm::vec2 upperSize;
        glm::vec2 player; // centre, from the lower piece's centre
        bool stands;
    };
    // The player box is 40 x 100. In the first two its feet are 3 below the lower piece's top (at
    // +50) and its right side 5 into the face; in the last it stands on a floor 5 into a wall.
    const glm::vec2 tile(100.0f, 100.0f);
    const Case cases[] = {
        {"against the face of two stacked pieces, feet just below the seam", tile, {0.0f, 100.0f}, tile,
         {-65.0f, 97.0f}, false},
        {"against the face of a lone piece, feet just below its top", tile, {}, {}, {-65.0f, 97.0f}, true},
        {"on a floor, toes in a wall that stands on it", {600.0f, 100.0f}, {250.0f, 100.0f}, tile,
         {185.0f, 99.8f}, true},
    };
    const glm::vec2 lower(5000.0f, 5000.0f);
    for (const Case& c : cases)
    {
        GameObject* bottom = ListedBlock(lower, c.lowerSize);
        GameObject* top = c.upperSize.x > 0.0f ? ListedBlock(lower + c.upperCentre, c.upperSize) : nullptr;
        game.PlacePlayer(lower + c.player, glm::vec2(200.0f, 300.0f));
        Collider* playerBox = ColliderOf(game.Player());
        playerBox->Update(0.0f);
        PlayerBehavior* player = game.PlayerBehaviour();
        player->grounded = false;
        ColliderOf(bottom)->CheckCollision(*playerBox);
        EXPECT_EQ(player->grounded, c.stands) << c.what;
        DestroyObject(bottom);
        if (top)
            DestroyObject(top);
    }
}

// A word block collides over all its letters; the player stands anywhere along its top, not
// only over the first letter that its Transform is centred on.
TEST_F(PlayerTest, StandsAnywhereOnAWordBlock)
{
    GameObject word("WORD");
    new Transform(&word, 0, 1000, 500, 50, 50);
    Sprite* sprite = new Sprite(&word, "", FontDesc{"RegularText.png", 13, 94});
    new Physics(&word, false, 0.0f);
    Collider* box = new Collider(&word, ColliderKind::Box, true, false);
    box->AddContactCallback(SurfaceContact);
    sprite->SetText("BRIDGE");
    box->FitToTransform();
    box->Update(0.0f);
    ASSERT_EQ(box->BoxSize(), glm::vec2(300.0f, 50.0f));

    struct Case
    {
        glm::vec2 player;
        bool stands;
    };
    // Letters at x 1000, 1050, ... 1250; the box spans 975 to 1275. Beside its ends the player
    // touches a side, not the top.
    for (const Case c : {Case{{1000.0f, 560.0f}, true}, Case{{1125.0f, 560.0f}, true}, Case{{1250.0f, 560.0f}, true},
                         Case{{1290.0f, 510.0f}, false}, Case{{960.0f, 510.0f}, false}})
    {
        game.PlacePlayer(c.player, glm::vec2(0.0f, -50.0f));
        Collider* playerBox = ColliderOf(game.Player());
        playerBox->Update(0.0f);
        PlayerBehavior* player = game.PlayerBehaviour();
        player->grounded = false;
        box->CheckCollision(*playerBox);
        EXPECT_EQ(player->grounded, c.stands) << "player at (" << c.player.x << ", " << c.player.y << ")";
    }
}

TEST_F(PlayerTest, AMovingPlatformCarriesWhatLiesOnItAndARunnerKeepsItsSpeed)
{
    GameObject* platform = FindByName("PLATFORM");
    Physics* platformPhysics = PhysicsOf(platform);
    platformPhysics->SetDrag(0.0f, 0.0f);
    platformPhysics->SetVelocity(100.0f, 0.0f);
    game.PlacePlayer(glm::vec2(100.0f, 1060.0f));
    game.Run(5);
    EXPECT_FLOAT_EQ(PhysicsOf(FindByName("BOX"))->velocity.x, 100.0f);
    EXPECT_FLOAT_EQ(game.PlayerVelocity().x, 100.0f);
    EXPECT_FALSE(playerShared.airborne);

    Hold('d');
    game.Run(3);
    const float before = game.PlayerPosition().x;
    game.Step();
    EXPECT_NEAR(game.PlayerPosition().x - before, 200.0f * GameplayFixture::kDt, 1e-3f);
    EXPECT_GT(game.PlayerVelocity().x, 100.0f);
}

TEST_F(PlayerTest, DamageSubtractsOnceAFrameWhileNotHurtAndIsIgnoredWhileHurt)
{
    Settle();
    PlayerBehavior* player = game.PlayerBehaviour();
    player->TakeDamage(3);
    player->TakeDamage(3);
    EXPECT_EQ(player->health, 4);
    game.Step();
    EXPECT_EQ(player->currentState, PlayerHurt);
    player->TakeDamage(3);
    EXPECT_EQ(player->health, 4);
    // The blink ends after half a second.
    game.Run(31);
    EXPECT_EQ(player->currentState, PlayerAlive);
    EXPECT_FLOAT_EQ(FillAlpha(game.Player()), 1.0f);
}

TEST_F(PlayerTest, LethalDamageReachesTheDeadStateOnTheSecondUpdate)
{
    Settle();
    PlayerBehavior* player = game.PlayerBehaviour();
    player->TakeDamage(10);
    game.Step();
    EXPECT_EQ(player->currentState, PlayerHurt);
    game.Step();
    EXPECT_EQ(player->currentState, PlayerDead);
    game.Step();
    EXPECT_EQ(ShownSprite(game.Player()), 1);
    // Dead is final, also for hazards it still touches.
    player->TakeDamage(3);
    game.Step();
    EXPECT_EQ(player->currentState, PlayerDead);
    EXPECT_EQ(player->health, 0);
}

// The developer keys: hold C, press a digit.
class DeveloperKeyTest : public PlayerTest
{
protected:
    void Press(SDL_Keycode digit)
    {
        Hold('c');
        game.Step();
        game.driver->input.KeyDown(digit);
        game.Step();
        Release(digit);
        Release('c');
        game.Step();
    }
};

TEST_F(DeveloperKeyTest, KillAndInvulnerable)
{
    Settle();
    Press('6');  // invulnerable
    game.PlayerBehaviour()->TakeDamage(5);
    EXPECT_EQ(game.PlayerBehaviour()->health, 10);
    game.Run(40);
    Press('6');
    Press('4');  // kill
    game.Step();
    EXPECT_EQ(game.PlayerBehaviour()->currentState, PlayerDead);
}

TEST_F(DeveloperKeyTest, InfiniteJumpJumpsInTheAir)
{
    Settle();
    Press('7');
    game.driver->input.KeyDown(SDLK_SPACE);
    game.Step();
    game.driver->input.KeyUp(SDLK_SPACE);
    game.Run(20);
    ASSERT_LT(game.PlayerVelocity().y, 700.0f - 20.0f * 800.0f * GameplayFixture::kDt + 1.0f);
    game.driver->input.KeyDown(SDLK_SPACE);
    game.Step();
    EXPECT_NEAR(game.PlayerVelocity().y, 700.0f - 800.0f * GameplayFixture::kDt, 0.01f);
}

TEST_F(DeveloperKeyTest, FlyModeMakesTheColliderAGhostWithoutGravityAndBack)
{
    Settle();
    Press('0');
    Collider* collider = ColliderOf(game.Player());
    Physics* physics = PhysicsOf(game.Player());
    EXPECT_TRUE(collider->isGhost);
    EXPECT_FALSE(physics->isGrav);
    EXPECT_FLOAT_EQ(physics->drag.y, 0.8f);
    EXPECT_FLOAT_EQ(physics->drag.x, 0.1f);
    Hold('w');
    game.Run(5);
    EXPECT_GT(game.PlayerPosition().y, 110.0f);
    Release('w');
    Press('0');
    EXPECT_FALSE(collider->isGhost);
    EXPECT_TRUE(physics->isGrav);
    EXPECT_FLOAT_EQ(physics->drag.y, 0.0f);
}

TEST_F(DeveloperKeyTest, WinNowGoesToTheWinScreenAndRecordsTheLevel)
{
    Settle();
    levelProgress.score = 40;
    Press('9');
    EXPECT_EQ(StateManager::current->type, GsWin);
    // The level counts as reached; a win the key made is no record of a score or a time.
    EXPECT_EQ(GetTop(), 1);
    EXPECT_EQ(GetLevelScore(0), 0.0f);
    EXPECT_EQ(GetLevelTime(0), 0.0f);
    EXPECT_TRUE(lastRun.assisted);
}

TEST_F(DeveloperKeyTest, SkipLevelLoadsTheSecondToLastLevelAndPutsThePlayerBesideTheGoal)
{
    levelCatalog.levelList = {"Fixture", "Fixture", "Fixture"};
    Settle();
    Press('3');
    EXPECT_EQ(levelProgress.currentLevelIndex, 1);
    EXPECT_EQ(StateManager::current->type, GsGenericLevel);
    // The goal stands at (-900, 100).
    EXPECT_NEAR(game.PlayerPosition().x, -1000.0f, 0.5f);
    EXPECT_EQ(DebugFlags & (DebugFlag::SkipLevel | DebugFlag::SkipArmed), 0u);
}
}
