/*
 * Replays a recorded path on an object and works out picture and facing from the movement itself.
 * Each update advances the clock, looks up the place for that time, compares it with where the
 * Transform still stands, and then moves it there. The path is only read, so copies can share it.
 */
#include "behaviors/GhostBehavior.h"

#include <algorithm>
#include <cmath>

#include "behaviors/ObjectHelpers.h"
#include "objects/Transform.h"

namespace
{
// Slower than this, in units per second across the screen, the ghost stands.
constexpr float kStandingSpeed = 1.0f;
}

glm::vec2 GhostPlaceAt(const GhostPath& path, float time)
{
    if (path.empty())
        return {0.0f, 0.0f};
    // Finds the first point later than `time`, so a point exactly at `time` becomes `from`. With
    // points at 1 s (x 10) and 3 s (x 30), time 1.5 gives f = 0.25 and x = 15.
    const auto after = std::upper_bound(path.begin(), path.end(), time,
                                        [](float t, const GhostPoint& point) { return t < point.time; });
    if (after == path.begin())
        return path.front().place;
    if (after == path.end())
        return path.back().place;
    const GhostPoint& from = *(after - 1);
    const float span = after->time - from.time;
    if (!(span > 0.0f))
        return from.place;
    const float f = (time - from.time) / span;
    return from.place + (after->place - from.place) * f;
}

GhostBehavior::GhostBehavior(GameObject* owner, std::shared_ptr<const GhostPath> path, float time,
                             int runningEntry, int standingEntry)
    : Behavior(owner), path(std::move(path)), time(time), runningEntry(runningEntry), standingEntry(standingEntry)
{
    copyFlags = 0;
}

Component* GhostBehavior::Clone(GameObject* newOwner) const
{
    return new GhostBehavior(newOwner, path, time, runningEntry, standingEntry);
}

void GhostBehavior::Update(float dt)
{
    time += dt;
    Transform* t = TransformOf(owner);
    if (t && path)
    {
        const glm::vec2 place = GhostPlaceAt(*path, time);
        // Measured before the position is overwritten below; afterwards the difference would be 0.
        const float moved = place.x - t->position.x;
        // A zero step has no speed to judge, so picture and facing stay as they were.
        if (dt > 0.0f)
        {
            const bool running = std::fabs(moved) > kStandingSpeed * dt;
            const int entry = running ? runningEntry : standingEntry;
            if (ShownSprite(owner) != entry && entry < SpriteCount(owner))
                ShowSprite(owner, entry);
            // Facing is the sign of the x scale, as the player's.
            if (running)
                t->scale.x = moved < 0.0f ? -std::fabs(t->scale.x) : std::fabs(t->scale.x);
        }
        t->position = place;
        t->dirty = true;
    }
    CommitState();
}
