#pragma once

#include "objects/Component.h"

// Walks a sprite sheet: each `delay` seconds the frame counts down by one and is given to the
// owner's current Sprite. Sheets are laid out so that counting down plays them in reading order.
class Animation : public Component
{
public:
    // Starts playing on the last cell (frameCount - 1) with a full timer.
    Animation(GameObject* owner, int frameCount, float delay, bool looping = true);

    Component* Clone(GameObject* newOwner) const override;
    // Consumes dt one delay at a time, so a long frame skips cells. A delay of 0 or less would
    // never consume it: such an animation stops where it is.
    void Update(float dt) override;

    int frame = 0;
    int frameCount = 0;
    float timer = 0.0f;
    float delay = 0.0f;
    bool playing = false;
    // After cell 0 comes the last cell again; otherwise the animation stops on cell 0.
    bool looping = true;
    // True only during the update in which the animation passed cell 0.
    bool wrapped = false;
};
