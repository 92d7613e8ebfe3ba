/*
 * Works through a queue of indices into a list of timed actions: in state 2 each update steps the
 * front action, which leaves the queue once its time is up. With an empty queue the enemy does
 * nothing.
 */
#include "behaviors/EnemyBehavior.h"

EnemyBehavior::EnemyBehavior(GameObject* owner, int health, int currentState, int nextState)
    : CreatureBehavior(owner, currentState, nextState)
{
    this->health = health;
}

Component* EnemyBehavior::Clone(GameObject* newOwner) const
{
    EnemyBehavior* copy = new EnemyBehavior(newOwner, health);
    // Copied one by one because an action holds its own elapsed time, which two enemies sharing it
    // would both advance.
    for (const auto& action : actions)
        copy->actions.push_back(std::make_unique<EnemyAction>(*action));
    copy->pending = pending;
    return copy;
}

void EnemyBehavior::Update(float dt)
{
    if (currentState == 2)
        RunActions(dt);
    CommitState();
}

void EnemyBehavior::TakeDamage(int amount)
{
    health -= amount;
}

void EnemyBehavior::RunActions(float dt)
{
    // An index that names no action is dropped rather than run.
    while (!pending.empty() &&
           (pending.front() < 0 || pending.front() >= static_cast<int>(actions.size())))
        pending.pop_front();
    if (pending.empty())
        return;
    EnemyAction& action = *actions[pending.front()];
    if (action.run)
        action.run(dt, owner);
    action.elapsed += dt;
    if (action.elapsed >= action.duration)
    {
        action.elapsed = 0.0f;
        pending.pop_front();
    }
}
