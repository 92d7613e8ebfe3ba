#pragma once

#include <optional>

#include "physics/Collider.h"

class GameObject;

// Pushes the moving object b out of the fixed object a along one axis, onto the `side` of a's
// box (ClassifySide of a's and b's boxes when no side is given, except that b is not lifted onto
// a's top when the previous pass had it beside a with its bottom below that top: it goes back out
// on the side it came from). b's velocity into a is stopped;
// in a side contact with a given side, b takes over a's horizontal velocity instead, so a pusher
// carries what it pushes. Sets the touching sides in both contact sets and moves b's box and
// Transform on that axis. a never moves. A pair needs both colliders; a missing Physics reads as
// standing still and keeps its (absent) velocity.
void ResolveAgainst(GameObject* a, GameObject* b, std::optional<ContactSide> side = std::nullopt);

// Resolves two movable objects: the one that is blocked on the far side (this pass or the last)
// stays, otherwise the faster one stays and the other yields; at equal speeds b yields. The side
// is chosen as in ResolveAgainst, and neither is lifted onto the other from beside.
void ResolvePair(GameObject* a, GameObject* b);

// The first callback of every box collider. Resolves the pair once per test (the call from the
// second list does nothing), never when either is a ghost: a ghost still raises every other
// callback, which is what coins and triggers rely on. A static collider stays put against a
// non-static one; between two static ones only a massless one stays put, two massless ones
// both stay and two with mass are resolved like movable bodies.
void BoxContactHandler(GameObject* self, GameObject* other);

// Marks the pair whose callback lists run, for the length of one CheckCollision; the contact
// handler resolves each pair once while it is open. Scopes nest.
class ContactScope
{
public:
    ContactScope(const GameObject* a, const GameObject* b);
    ~ContactScope();

    ContactScope(const ContactScope&) = delete;
    ContactScope& operator=(const ContactScope&) = delete;

    // True the first time it is asked for the pair of the innermost open scope (in either order)
    // and for any other pair; false when that pair was already resolved.
    static bool ClaimResolution(const GameObject* self, const GameObject* other);

private:
    const GameObject* a;
    const GameObject* b;
    bool resolved = false;
    ContactScope* outer;
};
