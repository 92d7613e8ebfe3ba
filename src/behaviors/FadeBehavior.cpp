/*
 * Alternates an object between solid and passable with one timer, counted down through the visible
 * phase and up through the invisible one; the collider's ghost flag and the fill's alpha change at
 * each end. Near the end of either phase Flicker drives the alpha instead. After the state step,
 * an update that finds the collider solid also tests for the player inside the box.
 */
#include "behaviors/FadeBehavior.h"

#include <cmath>

#include <json/value.h>

#include "behaviors/BehaviorReader.h"
#include "behaviors/ObjectHelpers.h"
#include "behaviors/PlayerBehavior.h"
#include "graphics/Fill.h"
#include "graphics/Sprite.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

FadeShared fadeShared;

namespace
{
constexpr int kSetUp = 0;
constexpr int kOffset = 1;
constexpr int kVisible = 2;
constexpr int kInvisible = 3;

// The warning flicker runs over the last half second of each phase.
constexpr float kWarningTime = 0.5f;

Fill* SpriteFill(GameObject* obj)
{
    auto* sprite = obj->GetComponent<Sprite>(CtSprite);
    return sprite ? sprite->fill.get() : nullptr;
}

void SetAlpha(GameObject* obj, float alpha)
{
    if (Fill* fill = SpriteFill(obj))
        fill->alpha = alpha;
}
}

FadeBehavior::FadeBehavior(GameObject* owner, float offset, float onTime, float offTime,
                           uint8_t flags, uint8_t pasteLimit)
    : Behavior(owner, kSetUp, offset != 0.0f ? kOffset : kVisible), offset(offset), onTime(onTime),
      offTime(offTime)
{
    copyFlags = flags;
    limit = pasteLimit;
}

Component* FadeBehavior::Clone(GameObject* newOwner) const
{
    // An offset that has run down usually ends slightly below 0 rather than at it; the clone then
    // spends one update in the offset state before turning visible.
    return new FadeBehavior(newOwner, offset, onTime, offTime, copyFlags, limit);
}

void FadeContact(GameObject* self, GameObject* other)
{
    if (other->name != "PLAYER")
        return;
    // The callback stays registered through both phases, so solidity has to be tested at each
    // contact.
    auto* collider = self->GetComponent<Collider>(CtCollider);
    if (collider && !collider->isGhost)
        SurfaceContact(self, other);
}

void FadeBehavior::Flicker(float dt)
{
    // The sine repeats every 0.4 of phase, so its absolute value peaks every 0.2, and the
    // divisions shrink the peaks: about 3.16 at phase 0.1, 1.03 at 0.3 and 0.6 at 0.5. Phase
    // starts at 0.1, which keeps the division by it away from zero.
    SetAlpha(owner, std::fabs(std::sin(phase * 6.2831855f / 0.4f) * 2.4f / (phase + 7.5f)) / phase);
    phase += dt;
}

void FadeBehavior::CrushPlayerInside()
{
    GameObject* player = FindByName("PLAYER");
    auto* transform = owner->GetComponent<Transform>(CtTransform);
    auto* playerTransform = player ? player->GetComponent<Transform>(CtTransform) : nullptr;
    if (!transform || !playerTransform)
        return;
    const glm::vec2 half = glm::abs(transform->scale) * 0.5f;
    const glm::vec2 d = playerTransform->position - transform->position;
    // Only the player's centre counts: in a box 100 wide, a centre 49 units off is inside and one
    // 50 off is not. Overlapping an edge does no harm.
    if (!(std::fabs(d.x) < half.x && std::fabs(d.y) < half.y))
        return;
    // Came back around the player: crushed.
    if (auto* creature = player->GetComponent<CreatureBehavior>(CtBehavior))
        creature->TakeDamage(creature->health);
    if (auto* collider = player->GetComponent<Collider>(CtCollider))
        collider->isGhost = true;
    if (auto* physics = player->GetComponent<Physics>(CtPhysics))
    {
        physics->isGrav = false;
        physics->SetVelocity(0.0f, 0.0f);
    }
}

void FadeBehavior::Update(float dt)
{
    auto* collider = owner->GetComponent<Collider>(CtCollider);
    switch (currentState)
    {
    case kSetUp:
        // Loaded before the offset state, which leaves the timer alone, so the first visible phase
        // gets its full length.
        timer = onTime;
        if (collider)
            collider->AddContactCallback(FadeContact);
        break;

    case kOffset:
        offset -= dt;
        if (offset <= 0.0f)
            nextState = kVisible;
        break;

    case kVisible:
        timer -= dt;
        if (timer <= 0.0f)
        {
            nextState = kInvisible;
            // Set outright, since the flicker may have left the alpha at some value in between.
            SetAlpha(owner, 0.0f);
            if (collider)
                collider->isGhost = true;
            phase = 0.1f;
        }
        else if (timer <= kWarningTime)
        {
            Flicker(dt);
        }
        break;

    case kInvisible:
    {
        // Only an object on screen makes itself heard.
        const auto* sprite = owner->GetComponent<Sprite>(CtSprite);
        if (!fadeShared.fadeSoundPlayed && sprite && sprite->visible)
        {
            PlayInterfaceEffect(kFadeSound);
            fadeShared.fadeSoundPlayed = true;
        }
        // Carries on from where the countdown ended, at or just below 0. With an offTime of 2 the
        // flicker starts at 1.5 and the object returns at 2.
        timer += dt;
        if (timer >= offTime)
        {
            nextState = kVisible;
            fadeShared.fadeSoundPlayed = false;
            SetAlpha(owner, 1.0f);
            timer = onTime;
            if (collider)
                collider->isGhost = false;
            phase += 0.1f;
        }
        else if (timer >= offTime - kWarningTime)
        {
            Flicker(dt);
        }
        break;
    }

    default:
        break;
    }

    // Reads the flag as the state step left it, so the very update that makes the object solid
    // again already tests the player.
    if (collider && !collider->isGhost)
        CrushPlayerInside();
    CommitState();
}

Behavior* BuildFadeBehavior(GameObject* obj, const Json::Value& block)
{
    const Permissions p = ReadPermissions(block);
    const float offset = block["Offset"].asFloat();
    const float time = block["Time"].asFloat();
    return new FadeBehavior(obj, offset, time, time, p.copyFlags, p.limit);
}
