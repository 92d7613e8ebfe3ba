#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "objects/Behavior.h"

// Where a kept run's player stood, `time` simulated seconds into the run.
struct GhostPoint
{
    float time = 0.0f;
    glm::vec2 place{0.0f, 0.0f};
};
// A run's path, in rising time.
using GhostPath = std::vector<GhostPoint>;

// The place along `path` at `time`: on the line between the two points around it, the first point
// before the path begins and the last after it ends; (0, 0) for an empty path.
glm::vec2 GhostPlaceAt(const GhostPath& path, float time);

// Retraces a kept run: every update it puts its object where the run's player stood at the same
// time into the run, facing the way it goes, on its running picture while it moves and its
// standing one while it stays. It writes its own Transform and its picture and nothing else: the
// ghost object has no collider, physics nor sound, so it stops nothing, triggers nothing and is
// heard by no one. Cannot be cut or copied.
class GhostBehavior : public Behavior
{
public:
    // `time`: how far into the run the ghost starts (a level rebuilt at a checkpoint goes on with
    // the run). The path is shared with every copy.
    GhostBehavior(GameObject* owner, std::shared_ptr<const GhostPath> path, float time, int runningEntry,
                  int standingEntry);

    Component* Clone(GameObject* newOwner) const override;
    void Update(float dt) override;

    std::shared_ptr<const GhostPath> path;
    float time = 0.0f;
    int runningEntry = 0;
    int standingEntry = 0;
};
