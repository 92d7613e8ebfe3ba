#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "objects/Component.h"

// Position, rotation and size of an object, and the matrix that takes its unit quad to clip
// space. Every writer of position, rotation or scale sets `dirty`. The matrix bakes in the camera
// of the moment it is rebuilt, and is rebuilt again once the camera's matrices change, so an
// object that never moves (a sign, a wall without Physics) still stays where it is in the world
// while the camera follows the player.
class Transform : public Component
{
public:
    Transform(GameObject* owner, float rotation, float x, float y, float sx, float sy);

    Component* Clone(GameObject* newOwner) const override;
    // Rebuilds `world` when dirty: projection * translation * rotation * scale.
    void Update(float dt) override;

    glm::mat3 world{1.0f};
    glm::vec2 position{0.0f, 0.0f};
    float rotation = 0.0f;
    glm::vec2 scale{0.0f, 0.0f};
    bool isHUD = false;
    bool dirty = true;
    // The camera generation `world` was built with.
    unsigned cameraGeneration = 0;
};

// T(position) * R(rotation) * S(scale), column vectors, translation in the third column.
glm::mat3 ModelMatrix(glm::vec2 position, float rotation, glm::vec2 scale);
