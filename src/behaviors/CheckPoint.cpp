/*
 * Keeps a checkpoint's progress in the sprite its owner shows, not in a member: CheckPointContact,
 * hooked to the collider in state 1, moves it from Untouched to Reaching, and Update in state 2
 * moves it on to Reached.
 */
#include "behaviors/CheckPoint.h"

#include "behaviors/ObjectHelpers.h"
#include "objects/GameObject.h"
#include "objects/LevelReader.h"
#include "physics/Collider.h"

namespace
{
constexpr int kReachedEffect = 10;
}

CheckPoint::CheckPoint(GameObject* owner) : Behavior(owner) {}

Component* CheckPoint::Clone(GameObject* newOwner) const
{
    return new CheckPoint(newOwner);
}

void CheckPoint::Update(float dt)
{
    if (currentState == 1)
    {
        if (Collider* collider = ColliderOf(owner))
            collider->AddContactCallback(CheckPointContact);
    }
    else if (currentState == 2)
    {
        if (ShownSprite(owner) == Reaching && AnimationWrapped(owner))
            ShowSprite(owner, Reached);
    }
    CommitState();
}

void CheckPointContact(GameObject* self, GameObject* other)
{
    if (!self || !other || other->archetype != "PLAYER")
        return;
    // Set before the look is tested, so going back to a checkpoint already reached makes it the
    // respawn point again.
    levelPlacement.respawnPoint = PositionOf(self);
    if (ShownSprite(self) != CheckPoint::Untouched)
        return;
    PlayInterfaceEffect(kReachedEffect);
    // Reaching is index 1, so it takes at least two sprites.
    if (SpriteCount(self) >= 2)
    {
        ShowSprite(self, CheckPoint::Reaching);
        PlayOnce(self, CheckPoint::Reaching);
    }
    StartEmission(self);
}

Behavior* BuildCheckPoint(GameObject* obj, const Json::Value&)
{
    return new CheckPoint(obj);
}
