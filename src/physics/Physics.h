#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <json/forwards.h>

#include "objects/Component.h"

// Gravity of every object whose isGrav is set, in world units per second squared (y points up).
inline constexpr float kGravity = -800.0f;

// Moves its object: integrates velocity and gravity into the Transform once per frame with
// semi-implicit Euler (velocity first, then position with the new velocity), then damps the
// velocity by `drag`. The drag is a fraction removed per update and is not scaled by dt, so the
// damping per second depends on the frame rate; behaviours that want a steady speed set the
// velocity every frame. There are no forces: behaviours and the collision resolver write the
// velocity directly. Static bodies carry one too: the resolver reads velocity and mass from both
// objects of a pair.
class Physics : public Component
{
public:
    Physics(GameObject* owner, bool isGrav, float mass);

    // Copies every field, velocity included: a clone taken mid-flight flies on.
    Component* Clone(GameObject* newOwner) const override;
    // Runs after the object's behaviour and Transform, before its Collider. Turns and moves the
    // Transform and sets its dirty flag, which also tells the Collider to refit. Without a
    // Transform it does nothing.
    void Update(float dt) override;

    void SetVelocity(float x, float y) { velocity = {x, y}; }
    void SetDrag(float x, float y) { drag = {x, y}; }

    // The Transform position at the start of the last integration step.
    glm::vec2 prevPosition{0.0f, 0.0f};
    // x is never changed here; y is re-derived from isGrav at every update, so a value written
    // into it from outside lasts only until then.
    glm::vec2 acceleration{0.0f, kGravity};
    // World units per second.
    glm::vec2 velocity{0.0f, 0.0f};
    // Fraction of the velocity removed at each update, per axis.
    glm::vec2 drag{0.4f, 0.0f};
    // Radians per second added to the Transform rotation.
    float angularVelocity = 0.0f;
    bool isGrav = false;
    // Only zero or not matters: between two static bodies the massless one stays put.
    float mass = 0.0f;
};

// The "Physics" block of an archetype file: "isGrav" and "mass".
void ReadPhysicsBlock(GameObject* obj, const Json::Value& root, const std::string& path);
