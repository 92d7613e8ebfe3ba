/*
 * Integrates one object's motion into its Transform and builds that component from an archetype's
 * root object. An update turns the object, applies gravity to the velocity, moves by the new
 * velocity and damps last, so drag first shows in the next move.
 */
#include "physics/Physics.h"

#include <json/value.h>

#include "objects/GameObject.h"
#include "objects/Transform.h"

Physics::Physics(GameObject* owner, bool isGrav, float mass)
    : Component(owner, CtPhysics), isGrav(isGrav), mass(mass)
{
}

Component* Physics::Clone(GameObject* newOwner) const
{
    // The constructor takes only three fields; a new field needs its own copy line here.
    Physics* copy = new Physics(newOwner, isGrav, mass);
    copy->prevPosition = prevPosition;
    copy->acceleration = acceleration;
    copy->velocity = velocity;
    copy->drag = drag;
    copy->angularVelocity = angularVelocity;
    return copy;
}

void Physics::Update(float dt)
{
    Transform* t = owner ? owner->GetComponent<Transform>(CtTransform) : nullptr;
    if (!t)
        return;
    t->rotation += angularVelocity * dt;
    t->dirty = true;

    prevPosition = t->position;
    // Assigned, not accumulated: from rest, a dt of 0.01 gives velocity.y -8 and a drop of 0.08.
    acceleration.y = isGrav ? kGravity : 0.0f;
    velocity += acceleration * dt;
    t->position = prevPosition + velocity * dt;
    t->dirty = true;

    // After the move, once per update whatever dt is: even a paused frame (dt 0) damps.
    velocity.x *= 1.0f - drag.x;
    velocity.y *= 1.0f - drag.y;
}

void ReadPhysicsBlock(GameObject* obj, const Json::Value& root, const std::string&)
{
    const Json::Value& physics = root["Physics"];
    const float mass = physics["mass"].asFloat();
    const bool isGrav = physics["isGrav"].asBool();
    new Physics(obj, isGrav, mass);
}
