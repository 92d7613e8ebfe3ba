#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <json/forwards.h>

#include "objects/Component.h"

class ColliderShape;

// Sides of a collider's own box, as bits of a contact set. y grows upward, so Top is the side
// with the larger y. ClassifySide also answers None (B lies inside A) and Enclosed (B encloses
// A); neither is ever resolved.
enum class ContactSide : uint8_t
{
    None = 0,
    Top = 1,
    Right = 2,
    Bottom = 4,
    Left = 8,
    Enclosed = 15
};

constexpr uint8_t SideBit(ContactSide side)
{
    return static_cast<uint8_t>(side);
}

// True when `side` is one of the bits of the contact set.
constexpr bool HasSide(uint8_t set, ContactSide side)
{
    return (set & SideBit(side)) != 0;
}

// Run for every overlap of the collider that carries it, with (own object, other object). Plain
// functions, so one function may sit in the lists of many colliders and clones copy them freely.
using ContactCallback = void (*)(GameObject* self, GameObject* other);

// What a collider's ShapeType says. Only Box is ever built; 1 and 2 are reserved: a pair of two
// Reserved1 never overlaps, any other pair involving 1 or 2 always does.
enum class ColliderKind : int
{
    None = 0,
    Reserved1 = 1,
    Reserved2 = 2,
    Box = 3
};

// An axis-aligned box in world space, refitted to its object's Transform every frame. The
// collision pass tests it against the other colliders and runs both contact callback lists on
// every overlap; the first callback of a box collider resolves penetration (BoxContactHandler).
// A ghost raises callbacks but is never pushed and pushes nobody. The box never rotates.
class Collider : public Component
{
public:
    // For kinds 1 to 3 it builds the shape, which puts BoxContactHandler first in the callback
    // list, and takes the box size from the Transform scale. Needs the owner's Transform for a
    // size; without one the box is empty.
    Collider(GameObject* owner, ColliderKind kind, bool isStatic, bool isGhost);

    // Same kind, box, callback list (the clone's list equals the source's), isGhost and isStatic;
    // fitToTransform set and no contacts.
    Component* Clone(GameObject* newOwner) const override;
    // Runs after the object's behaviour, Transform and Physics: keeps last pass's contacts in
    // prevContacts and last pass's box in prevBoxMin/prevBoxSize, clears contacts and refits the
    // box. Until the next pass, contacts is empty;
    // behaviours (which update first) still see the previous pass's result in it.
    void Update(float dt) override;
    // The green outline of the box while the collider outlines are switched on.
    void Draw() override;

    // Sizes the box from the Transform scale, or from the text the object shows. Update does it
    // while the Transform is dirty (every frame for objects with Physics); the level reader does
    // it once after placing an object, so a scaled object without Physics collides at its size.
    void FitToTransform();

    // Appends to the callback list. Behaviours call it once, in their first update.
    void AddContactCallback(ContactCallback callback);

    // Tests this collider against other's and, on overlap, runs this list with (own object,
    // other) and then other's list with (other, own object). Only the collision pass calls it.
    void CheckCollision(GameObject* other);
    void CheckCollision(Collider& theirs);

    // Size of the box as fitted (may be negative for a mirrored scale); (0, 0) without a shape.
    glm::vec2 BoxSize() const;
    void SetBoxSize(glm::vec2 size);
    // Corner with the largest x and y: boxMin plus the absolute size.
    glm::vec2 BoxMax() const;
    glm::vec2 BoxCentre() const;
    // The Transform position that puts the box where it is now: the box centre without the text
    // offset and, for HUD objects, without the camera position.
    glm::vec2 PositionForBox() const;
    // How far the box centre sits from the Transform position (non-zero for a text of more than
    // one glyph).
    glm::vec2 CentreOffset() const { return centreOffset; }
    // Blocked on a side: the side touched something in this pass or the previous one.
    bool Blocked(ContactSide side) const { return HasSide(contacts | prevContacts, side); }

    // A ColliderKind value.
    int ShapeType = 0;
    std::unique_ptr<ColliderShape> shape;
    // World position of the box's lower-left corner.
    glm::vec2 boxMin{0.0f, 0.0f};
    // Sides touched during the current pass, and those of the pass before.
    uint8_t contacts = 0;
    uint8_t prevContacts = 0;
    // The box as the previous collision pass left it (after resolution); hasPrevBox is false
    // until the box has been fitted once by Update. Resolution reads it to tell a body that came
    // from beside a surface from one that came down onto it.
    glm::vec2 prevBoxMin{0.0f, 0.0f};
    glm::vec2 prevBoxSize{0.0f, 0.0f};
    bool hasPrevBox = false;
    std::vector<ContactCallback> contactCallbacks;
    bool isGhost = false;
    // Static colliders are tested against everything and never yield to a non-static one.
    bool isStatic = false;
    // While set, the box size follows the Transform scale (or the text it shows).
    bool fitToTransform = true;

private:
    // How far the box centre sits from the Transform position: non-zero for text, whose first
    // glyph is centred on the position and whose box covers every glyph.
    glm::vec2 centreOffset{0.0f, 0.0f};
    // Set by the first Update: from then on boxMin is a box a pass has seen.
    bool boxFitted = false;
};

// The interface of collider shapes.
class ColliderData
{
public:
    virtual ~ColliderData() = default;
    virtual bool BoxOverlap(const ColliderShape& other) const = 0;
};

// The box of a collider. Its size may be negative (a mirrored scale); every use takes absolute
// values.
class ColliderShape : public ColliderData
{
public:
    // Puts BoxContactHandler into the collider's callback list.
    explicit ColliderShape(Collider* collider);

    bool BoxOverlap(const ColliderShape& other) const override;

    Collider* collider;
    glm::vec2 boxSize{0.0f, 0.0f};
};

// Whether two boxes (lower-left corner and size, sizes taken as absolute values) overlap. Edges
// count as outside: boxes that only share an edge do not overlap, and a box pushed out of another
// lies exactly on its edge. Corner rule: a pair that overlaps only at a corner, with opposite
// corners closer than 0.01, does not overlap either (exactly 0.01 does). The square roots are
// taken only after the interval test has passed.
bool BoxOverlap(glm::vec2 aMin, glm::vec2 aSize, glm::vec2 bMin, glm::vec2 bSize);

// On which side of box A the box B lies, judged by where B pokes out of A; where B pokes out on
// one horizontal and one vertical side, the shallower overlap decides and ties go to the
// horizontal side. None when B lies inside A, Enclosed when B encloses A.
ContactSide ClassifySide(glm::vec2 aMin, glm::vec2 aSize, glm::vec2 bMin, glm::vec2 bSize);
ContactSide ClassifySide(const Collider& a, const Collider& b);

// The "Collider" block of an archetype file: "isGhost", "isStatic" and "shape". Any shape but
// "Box" leaves the object without a collider. The box is sized from the Transform, so a box
// without one is a content mistake: ReaderError naming `path`.
void ReadColliderBlock(GameObject* obj, const Json::Value& root, const std::string& path);

// Fits the collider of an object the level has just placed (if it has one) to the placed size:
// the box was sized from the archetype's scale, and an object without Physics would keep that
// size for good.
void FitPlacedCollider(GameObject* obj);
