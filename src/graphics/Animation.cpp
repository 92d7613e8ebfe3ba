/*
 * Counts a frame number down against a timer and hands each new cell to the owner's Sprite, if
 * there is one. Update steps the frame, settles the wrap or stop, and only then tells the Sprite.
 * Clone carries the running position over to the copy.
 */
#include "graphics/Animation.h"

#include "graphics/Sprite.h"
#include "objects/GameObject.h"

Animation::Animation(GameObject* owner, int frameCount, float delay, bool looping)
    : Component(owner, CtAnimation), frame(frameCount - 1), frameCount(frameCount), timer(delay), delay(delay),
      playing(delay > 0.0f), looping(looping)
{
}

Component* Animation::Clone(GameObject* newOwner) const
{
    Animation* copy = new Animation(newOwner, frameCount, delay, looping);
    copy->frame = frame;
    copy->timer = timer;
    copy->playing = playing;
    copy->wrapped = wrapped;
    return copy;
}

void Animation::Update(float dt)
{
    wrapped = false;
    if (!playing)
        return;
    if (delay <= 0.0f)
    {
        playing = false;
        return;
    }
    timer -= dt;
    // With delay 0.1, timer 0.05 and dt 0.27 the timer goes to -0.22, -0.12, -0.02 and then 0.08,
    // so a looping animation passes three cells.
    while (timer < 0.0f)
    {
        frame -= 1;
        if (frame < 0)
        {
            if (looping)
                frame = frameCount - 1;
            else
            {
                frame = 0;
                playing = false;
            }
            wrapped = true;
        }
        if (!playing)
        {
            timer = 0.0f;
            return;
        }
        if (Sprite* sprite = owner ? owner->GetComponent<Sprite>(CtSprite) : nullptr)
            sprite->SetFrame(frame);
        timer += delay;
    }
}
