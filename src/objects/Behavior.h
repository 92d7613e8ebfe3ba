#pragma once

#include <cstdint>

#include "objects/Component.h"

// The cut/copy/paste permission bits of CopyBehavior::copyFlags.
enum CopyFlag : uint8_t
{
    CanCut = 1,
    CanCopy = 2,
    CanPaste = 4
};

// What the cursor may do with an object: carried by every behaviour, reached by casting the
// object's behaviour to this. Plain data.
class CopyBehavior
{
public:
    uint8_t copyFlags = 0;
    // Pastes one cut or copy of this object allows; 0 allows 256 (the count wraps).
    uint8_t limit = 1;
};

// Game logic of an object: a small state machine in the behaviour slot, which updates before the
// object's Transform, Physics and Collider. States are numbered by each class. A request is made
// by writing nextState (from the behaviour itself, a contact callback or another behaviour) and is
// committed at the very end of the owner's next Update. One-time set-up that needs the object's
// other components (contact callbacks, helper objects) belongs in the entering state, never in
// the constructor: the archetype reader builds the behaviour before Physics and Collider exist.
class Behavior : public Component, public CopyBehavior
{
public:
    explicit Behavior(GameObject* owner, int currentState = 1, int nextState = 2);

    // A plain Behavior with the same permissions and a fresh state machine (1, then 2). The
    // clipboard's on-screen copy is such a plain behaviour. Derived classes clone themselves.
    Component* Clone(GameObject* newOwner) const override;
    // The base only commits the state request; derived classes end their Update with it too.
    void Update(float dt) override;
    // Behaviours never draw.
    void Draw() override {}

    // currentState takes nextState if they differ. Last step of every Update.
    void CommitState();

    int currentState = 1;
    int nextState = 2;
};

// A behaviour with health that hazards can hurt: the player and the enemies.
class CreatureBehavior : public Behavior
{
public:
    using Behavior::Behavior;

    // Takes `amount` off the creature's health, as the class decides (the player may be
    // invulnerable or already hurt).
    virtual void TakeDamage(int amount) = 0;

    int32_t health = 0;
};
