/*
 * Turns JSON blocks into plain structs that behaviour builders read their settings from,
 * converting content units to world units on the way.
 */
#include "behaviors/BehaviorReader.h"

#include "objects/Behavior.h"
#include "objects/ReaderSupport.h"

Permissions ReadPermissions(const Json::Value& block)
{
    Permissions p;
    p.copyFlags = 0;
    if (block["canCut"].asBool())
        p.copyFlags |= CanCut;
    if (block["canCopy"].asBool())
        p.copyFlags |= CanCopy;
    if (block["canPaste"].asBool())
        p.copyFlags |= CanPaste;
    // Only the low byte survives: 256 becomes 0 and -1 becomes 255. A missing "Limit" reads as 0,
    // not the struct's default of 1.
    p.limit = static_cast<uint8_t>(block["Limit"].asInt() & 0xFF);
    return p;
}

WaypointBlock ReadWaypoints(const Json::Value& block)
{
    WaypointBlock w;
    const int size = ReadCount(block, "Size", ContentLimit::kWaypoints);
    w.onContact = block["onContact"].asBool();
    const Json::Value& speeds = block["Speeds"];
    const Json::Value& durations = block["Durations"];
    const Json::Value& positions = block["Positions"];
    // "Size" sets the count, not the list lengths; a speed or duration past its list's end reads
    // as 0.
    for (int i = 0; i < size; ++i)
    {
        Waypoint p;
        p.speed = speeds[i].asFloat() * kContentUnit;
        p.duration = durations[i].asFloat();
        p.position = ReadVec2(positions[i]) * kContentUnit;
        w.waypoints.push_back(p);
    }
    return w;
}
