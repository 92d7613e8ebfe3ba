#pragma once

#include <json/value.h>

class Behavior;
class GameObject;

// Builds the behaviour of one "type" from its "Behavior" block and attaches it to obj's behaviour
// slot; returns it, or null when the block asks for nothing buildable. Each builder sits beside
// its class and reads only its own keys (a missing key reads as 0, false or the empty string).
using BehaviorBuilder = Behavior* (*)(GameObject* obj, const Json::Value& block);

// Enters `build` as the builder of behaviour `type`, replacing any earlier one. Start-up fills
// the table (RegisterReaders in app/Readers.h).
void RegisterBehavior(int type, BehaviorBuilder build);

// Builds the behaviour a "Behavior" block asks for and attaches it to obj's behaviour slot; none
// for a "type" outside the table (0 included). Called by the archetype reader with the archetype's
// block and by the level reader with a placed object's own block; a value of the wrong JSON type
// throws Json::Exception, which the calling reader reports with its file. Returns the behaviour.
Behavior* ReadBehavior(GameObject* obj, const Json::Value& block);
