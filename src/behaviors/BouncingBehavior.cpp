/*
 * Reverses the velocity of moving bodies that touch the owner. The first update registers
 * BounceContact on the owner's collider; from then on the work happens in that callback, which
 * reads strength and cap from the owner's behaviour, picks one axis by the touched side and lets
 * Reflect compute the new speed.
 */
#include "behaviors/BouncingBehavior.h"

#include <cmath>

#include <json/value.h>

#include "behaviors/BehaviorReader.h"
#include "behaviors/ObjectHelpers.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Collider.h"
#include "physics/Physics.h"

namespace
{
constexpr int kBounceEffect = 6;
// The dust rises from just under the top face.
constexpr float kDustBelowTop = 5.0f;
// A factor on the bounce speed, not a speed itself.
constexpr float kDustSpeed = 0.9f;
}

BouncingBehavior::BouncingBehavior(GameObject* owner, float strength, float maxStrength)
    : Behavior(owner), strength(strength), maxStrength(maxStrength)
{
}

Component* BouncingBehavior::Clone(GameObject* newOwner) const
{
    return new BouncingBehavior(newOwner, strength, maxStrength);
}

void BouncingBehavior::Update(float dt)
{
    if (currentState == 1)
    {
        if (Collider* collider = ColliderOf(owner))
            collider->AddContactCallback(BounceContact);
        CommitState();
    }
}

float Reflect(float v, float strength, float maxStrength)
{
    const float reflected = -strength * v;
    // With strength 1.5 and a cap of 500, v = -400 gives 600, which is cut to 500; v = 200 gives
    // -300 and passes unchanged.
    if (std::fabs(reflected) > maxStrength)
        return reflected >= 0.0f ? maxStrength : -maxStrength;
    return reflected;
}

void BounceContact(GameObject* self, GameObject* other)
{
    const BouncingBehavior* spring = self ? self->GetComponent<BouncingBehavior>(CtBehavior) : nullptr;
    Physics* otherP = PhysicsOf(other);
    const Collider* otherC = ColliderOf(other);
    const Collider* selfC = ColliderOf(self);
    // A null self leaves spring null, so this test also covers the uses of self below.
    if (!spring || !otherP || !otherC || !selfC || otherC->isStatic)
        return;

    glm::vec2 v = otherP->velocity;
    const uint8_t side = static_cast<uint8_t>(ClassifySide(*selfC, *otherC));
    // Vertical sides are tested first, so a contact flagged on both axes bounces on y alone.
    if (HasSide(side, ContactSide::Top) || HasSide(side, ContactSide::Bottom))
    {
        v.y = Reflect(v.y, spring->strength, spring->maxStrength);
        if (other->name == "PLAYER")
        {
            PlayEffect(other, kBounceEffect);
            if (self->components[CtParticleEmitter])
            {
                const glm::vec2 selfPos = PositionOf(self);
                const Transform* selfT = TransformOf(self);
                const float halfHeight = selfT ? selfT->scale.y * 0.5f : 0.0f;
                // The offset is relative to the spring's centre: a height of 40 puts the dust 15
                // above it, at the player's x.
                SetEmissionOffset(self, glm::vec2(PositionOf(other).x - selfPos.x,
                                                  halfHeight - kDustBelowTop));
                // v.y is already reflected here, so the dust follows the outgoing bounce: 500
                // gives 450.
                SetEmissionDirection(self, glm::vec2(0.0f, kDustSpeed * v.y));
                StartEmission(self);
            }
        }
    }
    else if (HasSide(side, ContactSide::Left) || HasSide(side, ContactSide::Right))
    {
        v.x = Reflect(v.x, spring->strength, spring->maxStrength);
    }
    otherP->SetVelocity(v.x, v.y);
}

Behavior* BuildBouncingBehavior(GameObject* obj, const Json::Value& block)
{
    // Only the cap is a speed and needs scaling, so 8 becomes 800; "Strength" is a plain ratio.
    const float maxStrength = block["MaxStrength"].asFloat() * kContentUnit;
    return new BouncingBehavior(obj, block["Strength"].asFloat(), maxStrength);
}
