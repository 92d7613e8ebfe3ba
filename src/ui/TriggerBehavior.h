#pragma once

#include <functional>
#include <string>
#include <vector>

#include <json/forwards.h>

#include "behaviors/BehaviorReader.h"
#include "objects/Behavior.h"

// A level-scripting trigger's block. Each "Trigger_Type" 0 to 4 reads its own keys; any other
// kind is not valid and builds nothing.
struct TriggerBlock
{
    int kind = 0;
    bool valid = false;
    Permissions permissions;
    bool destroy = false;
    float time = 0.0f;
    std::string target;
    std::string target2;
    bool flag = false;  // "Bool", kind 3 only
};
TriggerBlock ReadTriggerBlock(const Json::Value& block);

// A piece of level scripting: when the player (the object whose archetype is "PLAYER") first
// touches it, it waits `delay` seconds and then runs its function on every update from then on,
// whether or not the player stays; with destroyAfter it removes itself the first time instead.
// A trigger that fires once per touch runs its function once and then waits until the player has
// left it: the next touch starts the delay again.
//
// States: 1 new (the contact callback is added), 2 armed, 3 counting down, then firing; 4 fired
// once, waiting for the player to leave.
class TriggerBehavior : public Behavior
{
public:
    TriggerBehavior(GameObject* owner, std::function<void()> function, float delay, bool destroyAfter,
                    bool oncePerTouch = false);

    // The same function, delay and destroy flag, and the same permissions, on a fresh state
    // machine.
    Component* Clone(GameObject* newOwner) const override;
    void Update(float dt) override;

    static void Contact(GameObject* self, GameObject* other);

    std::function<void()> function;
    float countdown = 0.0f;
    float delay = 0.0f;
    bool destroyAfter = false;
    bool oncePerTouch = false;
    // The player touched it in the last collision pass (kept while it waits in state 4).
    bool touched = false;
};

// The five scripting functions. A target that does not exist makes them do nothing.
// Marks the object named target for destruction.
void destroyTarget(const std::string& target);
// Lists a new object of archetype `archetype`, called `name` unless that is empty.
void spawnTarget(const std::string& archetype, const std::string& name);
// Sends the behaviour of the object named target to state 1 (a platform waiting for contact
// starts).
void startTargetBehavior(const std::string& target);
// Makes the collider of the object named target a ghost, or solid again.
void setTargetGhost(const std::string& target, bool ghost);
// Splits `lines` at each line feed and queues every piece, empty ones too, on the speech of the
// object named target.
void queueSpeech(const std::string& target, const std::string& lines);

// The trigger a type-21 block describes, on obj; none for a kind outside 0 to 4. A trigger that
// spawns an object or queues speech and is not destroyed fires once per touch: firing on every
// frame would add objects or lines without end while the player stands in it.
TriggerBehavior* MakeTrigger(GameObject* obj, const TriggerBlock& block);

// Behaviour type 21 of the behaviour table: MakeTrigger on the block ReadTriggerBlock reads.
Behavior* BuildTrigger(GameObject* obj, const Json::Value& block);
