#pragma once

class Behavior;

// The win and lose sequences take the player's input from the moment they begin until the state
// switch ends the level: a key pressed while the player fades out or the screen turns white must
// not restart the level or reach anything else. The behaviour that plays the sequence holds the
// input and lets go when it is deleted, which every switch does with the level's objects. While
// the input is held the frame loop keeps inputEnabled clear, except under an open confirmation
// window, which must still take its answer.
namespace InputHold
{
// `holder` takes the input; a new holder clears inputEnabled at once and replaces the one before.
void Take(const Behavior* holder);
// Lets go, if `holder` is the one holding; anything else is left as it is.
void Release(const Behavior* holder);
// Someone holds the input.
bool Held();
// Forgets the holder whatever it is; for tests and tools that start a fresh session.
void Reset();
}
