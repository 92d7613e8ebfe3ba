#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "objects/Behavior.h"

// One thing an enemy can do: `run` is called on every update of the action's turn, including
// the one on which its time runs out.
struct EnemyAction
{
    using Run = void (*)(float dt, GameObject* owner);

    float duration = 0.0f;
    float elapsed = 0.0f;
    Run run = nullptr;
};

// A creature that works through a queue of timed actions. Made by code, never by a content
// file. It does not die: hurting it only lowers its health.
class EnemyBehavior : public CreatureBehavior
{
public:
    EnemyBehavior(GameObject* owner, int health, int currentState = 1, int nextState = 2);

    // Health, a copy of every action (each behaviour owns its own) and the queue.
    Component* Clone(GameObject* newOwner) const override;
    // In state 2 runs the action at the front of the queue; then the state commit.
    void Update(float dt) override;
    void TakeDamage(int amount) override;

    // One step of the front action: run it, count its time, drop it from the queue once its time
    // is up.
    void RunActions(float dt);

    // The repertoire, indexed from 0.
    std::vector<std::unique_ptr<EnemyAction>> actions;
    // Indices into `actions`; the front one is running.
    std::deque<int> pending;
};
