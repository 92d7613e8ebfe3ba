/*
 * Moves a requested state into the current one on Update, and clones a behaviour's permissions but
 * not its state.
 */
#include "objects/Behavior.h"

Behavior::Behavior(GameObject* owner, int currentState, int nextState)
    : Component(owner, CtBehavior), currentState(currentState), nextState(nextState)
{
}

Component* Behavior::Clone(GameObject* newOwner) const
{
    // Constructing the copy already attaches it to newOwner's slot.
    Behavior* copy = new Behavior(newOwner);
    copy->copyFlags = copyFlags;
    copy->limit = limit;
    return copy;
}

void Behavior::Update(float dt)
{
    CommitState();
}

void Behavior::CommitState()
{
    if (nextState != currentState)
        currentState = nextState;
}
