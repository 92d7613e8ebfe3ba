#pragma once

#include <json/forwards.h>

#include "objects/Behavior.h"

class GameObject;

enum FrameState : int
{
    FrameEntering = 0,
    FrameIdle = 1,
    FrameShow = 2,
    FrameHide = 3
};

// The behaviour of the object named "FRAME", the highlight laid over the object under the cursor,
// together with a second object made from the "Highlight" archetype. It stays shown only while
// the cursor's contact callback asks for it in every collision pass: after each update in the
// show state it asks to hide itself, so it goes two updates after the hover ends.
class FrameBehavior : public Behavior
{
public:
    explicit FrameBehavior(GameObject* owner);

    Component* Clone(GameObject* newOwner) const override;
    // Entering makes the "Highlight" object, hidden; show lays it over the FRAME and shows both;
    // hide makes both transparent and goes idle.
    void Update(float dt) override;
};

// Behaviour type -1 of the behaviour table: the selection frame (starts in state 0, next 1);
// reads no key.
Behavior* BuildFrameBehavior(GameObject* obj, const Json::Value& block);
