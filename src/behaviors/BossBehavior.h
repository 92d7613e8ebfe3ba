#pragma once

#include "behaviors/EnemyBehavior.h"

// The test level's boss: walks right for 3 s, left for 3 s, then throws fire for 6 s, forever.
// Touching it hurts the player by 3, its fire by 1. Made by the test level on "GREEN_CUBE",
// whose object needs a Transform, a Physics and a Collider.
class BossBehavior : public EnemyBehavior
{
public:
    static constexpr int kHealth = 3;

    explicit BossBehavior(GameObject* owner);

    // Health only; the actions are built again in the clone's first update.
    Component* Clone(GameObject* newOwner) const override;
    // First update: BossContact and the three actions. Then refills the queue whenever it runs
    // dry and runs it.
    void Update(float dt) override;
};

// The boss's actions.
void MoveRight(float dt, GameObject* owner);
void MoveLeft(float dt, GameObject* owner);
// Throws a fire object ("Fire" archetype, hurting by 1) to the right and destroys it again once
// its timer passes 5 s of throwing turns.
void ThrowFire(float dt, GameObject* owner);

// With the object named "PLAYER" as `other`: the player takes 3.
void BossContact(GameObject* self, GameObject* other);

// The fire, shared by every boss of the game. `fireball` is the live fire object and becomes
// none as soon as that object is deleted, however that happens; `fireTimer` keeps running
// across levels.
struct BossShared
{
    GameObject* fireball = nullptr;
    float fireTimer = 0.0f;

    // Every value back to how the game starts.
    void Reset() { *this = BossShared{}; }
};
extern BossShared bossShared;
