#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <json/forwards.h>

#include "objects/Behavior.h"

// The goal. When the player touches it the player freezes and fades out, victory particles rise
// from where it stood, and after the win sequence (2 s, or 7 s when the level has
// "Victory_Particles" objects) the game moves on: to the win screen, to the credits when
// nextLevel names a state ("Gs..."), or to the win screen showing the level file nextLevel.
class WinConditionBehavior : public Behavior
{
public:
    enum State : int
    {
        Entering = 1,
        Waiting = 2,
        Won = 3
    };

    // Building a goal starts the level unwon.
    WinConditionBehavior(GameObject* owner, const std::string& nextLevel);
    // Lets go of the player's input if the win sequence holds it (InputHold.h).
    ~WinConditionBehavior() override;

    Component* Clone(GameObject* newOwner) const override;
    void Update(float dt) override;

    // Where the victory particles rise from, relative to the goal.
    glm::vec2 particleOffset{0.0f, 0.0f};
    // "level" of the content file.
    std::string nextLevel;

private:
    void Celebrate(float dt);

    // The state change has been requested; it happens at the next frame.
    bool switchRequested = false;
};

// With the player as `other`: the player freezes, self goes to its won state and holds the input
// until the level is left.
void WinContact(GameObject* self, GameObject* other);

// levelWon (GenericLevel.h) is cleared by building a goal and set by reaching it.
struct WinShared
{
    float winTime = 0.0f;      // seconds since the goal was reached
    float winDuration = 2.0f;  // length of the win sequence
    bool winSoundPlayed = false;
    // The level file the win screen shows: "WinScreenLevel.json" unless the goal of the level just
    // won named another one. Written by the win condition before it switches there.
    std::string winScreenFile = "WinScreenLevel.json";

    // Every value back to how the game starts.
    void Reset() { *this = WinShared{}; }
};
extern WinShared winShared;

// Behaviour type 12 of the behaviour table: "level".
Behavior* BuildWinConditionBehavior(GameObject* obj, const Json::Value& block);
