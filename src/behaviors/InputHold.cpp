#include "behaviors/InputHold.h"

#include "input/Input.h"

namespace
{
const Behavior* inputHolder = nullptr;
}

namespace InputHold
{
void Take(const Behavior* holder)
{
    // Taken afresh by the same holder every update: only the first take switches input off here,
    // so a confirmation window opened over the sequence keeps the input it was given.
    if (inputHolder == holder)
        return;
    inputHolder = holder;
    inputShared.inputEnabled = false;
}

void Release(const Behavior* holder)
{
    if (holder && inputHolder == holder)
        inputHolder = nullptr;
}

bool Held()
{
    return inputHolder != nullptr;
}

void Reset()
{
    inputHolder = nullptr;
}
}
