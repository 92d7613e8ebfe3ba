/*
 * Holds the one camera and builds its projection matrices from the applied position, rotation and
 * view size.
 */
#include "objects/CameraState.h"

#include <cmath>

Camera camera;

glm::mat3 HudProjection()
{
    glm::mat3 s(1.0f);
    // At a view width of 1920, x = 960 maps to 1, the right edge.
    s[0][0] = 2.0f / camera.viewSize.x;
    s[1][1] = 2.0f / camera.viewSize.y;
    return s;
}

glm::mat3 BuildViewProjection()
{
    const float c = std::cos(camera.appliedRotation);
    const float s = std::sin(camera.appliedRotation);
    const float x = camera.appliedPosition.x;
    const float y = camera.appliedPosition.y;
    // inverse(T * R): the rotation transposed, the translation turned back.
    const glm::mat3 inverseView(c, -s, 0.0f, s, c, 0.0f, -(c * x + s * y), s * x - c * y, 1.0f);
    return HudProjection() * inverseView;
}
