/*
 * Builds physics components from single archetype blocks, already picked out of the root; a null
 * object yields null instead of a component without an owner.
 */
#include "physics/PhysicsBlocks.h"

#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

Physics* ReadPhysicsBlock(GameObject* obj, const Json::Value& block)
{
    if (!obj)
        return nullptr;
    const float mass = block["mass"].asFloat();
    const bool isGrav = block["isGrav"].asBool();
    return new Physics(obj, isGrav, mass);
}

Collider* ReadColliderBlock(GameObject* obj, const Json::Value& block)
{
    if (!obj)
        return nullptr;
    const bool isGhost = block["isGhost"].asBool();
    const bool isStatic = block["isStatic"].asBool();
    const std::string shape = block["shape"].asString();
    // The comparison is exact, so "box" builds nothing. Both conditions are checked before
    // anything is allocated.
    if (shape != "Box" || !obj->GetComponent<Transform>(CtTransform))
        return nullptr;
    return new Collider(obj, ColliderKind::Box, isStatic, isGhost);
}
