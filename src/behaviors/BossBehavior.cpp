#include "behaviors/BossBehavior.h"

#include "behaviors/DamageBehavior.h"
#include "behaviors/ObjectHelpers.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

BossShared bossShared;

namespace
{
constexpr float kWalkSpeed = 100.0f;
constexpr float kWalkTime = 3.0f;
constexpr float kThrowTime = 6.0f;
constexpr float kFireSpeed = 100.0f;
constexpr float kFireLife = 5.0f;
constexpr int kFireDamage = 1;
constexpr int kContactDamage = 3;

// The fire's hazard. It forgets `fireball` when its object goes, so the boss never touches a
// deleted fire (its level may have been torn down, or the object list cleared).
class FireDamage final : public DamageBehavior
{
public:
    explicit FireDamage(GameObject* owner) : DamageBehavior(owner, kFireDamage) {}
    ~FireDamage() override
    {
        if (bossShared.fireball == owner)
            bossShared.fireball = nullptr;
    }
};
}

BossBehavior::BossBehavior(GameObject* owner) : EnemyBehavior(owner, kHealth, 0, 2) {}

Component* BossBehavior::Clone(GameObject* newOwner) const
{
    BossBehavior* copy = new BossBehavior(newOwner);
    copy->health = health;
    return copy;
}

void BossBehavior::Update(float dt)
{
    if (currentState == 0)
    {
        if (Collider* collider = ColliderOf(owner))
            collider->AddContactCallback(BossContact);
        actions.clear();
        actions.push_back(std::make_unique<EnemyAction>(EnemyAction{kWalkTime, 0.0f, MoveRight}));
        actions.push_back(std::make_unique<EnemyAction>(EnemyAction{kWalkTime, 0.0f, MoveLeft}));
        actions.push_back(std::make_unique<EnemyAction>(EnemyAction{kThrowTime, 0.0f, ThrowFire}));
    }
    else if (currentState == 2)
    {
        if (pending.empty())
            pending.insert(pending.end(), {0, 1, 2});
        RunActions(dt);
    }
    CommitState();
}

void MoveRight(float dt, GameObject* owner)
{
    SetVelocityOf(owner, glm::vec2(kWalkSpeed, 0.0f));
}

void MoveLeft(float dt, GameObject* owner)
{
    SetVelocityOf(owner, glm::vec2(-kWalkSpeed, 0.0f));
}

void ThrowFire(float dt, GameObject* owner)
{
    // Not while paused: with the clock stopped the timer would stay 0 and every paused frame
    // would throw another fire.
    if (bossShared.fireTimer == 0.0f && dt > 0.0f)
    {
        bossShared.fireball = AddArchetype("Fire");
        if (bossShared.fireball)
        {
            delete bossShared.fireball->components[CtBehavior];
            bossShared.fireball->components[CtBehavior] = nullptr;
            new FireDamage(bossShared.fireball);
            // Always to the right, whichever way the boss walked. Without drag: the default drag
            // of a Physics would stop it within a few frames, and the fire is meant to fly on.
            if (Physics* physics = PhysicsOf(bossShared.fireball))
            {
                physics->SetDrag(0.0f, 0.0f);
                physics->SetVelocity(kFireSpeed, 0.0f);
            }
            if (Transform* t = TransformOf(bossShared.fireball))
            {
                t->position = PositionOf(owner);
                t->dirty = true;
            }
        }
        bossShared.fireTimer += dt;
    }
    if (bossShared.fireTimer > kFireLife)
    {
        bossShared.fireTimer = 0.0f;
        if (bossShared.fireball)
            bossShared.fireball->destroy = true;
        bossShared.fireball = nullptr;
    }
    else if (bossShared.fireTimer != 0.0f)
    {
        bossShared.fireTimer += dt;
    }
}

void BossContact(GameObject* self, GameObject* other)
{
    if (!other || other->name != "PLAYER")
        return;
    if (CreatureBehavior* victim = other->GetComponent<CreatureBehavior>(CtBehavior))
        victim->TakeDamage(kContactDamage);
}
