#include "physics/Resolution.h"

#include <cmath>

#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Physics.h"

namespace
{
ContactScope* openScope = nullptr;

Collider* ColliderOf(GameObject* obj)
{
    return obj ? obj->GetComponent<Collider>(CtCollider) : nullptr;
}

Physics* PhysicsOf(GameObject* obj)
{
    return obj ? obj->GetComponent<Physics>(CtPhysics) : nullptr;
}

glm::vec2 VelocityOf(GameObject* obj)
{
    const Physics* p = PhysicsOf(obj);
    return p ? p->velocity : glm::vec2(0.0f, 0.0f);
}

float MassOf(GameObject* obj)
{
    const Physics* p = PhysicsOf(obj);
    return p ? p->mass : 0.0f;
}

// How far below a top a bottom must have been to count as beside it. A lip lower than this is
// stepped onto as before: pasted blocks sit wherever the cursor put them, so a walkway of them
// has lips of a unit or so between its blocks, and it must still be walkable. A jump that stops a
// few units short of a ledge's top must not be lifted the rest of the way.
constexpr float kStepUp = 2.0f;

// Where a body came at a surface from, when it came from beside: in the previous pass its box
// lay wholly left or right of the surface's with its bottom more than kStepUp below the surface's
// top. Answers the side of the surface the body was on.
std::optional<ContactSide> CameFromBeside(const Collider& surface, const Collider& body)
{
    if (!body.hasPrevBox)
        return std::nullopt;
    const glm::vec2 sMin = surface.hasPrevBox ? surface.prevBoxMin : surface.boxMin;
    const glm::vec2 sMax =
        sMin + (surface.hasPrevBox ? surface.prevBoxSize : glm::abs(surface.BoxSize()));
    const glm::vec2 bMin = body.prevBoxMin;
    const glm::vec2 bMax = bMin + body.prevBoxSize;
    // A body put somewhere else (a respawn, a teleport) did not come from where it was.
    const glm::vec2 moved = glm::abs(body.boxMin - bMin);
    if (moved.x > body.prevBoxSize.x || moved.y > body.prevBoxSize.y)
        return std::nullopt;
    if (bMin.y >= sMax.y - kStepUp)
        return std::nullopt;
    if (bMax.x <= sMin.x)
        return ContactSide::Left;
    if (bMin.x >= sMax.x)
        return ContactSide::Right;
    return std::nullopt;
}

ContactSide Mirrored(ContactSide side)
{
    return side == ContactSide::Left ? ContactSide::Right : ContactSide::Left;
}

// The side of a's box that b is pushed out to. The shallower overlap decides, except that a box
// is never lifted onto the other's top when it ran into the other's face from beside: a short
// step can carry a body well into a face, and the overlap alone would then put it on the top.
ContactSide SideToResolve(const Collider& a, const Collider& b, bool bothMove)
{
    const ContactSide s = ClassifySide(a, b);
    if (s == ContactSide::Top)
    {
        if (const std::optional<ContactSide> from = CameFromBeside(a, b))
            return *from;
    }
    else if (s == ContactSide::Bottom && bothMove)
    {
        if (const std::optional<ContactSide> from = CameFromBeside(b, a))
            return Mirrored(*from);
    }
    return s;
}
}

ContactScope::ContactScope(const GameObject* a, const GameObject* b) : a(a), b(b), outer(openScope)
{
    openScope = this;
}

ContactScope::~ContactScope()
{
    openScope = outer;
}

bool ContactScope::ClaimResolution(const GameObject* self, const GameObject* other)
{
    ContactScope* scope = openScope;
    if (!scope)
        return true;
    const bool samePair =
        (self == scope->a && other == scope->b) || (self == scope->b && other == scope->a);
    if (!samePair)
        return true;
    if (scope->resolved)
        return false;
    scope->resolved = true;
    return true;
}

void ResolveAgainst(GameObject* a, GameObject* b, std::optional<ContactSide> side)
{
    Collider* fixed = ColliderOf(a);
    Collider* moving = ColliderOf(b);
    if (!fixed || !moving)
        return;
    const ContactSide s = side ? *side : SideToResolve(*fixed, *moving, false);
    const glm::vec2 size = glm::abs(moving->BoxSize());
    const float carried = side ? VelocityOf(a).x : 0.0f;
    glm::vec2 v = VelocityOf(b);

    switch (s)
    {
    case ContactSide::Top:
        if (v.y < 0.0f)
            v.y = 0.0f;
        moving->boxMin.y = fixed->BoxMax().y;
        moving->contacts |= SideBit(ContactSide::Bottom);
        fixed->contacts |= SideBit(ContactSide::Top);
        break;
    case ContactSide::Right:
        if (v.x <= 0.0f)
            v.x = carried;
        moving->boxMin.x = fixed->BoxMax().x;
        moving->contacts |= SideBit(ContactSide::Left);
        fixed->contacts |= SideBit(ContactSide::Right);
        break;
    case ContactSide::Bottom:
        if (v.y >= 0.0f)
            v.y = 0.0f;
        moving->boxMin.y = fixed->boxMin.y - size.y;
        moving->contacts |= SideBit(ContactSide::Top);
        fixed->contacts |= SideBit(ContactSide::Bottom);
        break;
    case ContactSide::Left:
        if (v.x >= 0.0f)
            v.x = carried;
        moving->boxMin.x = fixed->boxMin.x - size.x;
        moving->contacts |= SideBit(ContactSide::Right);
        fixed->contacts |= SideBit(ContactSide::Left);
        break;
    default: // inside or enclosing: no way out along one axis
        return;
    }

    if (Physics* p = PhysicsOf(b))
        p->SetVelocity(v.x, v.y);
    if (Transform* t = b->GetComponent<Transform>(CtTransform))
    {
        // Only the moved axis: the other coordinate is left exactly as it was.
        const glm::vec2 placed = moving->PositionForBox();
        if (s == ContactSide::Top || s == ContactSide::Bottom)
            t->position.y = placed.y;
        else
            t->position.x = placed.x;
        t->dirty = true;
    }
}

void ResolvePair(GameObject* a, GameObject* b)
{
    Collider* ca = ColliderOf(a);
    Collider* cb = ColliderOf(b);
    if (!ca || !cb)
        return;
    const glm::vec2 va = VelocityOf(a);
    const glm::vec2 vb = VelocityOf(b);

    switch (SideToResolve(*ca, *cb, true))
    {
    case ContactSide::Top: // b above a
        if (ca->Blocked(ContactSide::Bottom))
            ResolveAgainst(a, b, ContactSide::Top);
        else if (cb->Blocked(ContactSide::Top))
            ResolveAgainst(b, a, ContactSide::Bottom);
        else if (va.y >= vb.y) // signed: the one moving up more stays
            ResolveAgainst(a, b, ContactSide::Top);
        else
            ResolveAgainst(b, a, ContactSide::Bottom);
        break;
    case ContactSide::Right: // b right of a
        if (cb->Blocked(ContactSide::Right))
            ResolveAgainst(b, a, ContactSide::Left);
        else if (ca->Blocked(ContactSide::Left))
            ResolveAgainst(a, b, ContactSide::Right);
        else if (std::abs(va.x) >= std::abs(vb.x))
            ResolveAgainst(a, b, ContactSide::Right);
        else
            ResolveAgainst(b, a, ContactSide::Left);
        break;
    case ContactSide::Bottom: // b below a
        if (cb->Blocked(ContactSide::Bottom))
            ResolveAgainst(b, a, ContactSide::Top);
        else if (ca->Blocked(ContactSide::Top))
            ResolveAgainst(a, b, ContactSide::Bottom);
        else if (std::abs(va.y) >= std::abs(vb.y))
            ResolveAgainst(a, b, ContactSide::Bottom);
        else
            ResolveAgainst(b, a, ContactSide::Top);
        break;
    case ContactSide::Left: // b left of a
        if (cb->Blocked(ContactSide::Left))
            ResolveAgainst(b, a, ContactSide::Right);
        else if (ca->Blocked(ContactSide::Right))
            ResolveAgainst(a, b, ContactSide::Left);
        else if (std::abs(va.x) >= std::abs(vb.x))
            ResolveAgainst(a, b, ContactSide::Left);
        else
            ResolveAgainst(b, a, ContactSide::Right);
        break;
    default:
        break;
    }
}

void BoxContactHandler(GameObject* self, GameObject* other)
{
    if (!ContactScope::ClaimResolution(self, other))
        return;
    Collider* mine = ColliderOf(self);
    Collider* theirs = ColliderOf(other);
    if (!mine || !theirs || mine->isGhost || theirs->isGhost)
        return;

    if (mine->isStatic && theirs->isStatic)
    {
        // Static bodies with mass are the ones static geometry pushes around (moving platforms).
        const bool selfMassless = MassOf(self) == 0.0f;
        const bool otherMassless = MassOf(other) == 0.0f;
        if (selfMassless && otherMassless)
            return;
        if (selfMassless)
            ResolveAgainst(self, other);
        else if (otherMassless)
            ResolveAgainst(other, self);
        else
            ResolvePair(self, other);
    }
    else if (mine->isStatic)
        ResolveAgainst(self, other);
    else if (theirs->isStatic)
        ResolveAgainst(other, self);
    else
        ResolvePair(self, other);
}
