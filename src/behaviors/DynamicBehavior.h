#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <json/forwards.h>

#include "objects/Behavior.h"
#include "behaviors/BehaviorReader.h"

// A platform travelling a closed route of waypoints, optionally waiting for the player's first
// touch. The player stands on it and rides it. States: 0 set-up, 1 start a leg, 2 moving,
// 3 resting at a waypoint, 4 waiting for the player (or for a trigger setting nextState 1).
// Needs a Transform, a Physics and a Collider on its object from its first update.
class DynamicBehavior : public Behavior
{
public:
    // Each waypoint is a stop: the leg towards it runs at its speed (world units per second) and
    // the platform rests its duration on arrival, centred on its position. `waypoints` holds at
    // least one stop; onContact makes the platform wait before its first leg.
    DynamicBehavior(GameObject* owner, std::vector<Waypoint> waypoints, bool onContact);

    // The same route, from its first stop, set up again on the new owner; it waits for the
    // player if this one is still waiting.
    Component* Clone(GameObject* newOwner) const override;
    void Update(float dt) override;

    std::vector<Waypoint> waypoints;
    // The stop being approached or rested at.
    int target = 0;
    float waitTimer = 0.0f;
    glm::vec2 legVelocity{0.0f, 0.0f};
    // The moving sound has played on this leg.
    bool soundPlayed = false;
};

// The moving sound, through the "CURSOR" object's emitter.
inline constexpr int kMovingPlatformSound = 16;

// Contact callback of a platform waiting for the player: the player's touch starts it.
void PlatformContact(GameObject* self, GameObject* other);

// Behaviour type 1 of the behaviour table: the waypoints; none for "Size" below 1.
Behavior* BuildDynamicBehavior(GameObject* obj, const Json::Value& block);
