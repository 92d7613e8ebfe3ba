/*
 * Keeps a text beside the cursor that names the permissions of one subject. SetSubject returns the
 * behaviour to its build state, the next unpaused update writes the text, and later updates only
 * follow the cursor. Lists lets a caller find out whether the text still fits an object before
 * setting it again.
 */
#include "behaviors/StatusBehavior.h"

#include "behaviors/ObjectHelpers.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "physics/Collider.h"

namespace
{
// Size of one character of the hover text, its layer (over the level) and its place beside the
// cursor.
constexpr float kStatusCharSize = 25.0f;
constexpr float kStatusLayer = -1.9f;
constexpr float kStatusOffsetX = 50.0f;

// A null object, or one whose behaviour is not a CopyBehavior, counts as having no permissions,
// which gives an empty text.
uint8_t FlagsOf(const GameObject* object)
{
    const CopyBehavior* permissions =
        object ? dynamic_cast<const CopyBehavior*>(object->components[CtBehavior]) : nullptr;
    return permissions ? permissions->copyFlags : 0;
}
}

std::string PermissionText(uint8_t copyFlags)
{
    std::string text;
    if (copyFlags & CanCut)
        text += "Can Cut\n\n";
    if (copyFlags & CanCopy)
        text += "Can Copy\n\n";
    if (copyFlags & CanPaste)
        text += "Can Paste\n\n";
    return text;
}

StatusBehavior::StatusBehavior(GameObject* owner, GameObject* subject)
    : Behavior(owner, StatusBuild, StatusFollow), subject(subject)
{
}

Component* StatusBehavior::Clone(GameObject* newOwner) const
{
    return new StatusBehavior(newOwner, subject);
}

void StatusBehavior::SetSubject(GameObject* object)
{
    subject = object;
    // currentState is set directly, so the very next update builds; through nextState it would
    // first spend an update following with the old text.
    currentState = StatusBuild;
    nextState = StatusFollow;
}

bool StatusBehavior::Lists(const GameObject* object) const
{
    return currentState != StatusBuild && subject == object && listedFlags == FlagsOf(object);
}

void StatusBehavior::Update(float dt)
{
    // Paused: not even the state commit.
    if (dt == 0.0f)
        return;
    Transform* t = TransformOf(owner);
    if (currentState == StatusBuild)
    {
        listedFlags = FlagsOf(subject);
        SetShownText(owner, PermissionText(listedFlags));
        if (t)
            t->scale = {kStatusCharSize, kStatusCharSize};
        if (Collider* collider = ColliderOf(owner))
            collider->isGhost = true;
        owner->renderLayer = kStatusLayer;
        ObjectManager::sortNeeded = true;
    }
    // Building also places the text, so a new one is at the cursor from its first update.
    if (currentState == StatusBuild || currentState == StatusFollow)
    {
        const GameObject* cursor = FindByName("CURSOR");
        if (t && cursor)
        {
            t->position = PositionOf(cursor) + glm::vec2(kStatusOffsetX, 0.0f);
            t->dirty = true;
        }
    }
    CommitState();
}
