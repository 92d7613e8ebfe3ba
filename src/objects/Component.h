#pragma once

#include <glm/vec2.hpp>

class GameObject;

// The slot of each component kind. An object holds at most one component per slot, and the
// slot order is the order in which an object's components update and draw.
enum ComponentType : int
{
    CtAnimation = 0,
    CtBehavior = 1,
    CtTransform = 2,
    CtPhysics = 3,
    CtCollider = 4,
    CtParticleEmitter = 5,
    CtSprite = 6,
    CtSpriteList = 7,
    CtSoundEmitter = 8,
    CtCount = 9
};

// Base of every component. Constructing a component attaches it to its owner's slot; the slot's
// previous occupant is left alone (a sprite list keeps several sprites that take the sprite slot
// in turn), so code that replaces a component for good deletes the old one first.
// A component whose constructor throws takes itself out of the slot again and puts back what was
// there, so the owner stays whole and never deletes the half-built component a second time.
class Component
{
public:
    Component(GameObject* owner, ComponentType type);
    // Empties the owner's slot if it still holds this component (a component deleted while
    // attached, or one whose constructor threw: then the slot gets its previous occupant back).
    virtual ~Component();

    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // A copy of this component attached to newOwner. Runs while an object is cloned, slot by slot
    // in slot order, so components in lower slots of newOwner already exist.
    virtual Component* Clone(GameObject* newOwner) const = 0;

    // Once per frame during the object pass, in slot order within the object. dt is 0 while the
    // game is paused; never read the wall clock here.
    virtual void Update(float dt) {}

    // Once per frame during the draw pass, after the camera update; draws into the scene target.
    virtual void Draw() {}

    // True when this component owns `other` although `other` also sits in one of the owner's
    // slots (a sprite list owns all its sprites and their animations). The object then leaves
    // deleting `other` to this component, and when the object is cloned it skips that slot: this
    // component's Clone attaches its own copy of `other` to the new owner.
    virtual bool Holds(const Component* other) const { return false; }

    // The size of the text this component shows in character cells (longest line, line count);
    // false when it shows no text, or a text that was never measured. A collider fitted to its
    // object covers that text.
    virtual bool ShownTextCells(glm::vec2& cells) const { return false; }

    GameObject* owner = nullptr;
    ComponentType type = CtCount;

private:
    // What the slot held before this component took it, and how many exceptions were in flight
    // then: more in flight at destruction means the constructor is being unwound.
    Component* displaced = nullptr;
    int unwindingAtBirth = 0;
};

// Stores an existing component in obj's slot for its type and makes obj its owner. The slot's
// previous occupant is not deleted.
void Attach(Component* component, GameObject* obj);
