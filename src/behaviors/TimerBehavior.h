#pragma once

#include <json/forwards.h>

#include "objects/Behavior.h"

// A platform that, once the player has touched it, rocks ever faster for `time` seconds and then
// disappears. The player stands on it. States: 1 set-up, 2 waiting for the player, 3 running out.
// Needs a Transform and a Collider on its object.
class TimerBehavior : public Behavior
{
public:
    // Permissions come from the behaviour block; the paste limit is always 1.
    TimerBehavior(GameObject* owner, float time, uint8_t copyFlags);

    // Same permissions, time and time left; set up again on the new owner.
    Component* Clone(GameObject* newOwner) const override;
    void Update(float dt) override;

    // Seconds the platform lasts once touched, and what is left of them.
    float time = 0.0f;
    float remaining = 0.0f;
};

// One set for every timed platform.
struct TimerShared
{
    // Which way the rocking of every timed platform is turning at the moment; one for all of them.
    bool wobbleUp = false;

    // Every value back to how the game starts.
    void Reset() { *this = TimerShared{}; }
};
extern TimerShared timerShared;

// The touch sound, through the "CURSOR" object's emitter.
inline constexpr int kTimedPlatformSound = 5;

// Contact callback of a timed platform: the player's first touch sounds and starts the countdown.
void TimerContact(GameObject* self, GameObject* other);

// Behaviour type 4 of the behaviour table: the permissions and "Time"; its limit stays 1 whatever
// "Limit" says.
Behavior* BuildTimerBehavior(GameObject* obj, const Json::Value& block);
