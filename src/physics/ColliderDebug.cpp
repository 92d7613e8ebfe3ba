/*
 * Holds the outline-drawing hook, empty at start, and reads the developer toggle.
 */
#include "physics/ColliderDebug.h"

#include "objects/DebugFlags.h"

void (*drawColliderOutline)(const Transform& source, glm::vec2 position, glm::vec2 size) = nullptr;

bool CollidersShown()
{
    return (DebugFlags & DebugFlag::ShowColliders) != 0;
}
