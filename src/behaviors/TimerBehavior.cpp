/*
 * Makes a platform give way some time after the player touches it. Set-up fills the countdown and
 * hooks two contact callbacks to the collider; TimerContact then moves the state from waiting to
 * running out, where Update counts down, rocks the platform and finally marks it for removal. The
 * direction of the rocking is shared by all timed platforms, the countdown is not.
 */
#include "behaviors/TimerBehavior.h"

#include <json/value.h>

#include "behaviors/BehaviorReader.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"

TimerShared timerShared;

namespace
{
constexpr int kSetUp = 1;
constexpr int kWaiting = 2;
constexpr int kRunningOut = 3;

// The rocking turns back beyond this angle, in radians.
constexpr float kWobbleLimit = 0.08f;
// Rotation step per update for each second since the touch.
constexpr float kWobbleStep = 0.06f;
}

TimerBehavior::TimerBehavior(GameObject* owner, float time, uint8_t flags)
    : Behavior(owner, kSetUp, kWaiting), time(time)
{
    copyFlags = flags;
    limit = 1;
}

Component* TimerBehavior::Clone(GameObject* newOwner) const
{
    auto* copy = new TimerBehavior(newOwner, time, copyFlags);
    copy->remaining = remaining;
    return copy;
}

void TimerContact(GameObject* self, GameObject* other)
{
    if (other->archetype != "PLAYER")
        return;
    auto* timer = self->GetComponent<TimerBehavior>(CtBehavior);
    if (!timer)
        return;
    // Touching it again while it runs out changes nothing.
    if (timer->currentState == kSetUp || timer->currentState == kWaiting)
        PlayInterfaceEffect(kTimedPlatformSound);
    // Repeated contacts only ask for the same state again; remaining is filled in set-up alone, so
    // standing on the platform does not restart the countdown.
    timer->nextState = kRunningOut;
}

void TimerBehavior::Update(float dt)
{
    switch (currentState)
    {
    case kSetUp:
        remaining = time;
        if (auto* collider = owner->GetComponent<Collider>(CtCollider))
        {
            collider->AddContactCallback(SurfaceContact);
            collider->AddContactCallback(TimerContact);
        }
        break;

    case kRunningOut:
    {
        remaining -= dt;
        if (auto* transform = owner->GetComponent<Transform>(CtTransform))
        {
            // The step is per update and grows with the time since the touch, so the platform
            // rocks between about +-0.08 rad ever faster.
            const float step = (time - remaining) * kWobbleStep;
            float r = transform->rotation;
            // The limit is tested before the step, so the angle can overshoot it by up to one
            // step. Half a second after the touch the step is 0.03: an angle of 0.06 going up
            // becomes 0.09, and the next update turns it back.
            if (r >= kWobbleLimit)
            {
                timerShared.wobbleUp = false;
                r -= step;
            }
            else if (r <= -kWobbleLimit)
            {
                timerShared.wobbleUp = true;
                r += step;
            }
            else
            {
                r += timerShared.wobbleUp ? step : -step;
            }
            transform->rotation = r;
            transform->dirty = true;
        }
        if (remaining <= 0.0f)
            owner->destroy = true;
        break;
    }

    default:
        break;
    }
    CommitState();
}

Behavior* BuildTimerBehavior(GameObject* obj, const Json::Value& block)
{
    const Permissions p = ReadPermissions(block);
    // A missing "Time" reads as 0, so such a platform is marked for removal in its first update of
    // running out.
    return new TimerBehavior(obj, block["Time"].asFloat(), p.copyFlags);
}
