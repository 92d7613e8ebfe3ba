/*
 * Maps type numbers to builder functions and hands each behaviour block to the builder registered
 * for its type.
 */
#include "objects/BehaviorTable.h"

#include <unordered_map>

namespace
{
std::unordered_map<int, BehaviorBuilder>& Builders()
{
    // Created on the first call, so registering works even during static initialisation.
    static std::unordered_map<int, BehaviorBuilder> builders;
    return builders;
}
}

void RegisterBehavior(int type, BehaviorBuilder build)
{
    Builders()[type] = build;
}

Behavior* ReadBehavior(GameObject* obj, const Json::Value& block)
{
    if (!obj)
        return nullptr;
    const auto found = Builders().find(block["type"].asInt());
    if (found == Builders().end() || !found->second)
        return nullptr;
    return found->second(obj, block);
}
