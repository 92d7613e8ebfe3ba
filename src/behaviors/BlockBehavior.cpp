#include "behaviors/BlockBehavior.h"

#include <cmath>

#include <json/value.h>

#include "behaviors/BehaviorReader.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "objects/GameObject.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

BlockBehavior::BlockBehavior(GameObject* owner, uint8_t copyFlags, uint8_t limit)
    : Behavior(owner, SettingUp, Running)
{
    this->copyFlags = copyFlags;
    this->limit = limit;
}

Component* BlockBehavior::Clone(GameObject* newOwner) const
{
    return new BlockBehavior(newOwner, copyFlags, limit);
}

void BlockBehavior::Update(float dt)
{
    if (currentState == SettingUp)
    {
        if (Collider* collider = ColliderOf(owner))
            collider->AddContactCallback(SurfaceContact);
    }
    else if (currentState == Running)
    {
        // Dust only at a unit per second or more on either axis: drag never quite stops a pushed
        // block, and the sliver of speed it keeps must not raise dust.
        const Physics* physics = PhysicsOf(owner);
        if (physics && physics->isGrav && owner->components[CtParticleEmitter] &&
            (std::floor(std::fabs(physics->velocity.y)) != 0.0f ||
             std::floor(std::fabs(physics->velocity.x)) != 0.0f))
            StartEmission(owner);
    }
    CommitState();
}

Behavior* BuildBlockBehavior(GameObject* obj, const Json::Value& block)
{
    const Permissions p = ReadPermissions(block);
    return new BlockBehavior(obj, p.copyFlags, p.limit);
}
