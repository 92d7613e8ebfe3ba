/*
 * Turns a level's trigger block into a behaviour that runs one scripted action after the player
 * touches its object. BuildTrigger reads the block with ReadTriggerBlock, and MakeTrigger wraps
 * the matching function below in a lambda for a TriggerBehavior. From there the state machine in
 * Update and the collision callback Contact work together through nextState and touched: Contact
 * reports the player, Update counts down and fires. The actions look their targets up by name at
 * the moment they run, so a target may appear after the trigger was built.
 */
#include "ui/TriggerBehavior.h"

#include "behaviors/BehaviorReader.h"
#include "behaviors/SpeechBehavior.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "physics/Collider.h"

TriggerBehavior::TriggerBehavior(GameObject* owner, std::function<void()> function, float delay, bool destroyAfter,
                                 bool oncePerTouch)
    : Behavior(owner, 1, 2), function(std::move(function)), delay(delay), destroyAfter(destroyAfter),
      oncePerTouch(oncePerTouch)
{
}

Component* TriggerBehavior::Clone(GameObject* newOwner) const
{
    auto* copy = new TriggerBehavior(newOwner, function, delay, destroyAfter, oncePerTouch);
    copy->copyFlags = copyFlags;
    copy->limit = limit;
    return copy;
}

void TriggerBehavior::Update(float dt)
{
    if (currentState == 1)
    {
        // The callback belongs to the collider, so a trigger without one cannot be started by
        // touch.
        if (auto* collider = owner->GetComponent<Collider>(CtCollider))
            collider->AddContactCallback(&TriggerBehavior::Contact);
    }
    else if (currentState == 2)
    {
        // Refilled on each armed update, so the countdown starts from the full delay.
        countdown = delay;
    }
    else if (currentState == 3)
    {
        countdown -= dt;
        // With a delay of 0.5 and updates of 0.2 the countdown goes 0.3, 0.1, -0.1 and fires on
        // the third. It stays below zero, which is why a trigger with neither flag fires again on
        // the next update.
        if (countdown <= 0.0f)
        {
            if (function)
                function();
            if (destroyAfter)
                owner->destroy = true;
            else if (oncePerTouch)
            {
                // The next collision pass says whether the player still stands in it.
                nextState = 4;
                touched = false;
            }
        }
    }
    else if (currentState == 4)
    {
        // A collision pass without the player re-arms it.
        if (!touched)
            nextState = 2;
        // Cleared after it is read, so the next collision pass has to report the player again.
        touched = false;
    }
    CommitState();
}

void TriggerBehavior::Contact(GameObject* self, GameObject* other)
{
    if (!other || other->archetype != "PLAYER")
        return;
    if (auto* trigger = self->GetComponent<TriggerBehavior>(CtBehavior))
    {
        // While the trigger waits for the player to leave, a touch is only noted. In the other
        // states it asks for the countdown, and asking again during it does not refill it.
        if (trigger->currentState == 4)
            trigger->touched = true;
        else
            trigger->nextState = 3;
    }
}

void destroyTarget(const std::string& target)
{
    if (GameObject* obj = FindByName(target))
        obj->destroy = true;
}

void spawnTarget(const std::string& archetype, const std::string& name)
{
    GameObject* obj = AddArchetype(archetype);
    if (obj && !name.empty())
        obj->SetName(name);
}

void startTargetBehavior(const std::string& target)
{
    GameObject* obj = FindByName(target);
    if (auto* behavior = obj ? obj->GetComponent<Behavior>(CtBehavior) : nullptr)
        behavior->nextState = 1;
}

void setTargetGhost(const std::string& target, bool ghost)
{
    GameObject* obj = FindByName(target);
    if (auto* collider = obj ? obj->GetComponent<Collider>(CtCollider) : nullptr)
        collider->isGhost = ghost;
}

void queueSpeech(const std::string& target, const std::string& lines)
{
    GameObject* obj = FindByName(target);
    if (!obj)
        return;
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (;;)
    {
        const auto end = lines.find('\n', start);
        // The text "a", line feed, line feed, "b" gives "a", an empty piece and "b". After a final
        // line feed start equals the length, which substr accepts, giving a last empty piece.
        pieces.push_back(lines.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (speechLineQueue)
        speechLineQueue(obj, pieces);
}

TriggerBlock ReadTriggerBlock(const Json::Value& block)
{
    TriggerBlock t;
    // JsonCpp reads a missing key as null and null as 0, so a block without the key is kind 0.
    t.kind = block["Trigger_Type"].asInt();
    if (t.kind < 0 || t.kind > 4)
        return t;
    t.valid = true;
    if (t.kind == 3)
        t.flag = block["Bool"].asBool();
    t.permissions = ReadPermissions(block);
    t.destroy = block["Destroy"].asInt() != 0;
    t.time = block["Time"].asFloat();
    // Kind 2 names one target, kind 4 reads the second before the first.
    if (t.kind == 4)
        t.target2 = block["Target2"].asString();
    t.target = block["Target"].asString();
    if (t.kind == 1)
        t.target2 = block["Target2"].asString();
    return t;
}

TriggerBehavior* MakeTrigger(GameObject* obj, const TriggerBlock& block)
{
    if (!obj || !block.valid)
        return nullptr;
    // The lambdas copy their strings, since the block is a temporary when BuildTrigger calls.
    std::function<void()> function;
    switch (block.kind)
    {
    case 0:
        function = [target = block.target] { destroyTarget(target); };
        break;
    case 1:
        function = [target = block.target, name = block.target2] { spawnTarget(target, name); };
        break;
    case 2:
        function = [target = block.target] { startTargetBehavior(target); };
        break;
    case 3:
        function = [target = block.target, ghost = block.flag] { setTargetGhost(target, ghost); };
        break;
    case 4:
        function = [target = block.target, lines = block.target2] { queueSpeech(target, lines); };
        break;
    default:
        return nullptr;
    }
    const bool addsSomething = block.kind == 1 || block.kind == 4;
    auto* trigger = new TriggerBehavior(obj, std::move(function), block.time, block.destroy,
                                        addsSomething && !block.destroy);
    trigger->copyFlags = block.permissions.copyFlags;
    trigger->limit = block.permissions.limit;
    return trigger;
}

Behavior* BuildTrigger(GameObject* obj, const Json::Value& block)
{
    return MakeTrigger(obj, ReadTriggerBlock(block));
}
