#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/StateManager.h"
#include "behaviors/BossBehavior.h"
#include "behaviors/DamageBehavior.h"
#include "behaviors/EnemyBehavior.h"
#include "behaviors/LoseConditionBehavior.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "graphics/ParticleEmitter.h"
#include "input/Input.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Physics.h"
#include "support/GameplayFixture.h"

namespace
{
class HazardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game.EnterLevel();
        game.Run(10);
    }

    GameplayFixture game;
};

// Strength 1.2 and MaxStrength 5: a reflected speed is capped at 500 with its sign kept.
TEST_F(HazardTest, TheSpringboardReflectsTheTouchingAxisCappedAtItsMaximum)
{
    struct Case
    {
        const char* what;
        glm::vec2 start;
        glm::vec2 velocity;
        glm::vec2 expected;
        int bounceSounds;
    };
    const Case cases[] = {
        // Falling onto its top face; the reflected 616 is capped.
        {"from above", {700.0f, 158.0f}, {0.0f, -500.0f}, {0.0f, 500.0f}, 1},
        // Running into its left side; the drag has left 630 of 700.
        {"from the left", {625.0f, 100.0f}, {700.0f, 0.0f}, {-500.0f, 0.0f}, 0},
    };
    for (const Case& c : cases)
    {
        game.PlacePlayer(c.start, c.velocity);
        game.ClearSounds();
        game.Step();
        if (c.expected.x != 0.0f)
        {
            EXPECT_FLOAT_EQ(game.PlayerVelocity().x, c.expected.x) << c.what;
        }
        if (c.expected.y != 0.0f)
        {
            EXPECT_FLOAT_EQ(game.PlayerVelocity().y, c.expected.y) << c.what;
        }
        EXPECT_EQ(game.Heard(6), c.bounceSounds) << c.what;
        game.PlacePlayer(glm::vec2(0.0f, 100.0f));
        game.Run(10);
    }
}

TEST_F(HazardTest, TheSpringboardThrowsDustUpFromItsTopFaceUnderThePlayer)
{
    game.PlacePlayer(glm::vec2(710.0f, 158.0f), glm::vec2(0.0f, -500.0f));
    game.Step();
    const ParticleEmitter* dust =
        FindByName("SPRING")->GetComponent<ParticleEmitter>(CtParticleEmitter);
    ASSERT_NE(dust, nullptr);
    EXPECT_TRUE(dust->triggered);
    // 5 units under the top face (25 above the centre), at the player's x.
    EXPECT_NEAR(dust->settings.positionOffset.x, game.PlayerPosition().x - 700.0f, 1e-3f);
    EXPECT_FLOAT_EQ(dust->settings.positionOffset.y, 20.0f);
    EXPECT_FLOAT_EQ(dust->settings.direction.y, 0.9f * 500.0f);
}

TEST_F(HazardTest, SpikesHurtByThreeOncePerBlinkWhileTheyAreTouched)
{
    PlayerBehavior* player = game.PlayerBehaviour();
    // Standing on the spikes.
    game.PlacePlayer(glm::vec2(-500.0f, 150.0f));
    game.Run(5);
    EXPECT_EQ(player->health, 7);
    EXPECT_EQ(player->currentState, PlayerHurt);
    // Still on them when the blink ends: hurt again.
    game.Run(35);
    EXPECT_EQ(player->health, 4);
}

TEST_F(HazardTest, TheDeathZoneKillsAndTheWhiteOverlayLeadsToTheLoseScreen)
{
    // Walk off the ledge into the zone below.
    game.PlacePlayer(glm::vec2(1030.0f, 100.0f));
    GameObject* death = FindByName("Death");
    LoseConditionBehavior* lose = death->GetComponent<LoseConditionBehavior>(CtBehavior);
    ASSERT_NE(lose, nullptr);
    int frames = 0;
    while (lose->currentState != LoseConditionBehavior::Lost && frames < 300)
    {
        game.Step();
        ++frames;
    }
    ASSERT_EQ(lose->currentState, LoseConditionBehavior::Lost);
    EXPECT_LE(game.PlayerBehaviour()->health, 0);
    game.ClearSounds();

    // The screen turns white in half a second, with the player over it, and the lose screen
    // follows after a second.
    game.Run(31);
    ASSERT_NE(lose->overlay, nullptr);
    EXPECT_GE(FillAlpha(lose->overlay), 1.0f);
    EXPECT_TRUE(TransformOf(lose->overlay)->isHUD);
    EXPECT_LT(game.Player()->renderLayer, lose->overlay->renderLayer);
    EXPECT_EQ(game.PlayerBehaviour()->currentState, PlayerDead);
    EXPECT_EQ(game.Heard(8), 1);
    game.Run(27);
    EXPECT_NE(StateManager::current->type, GsLose);
    game.Run(4);
    EXPECT_EQ(StateManager::current->type, GsLose);
    EXPECT_TRUE(loseShared.levelLost);
}

class BossTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RequestState(GsTestLevel);
        game.Step();
        boss = FindByName("GREEN_CUBE");
    }

    GameplayFixture game;
    GameObject* boss = nullptr;
};

TEST_F(BossTest, TheTestLevelMakesTheCubeTheBossAndPutsThePlayerAt400_1)
{
    ASSERT_NE(boss, nullptr);
    EXPECT_NE(boss->GetComponent<BossBehavior>(CtBehavior), nullptr);
    // Placed there by the level's start; the ground then lifts it onto its top.
    EXPECT_FLOAT_EQ(game.PlayerPosition().x, 400.0f);
    game.driver->input.KeyDown('r');
    game.Step();
    game.Step();
    EXPECT_FLOAT_EQ(game.PlayerPosition().x, 400.0f);
    EXPECT_NE(FindByName("GREEN_CUBE")->GetComponent<BossBehavior>(CtBehavior), nullptr);
}

TEST_F(BossTest, WalksRightThenLeftThenThrowsFireThatHurtsByOne)
{
    const float start = PositionOf(boss).x;
    game.Run(180);
    const float right = PositionOf(boss).x;
    EXPECT_NEAR(right - start, 300.0f, 5.0f);
    EXPECT_GT(PhysicsOf(boss)->velocity.x, 0.0f);
    EXPECT_EQ(bossShared.fireball, nullptr);
    game.Run(180);
    EXPECT_NEAR(PositionOf(boss).x, start, 5.0f);
    EXPECT_EQ(bossShared.fireball, nullptr);

    // Float time makes a 3 s turn last 180 or 181 updates.
    for (int i = 0; i < 4 && !bossShared.fireball; ++i)
        game.Step();
    ASSERT_NE(bossShared.fireball, nullptr);
    EXPECT_EQ(bossShared.fireball->archetype, "Fire");
    const DamageBehavior* fire = bossShared.fireball->GetComponent<DamageBehavior>(CtBehavior);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->damage, 1);
    EXPECT_FLOAT_EQ(PhysicsOf(bossShared.fireball)->velocity.x, 100.0f);

    // The fire flies right into the player at (400, 100).
    PlayerBehavior* player = game.PlayerBehaviour();
    int frames = 0;
    while (player->health == 10 && frames < 300)
    {
        game.Step();
        ++frames;
    }
    EXPECT_EQ(player->health, 9);
}

TEST_F(BossTest, ItsTouchHurtsByThree)
{
    game.PlacePlayer(PositionOf(boss) + glm::vec2(50.0f, 0.0f));
    game.Step();
    EXPECT_EQ(game.PlayerBehaviour()->health, 7);
}

TEST_F(BossTest, AFireIsThrownOnceAndGoesAfterFiveSecondsOfThrowing)
{
    game.Run(360);
    for (int i = 0; i < 4 && !bossShared.fireball; ++i)
        game.Step();
    GameObject* first = bossShared.fireball;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CountArchetype("Fire"), 1);
    // Pausing does not throw more fire.
    frameLoop.paused = true;
    game.Run(10);
    frameLoop.paused = false;
    EXPECT_EQ(CountArchetype("Fire"), 1);
    // The first goes once its timer passes 5 s, and the next is thrown at once: still one fire,
    // with a fresh timer.
    game.Run(310);
    EXPECT_NE(bossShared.fireball, nullptr);
    EXPECT_LT(bossShared.fireTimer, 0.5f);
    EXPECT_EQ(CountArchetype("Fire"), 1);
}

// Each action runs on every update of its turn, including the one on which its time runs out.
TEST(EnemyBehaviorTest, RunsItsQueueInTurnAndACloneOwnsItsOwnActions)
{
    static int runs[2];
    runs[0] = runs[1] = 0;
    GameObject owner("ENEMY");
    // The objects own their behaviours.
    EnemyBehavior& enemy = *new EnemyBehavior(&owner, 5);
    enemy.actions.push_back(std::make_unique<EnemyAction>(
        EnemyAction{0.045f, 0.0f, [](float, GameObject*) { ++runs[0]; }}));
    enemy.actions.push_back(std::make_unique<EnemyAction>(
        EnemyAction{0.015f, 0.0f, [](float, GameObject*) { ++runs[1]; }}));
    enemy.pending = {0, 1};
    enemy.Update(0.01f);  // 1 -> 2
    EXPECT_EQ(runs[0], 0);
    for (int i = 0; i < 5; ++i)
        enemy.Update(0.01f);
    EXPECT_EQ(runs[0], 5);
    EXPECT_EQ(enemy.pending.front(), 1);

    GameObject other("OTHER");
    EnemyBehavior* copy = static_cast<EnemyBehavior*>(enemy.Clone(&other));
    enemy.Update(0.01f);
    EXPECT_FLOAT_EQ(copy->actions[1]->elapsed, 0.0f);
    EXPECT_EQ(copy->pending.size(), 1u);
    EXPECT_EQ(copy->health, 5);

    enemy.TakeDamage(7);
    EXPECT_EQ(enemy.health, -2);
}
}
