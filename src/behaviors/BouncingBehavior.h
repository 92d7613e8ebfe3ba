#pragma once

#include <json/forwards.h>

#include "objects/Behavior.h"

// A springboard: whatever moving body touches it has its velocity reflected on the axis of the
// touching side, scaled by `strength` and capped at `maxStrength`. Only the player landing on it
// makes a sound and throws dust.
class BouncingBehavior : public Behavior
{
public:
    BouncingBehavior(GameObject* owner, float strength, float maxStrength);

    Component* Clone(GameObject* newOwner) const override;
    // Appends BounceContact in the entering state.
    void Update(float dt) override;

    // Factor of the reflected velocity.
    float strength = 0.0f;
    // Largest speed a bounce gives, world units per second.
    float maxStrength = 0.0f;
};

// -strength * v, its size capped at maxStrength with its sign kept (+maxStrength for 0).
float Reflect(float v, float strength, float maxStrength);

// Runs after self's contact handler, so it reflects what resolution left of the velocity; a
// ghost springboard reflects the velocity of approach. Static bodies and bodies without Physics
// do not bounce.
void BounceContact(GameObject* self, GameObject* other);

// Behaviour type 16 of the behaviour table: "Strength" and "MaxStrength" (x 100).
Behavior* BuildBouncingBehavior(GameObject* obj, const Json::Value& block);
