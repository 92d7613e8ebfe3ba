#pragma once

#include <string>

#include <json/forwards.h>

#include "objects/Behavior.h"

// A pick-up: the player's touch adds `score` to the level's score once, and the object lingers
// while its particles play out, then goes. Coins (archetype "Coin") also show the "+10" pop-up
// at the player and stay collected when the level is retried: they are numbered in level-file
// order and their entry of coinAvailable remembers them.
class Collectable : public Behavior
{
public:
    enum State : int
    {
        Entering = 1,
        Active = 2,
        Collected = 3
    };

    Collectable(GameObject* owner, int score, float lifetime = 1.0f);
    // The last collectable in play to go takes the pop-up with it.
    ~Collectable() override;

    // Built anew: same score and lifetime, numbered again as a coin of the new owner.
    Component* Clone(GameObject* newOwner) const override;
    // Does nothing at all while the game is paused: coins neither float nor count down.
    void Update(float dt) override;
    // Draws the pop-up while it shows; the pop-up is not a listed object.
    void Draw() override;

    // For coins: how many "Coin" objects were listed when this one was built.
    int coinIndex = -1;
    int score = 0;
    // Not collected yet.
    bool available = true;
    // Seconds the object stays after being collected.
    float lifetime = 1.0f;
    float bobPhase = 0.0f;
    float baseY = 0.0f;
    // Counted in collectableCount: it has entered play.
    bool counted = false;
};

// With the object named "PLAYER" as `other`: collects self.
void CollectContact(GameObject* self, GameObject* other);

struct CollectableShared
{
    int collectableCount = 0;          // live collectables that have entered play
    GameObject* scorePopup = nullptr;  // the "+10" text, unlisted; none until a collectable makes it
    bool scorePopupMade = false;
    bool scorePopupShown = false;

    // Every value back to how the game starts.
    void Reset() { *this = CollectableShared{}; }
};
extern CollectableShared collectableShared;

// Behaviour type 22 of the behaviour table: "Score".
Behavior* BuildCollectable(GameObject* obj, const Json::Value& block);
