#include "physics/ColliderDebug.h"

#include "objects/Transform.h"

bool CollidersShown()
{
    return false;
}

void DrawColliderOutline(const Transform& source, glm::vec2 position, glm::vec2 size) {}
