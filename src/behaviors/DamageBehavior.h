#pragma once

#include <cstdint>

#include <json/forwards.h>

#include "objects/Behavior.h"

// A hazard: every contact check that finds the player on it takes `damage` from the player's
// health. The player's own hurt state is what limits the rate.
class DamageBehavior : public Behavior
{
public:
    // Hazards read from the content files hurt by this much.
    static constexpr int32_t kContentDamage = 3;

    DamageBehavior(GameObject* owner, int32_t damage);

    // Same permissions and damage.
    Component* Clone(GameObject* newOwner) const override;
    // Appends DamageContact in the entering state.
    void Update(float dt) override;

    int32_t damage = kContentDamage;
};

// With the object named "PLAYER" as `other`: the player takes self's damage. Looks at neither
// sides nor ghosts.
void DamageContact(GameObject* self, GameObject* other);

// Behaviour type 7 of the behaviour table: damage 3; reads no key.
Behavior* BuildDamageBehavior(GameObject* obj, const Json::Value& block);
