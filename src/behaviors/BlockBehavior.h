#pragma once

#include <json/forwards.h>

#include "objects/Behavior.h"

// A plain block: the player stands on it (and a moving one carries the player), and the cursor
// may cut, copy or paste it as its permissions say. A block with gravity and a ParticleEmitter
// trails dust while it falls or is pushed.
class BlockBehavior : public Behavior
{
public:
    enum State : int
    {
        SettingUp = 0,
        Running = 1
    };

    BlockBehavior(GameObject* owner, uint8_t copyFlags, uint8_t limit);

    // Same permissions; starts again in the set-up state on the new owner.
    Component* Clone(GameObject* newOwner) const override;
    void Update(float dt) override;
};

// Behaviour type 2 of the behaviour table: the permissions.
Behavior* BuildBlockBehavior(GameObject* obj, const Json::Value& block);
