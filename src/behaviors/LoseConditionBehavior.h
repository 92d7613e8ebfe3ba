#pragma once

#include <json/forwards.h>

#include "objects/Behavior.h"

// A deadly zone: touching it hurts the player by 10, which kills it with the usual health. The
// object named "Death" carries the same behaviour and plays the lose sequence when the player's
// health runs out: the screen turns white in half a second with the player drawn over it, and
// after a second the game moves to the lose screen.
class LoseConditionBehavior : public Behavior
{
public:
    enum State : int
    {
        Entering = 1,
        Waiting = 2,
        Lost = 3
    };

    explicit LoseConditionBehavior(GameObject* owner);
    // Lets go of the player's input if the lose sequence holds it (InputHold.h).
    ~LoseConditionBehavior() override;

    Component* Clone(GameObject* newOwner) const override;
    void Update(float dt) override;

    float elapsed = 0.0f;
    // The white panel over the level; a listed object this behaviour made, none until then.
    GameObject* overlay = nullptr;

private:
    void Lose(float dt);

    // The state change has been requested; it happens at the next frame.
    bool switchRequested = false;
};

// With the player as `other`: the player takes 10.
void LoseContact(GameObject* self, GameObject* other);

struct LoseShared
{
    bool levelLost = false;  // the lose sequence has run its course
    bool loseSoundPlayed = false;

    // Every value back to how the game starts.
    void Reset() { *this = LoseShared{}; }
};
extern LoseShared loseShared;

// Behaviour type 13 of the behaviour table: reads no key.
Behavior* BuildLoseConditionBehavior(GameObject* obj, const Json::Value& block);
