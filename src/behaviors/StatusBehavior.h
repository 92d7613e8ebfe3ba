#pragma once

#include <string>

#include "objects/Behavior.h"

class GameObject;

enum StatusState : int
{
    StatusBuild = 1,
    StatusFollow = 2
};

// The hover text beside the cursor that lists what the hovered object allows. Its owner is a
// "Text" object made by the cursor, which also shows and hides it through the sprite's alpha.
// Nothing happens while the game is paused.
class StatusBehavior : public Behavior
{
public:
    StatusBehavior(GameObject* owner, GameObject* subject);

    // The same subject, listed again on the new owner.
    Component* Clone(GameObject* newOwner) const override;
    // Build writes the subject's permissions into the text and sets the text up as a ghost drawn
    // over the level; both states keep it 50 units right of the "CURSOR".
    void Update(float dt) override;

    // Lists `object`'s permissions at the next update.
    void SetSubject(GameObject* object);
    // Whether the text lists what `object` allows now: it is the subject and its permissions are
    // those last written. An object made at the address of one deleted earlier is thus not taken
    // for it.
    bool Lists(const GameObject* object) const;

    // The object whose permissions are listed; not owned. Read only when the text is built, by
    // which time the cursor has set it to an object it hovers.
    GameObject* subject = nullptr;
    // The permissions the text was last built from.
    uint8_t listedFlags = 0;
};

// "Can Cut\n\n", "Can Copy\n\n" and "Can Paste\n\n" for the permissions set, in that order.
std::string PermissionText(uint8_t copyFlags);
