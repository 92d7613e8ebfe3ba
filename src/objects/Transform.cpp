/*
 * Turns an object's position, rotation and scale into its `world` matrix, rebuilt only after one
 * of them or the camera has changed.
 */
#include "objects/Transform.h"

#include <cmath>

#include "objects/CameraState.h"
#include "objects/GameObject.h"

Transform::Transform(GameObject* owner, float rotation, float x, float y, float sx, float sy)
    : Component(owner, CtTransform), position(x, y), rotation(rotation), scale(sx, sy)
{
}

Component* Transform::Clone(GameObject* newOwner) const
{
    Transform* copy = new Transform(newOwner, rotation, position.x, position.y, scale.x, scale.y);
    // The constructor doesn't take this flag; `dirty` starts true in the copy, so its first Update
    // builds its own matrix.
    copy->isHUD = isHUD;
    return copy;
}

glm::mat3 ModelMatrix(glm::vec2 position, float rotation, glm::vec2 scale)
{
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    // Columns of T * R * S written out directly.
    return glm::mat3(c * scale.x, s * scale.x, 0.0f,
                     -s * scale.y, c * scale.y, 0.0f,
                     position.x, position.y, 1.0f);
}

void Transform::Update(float dt)
{
    if (!dirty && cameraGeneration == camera.generation)
        return;
    const glm::mat3 projection = isHUD ? HudProjection() : camera.viewProjection;
    // Scale applies first: with scale (2, 4), no rotation and position (10, 0), point (0.5, 0.5)
    // reaches (11, 2) before projection.
    world = projection * ModelMatrix(position, rotation, scale);
    cameraGeneration = camera.generation;
    // Collider::Update runs later and refits its box only if `dirty` has been set again by then,
    // as Physics does.
    dirty = false;
}
