#pragma once

#include <json/forwards.h>

#include "objects/Behavior.h"

// Keeps a background object at a fixed horizontal place on screen while the camera scrolls, or in
// general moves it by a fraction of the camera's travel: with factor 0 it keeps the offset from
// the camera it had when the camera stood on the level's parallax origin, with factor 1 it stays
// put in the world. Its height is always its level position.
class Parallax : public Behavior
{
public:
    explicit Parallax(GameObject* owner, float factor = 0.0f);

    Component* Clone(GameObject* newOwner) const override;
    void Update(float dt) override;

    float factor = 0.0f;
};

// Behaviour type 17 of the behaviour table: factor 0; reads no key.
Behavior* BuildParallax(GameObject* obj, const Json::Value& block);
