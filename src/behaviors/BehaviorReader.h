#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <json/value.h>

class Behavior;
class GameObject;

// Builds the behaviour a "Behavior" block asks for and attaches it to obj's behaviour slot; none
// for a "type" outside the table (0 included). Every key is looked up in the block, and a missing
// key reads as 0, false or the empty string. Called by the archetype reader with the archetype's
// block and by the level reader with a placed object's own block; a value of the wrong JSON type
// throws Json::Exception, which the calling reader reports with its file. Returns the behaviour.
Behavior* ReadBehavior(GameObject* obj, const Json::Value& block);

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

// A camera zone (type 5): where the camera goes, how it scales and turns, and how fast.
struct CameraBlock
{
    glm::vec2 position{0.0f, 0.0f};
    float positionLerp = 0.0f;
    int positionMode = 0;
    glm::vec2 scale{0.0f, 0.0f};
    float scaleLerp = 0.0f;
    int scaleMode = 0;
    float rotation = 0.0f;
    float rotationLerp = 0.0f;
    int rotationMode = 0;
    bool release = false;
};
CameraBlock ReadCameraBlock(const Json::Value& block);

// A level-scripting trigger (type 21). Each "Trigger_Type" 0 to 4 reads its own keys; any other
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
