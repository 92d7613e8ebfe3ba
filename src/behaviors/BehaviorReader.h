#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <json/value.h>

// The block readers the gameplay behaviours share. Each behaviour's builder sits beside its class
// and is entered in the behaviour table (objects/BehaviorTable.h) at start-up.

// Speeds, distances and strengths are given in hundreds of world units.
inline constexpr float kContentUnit = 100.0f;

// "canCut", "canCopy", "canPaste" and "Limit" (kept to its low 8 bits).
struct Permissions
{
    uint8_t copyFlags = 0;
    uint8_t limit = 1;
};
Permissions ReadPermissions(const Json::Value& block);

// One waypoint of a moving platform (type 1): element i of "Speeds" (x 100), "Durations"
// (seconds) and "Positions" ([x, y], x 100).
struct Waypoint
{
    float speed = 0.0f;
    float duration = 0.0f;
    glm::vec2 position{0.0f, 0.0f};
};
struct WaypointBlock
{
    bool onContact = false;
    // "Size" entries; empty when "Size" is below 1, and then nothing is built.
    std::vector<Waypoint> waypoints;
};
WaypointBlock ReadWaypoints(const Json::Value& block);
