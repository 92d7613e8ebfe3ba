#pragma once

#include <json/forwards.h>

#include "objects/Behavior.h"

// A checkpoint: touching it makes it the place where a retried level puts the player. Its
// SpriteList shows 2 while untouched, plays 1 once when reached and then rests on 0.
class CheckPoint : public Behavior
{
public:
    enum Look : int
    {
        Reached = 0,
        Reaching = 1,
        Untouched = 2
    };

    explicit CheckPoint(GameObject* owner);

    Component* Clone(GameObject* newOwner) const override;
    // Entering: appends CheckPointContact. Active: once the reaching animation has played
    // through, shows the reached look.
    void Update(float dt) override;
};

// With the player as `other`: the respawn point moves to self, on every contact; the first
// contact also plays the reaching look, its sound and its particles.
void CheckPointContact(GameObject* self, GameObject* other);

// Behaviour type 14 of the behaviour table: reads no key.
Behavior* BuildCheckPoint(GameObject* obj, const Json::Value& block);
