/*
 * Hangs a contact callback on its object's collider in state 1; from then on that callback deals
 * the damage, reading the amount from the hazard's own behaviour and handing it to the player's
 * TakeDamage.
 */
#include "behaviors/DamageBehavior.h"

#include "behaviors/ObjectHelpers.h"
#include "objects/GameObject.h"
#include "physics/Collider.h"

DamageBehavior::DamageBehavior(GameObject* owner, int32_t damage) : Behavior(owner), damage(damage)
{
}

Component* DamageBehavior::Clone(GameObject* newOwner) const
{
    DamageBehavior* copy = new DamageBehavior(newOwner, damage);
    copy->copyFlags = copyFlags;
    return copy;
}

void DamageBehavior::Update(float dt)
{
    // AddContactCallback appends, so running this in every state would stack callbacks and
    // multiply the damage of one contact.
    if (currentState == 1)
        if (Collider* collider = ColliderOf(owner))
            collider->AddContactCallback(DamageContact);
    CommitState();
}

void DamageContact(GameObject* self, GameObject* other)
{
    if (!self || !other || other->name != "PLAYER")
        return;
    const DamageBehavior* hazard = self->GetComponent<DamageBehavior>(CtBehavior);
    CreatureBehavior* victim = other->GetComponent<CreatureBehavior>(CtBehavior);
    if (hazard && victim)
        victim->TakeDamage(hazard->damage);
}

Behavior* BuildDamageBehavior(GameObject* obj, const Json::Value&)
{
    return new DamageBehavior(obj, DamageBehavior::kContentDamage);
}
