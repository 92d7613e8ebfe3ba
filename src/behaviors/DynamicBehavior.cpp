/*
 * Drives an object round a closed list of stops by setting its physics velocity. Set-up hooks the
 * contact callbacks; after that each leg passes through start, moving and resting, and the end of
 * the rest picks the next stop. A platform told to wait stays in the waiting state until
 * PlatformContact, called from a collision, changes nextState. States hand over only through
 * nextState, which is committed at the end of Update, so a change made in one update acts in the
 * next.
 */
#include "behaviors/DynamicBehavior.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <json/value.h>

#include "behaviors/BehaviorReader.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Sprite.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

namespace
{
constexpr int kSetUp = 0;
constexpr int kStartLeg = 1;
constexpr int kMoving = 2;
constexpr int kResting = 3;
constexpr int kWaiting = 4;
}

DynamicBehavior::DynamicBehavior(GameObject* owner, std::vector<Waypoint> route, bool onContact)
    : Behavior(owner, kSetUp, onContact ? kWaiting : kStartLeg), waypoints(std::move(route))
{
    // Fixed here rather than read from the block, so each platform, clones included, has no
    // permission flags.
    copyFlags = 0;
    limit = 1;
}

Component* DynamicBehavior::Clone(GameObject* newOwner) const
{
    // nextState holds kWaiting from construction until the touch, so a platform cloned before its
    // first update waits as well.
    return new DynamicBehavior(newOwner, waypoints, nextState == kWaiting);
}

void PlatformContact(GameObject* self, GameObject* other)
{
    if (other->archetype != "PLAYER")
        return;
    auto* platform = self->GetComponent<DynamicBehavior>(CtBehavior);
    // Testing nextState makes later touches harmless to a leg under way. The update after the
    // touch still runs the waiting state and commits; the one after that starts the leg.
    if (platform && platform->nextState == kWaiting)
        platform->nextState = kStartLeg;
}

void DynamicBehavior::Update(float dt)
{
    auto* transform = owner->GetComponent<Transform>(CtTransform);
    auto* physics = owner->GetComponent<Physics>(CtPhysics);
    auto* collider = owner->GetComponent<Collider>(CtCollider);

    switch (currentState)
    {
    case kSetUp:
        if (collider)
        {
            if (nextState == kWaiting)
                collider->AddContactCallback(PlatformContact);
            // Solid once it starts its first leg or settles to wait.
            collider->isGhost = true;
            collider->AddContactCallback(SurfaceContact);
        }
        // The leg velocity must not decay.
        if (physics)
            physics->SetDrag(0.0f, 0.0f);
        break;

    case kStartLeg:
    {
        if (!transform || waypoints.empty())
            break;
        const Waypoint& w = waypoints[static_cast<size_t>(target)];
        const glm::vec2 d = w.position - transform->position;
        // A zero offset has no direction, and dividing by its length below would give a NaN
        // velocity.
        if (d.x == 0.0f && d.y == 0.0f)
        {
            // Already there: wait for the player.
            nextState = kWaiting;
            break;
        }
        // Unit direction times speed: from (0, 0) to (30, 40) at speed 100 the length is 50 and
        // the velocity (60, 80).
        legVelocity = d / glm::length(d) * w.speed;
        if (physics)
            physics->SetVelocity(legVelocity.x, legVelocity.y);
        if (collider)
            collider->isGhost = false;
        soundPlayed = false;
        nextState = kMoving;
        break;
    }

    case kMoving:
    {
        if (!transform || !physics || waypoints.empty())
            break;
        const Waypoint& w = waypoints[static_cast<size_t>(target)];
        // Taken before this update sets a velocity, so the tests below see what the collision pass
        // left. A push of 0.001 truncates to 0 and raises neither dust nor sound.
        const glm::vec2 v = physics->velocity;
        const auto* sprite = owner->GetComponent<Sprite>(CtSprite);
        // Dust and sound only while it is seen moving at a unit per second or more.
        if (sprite && sprite->visible &&
            (static_cast<int>(v.x) != 0 || static_cast<int>(v.y) != 0))
        {
            if (auto* emitter = owner->GetComponent<ParticleEmitter>(CtParticleEmitter))
                emitter->Trigger();
            if (!soundPlayed)
            {
                PlayInterfaceEffect(kMovingPlatformSound);
                soundPlayed = true;
            }
        }

        const float dist = glm::length(w.position - transform->position);
        // The arrival radius is the distance covered in 0.05 seconds, so it grows with the speed:
        // at 100 units per second the platform snaps once it is less than 5 units away.
        if (w.speed / 20.0f > dist)
        {
            // Arrived: snap onto the stop so the route never drifts.
            waitTimer = w.duration;
            transform->position = w.position;
            transform->dirty = true;
            physics->SetVelocity(0.0f, 0.0f);
            nextState = kResting;
        }
        else if (v.x != 0.0f)
        {
            physics->SetVelocity(legVelocity.x, legVelocity.y);
        }
        else
        {
            // Resolution stopped it horizontally (or the leg is vertical): a tiny push in the
            // leg's direction, vertical velocity unchanged; the next update then puts the full
            // leg velocity back.
            physics->SetVelocity(legVelocity.x >= 0.0f ? 0.001f : -0.001f, v.y);
        }
        break;
    }

    case kResting:
        // Tested after the subtraction, so a duration of 0 still rests for one update.
        waitTimer -= dt;
        if (waitTimer <= 0.0f)
        {
            // Wraps to close the route: with three stops, 2 is followed by 0. The list cannot be
            // empty here, because the moving state that leads to this one breaks off on an empty
            // route.
            target = (target + 1) % static_cast<int>(waypoints.size());
            nextState = kStartLeg;
        }
        break;

    case kWaiting:
        // A platform that begins by waiting has not been through a leg start, so the ghost flag
        // from set-up is lifted here.
        if (collider)
            collider->isGhost = false;
        break;

    default:
        break;
    }
    CommitState();
}

Behavior* BuildDynamicBehavior(GameObject* obj, const Json::Value& block)
{
    WaypointBlock w = ReadWaypoints(block);
    if (w.waypoints.empty())
        return nullptr;
    return new DynamicBehavior(obj, std::move(w.waypoints), w.onContact);
}
