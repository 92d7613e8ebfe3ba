#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

// The camera's state, kept at the floor: every Transform bakes the camera's projection into its
// world matrix, and HUD colliders sit where the camera shows them. How the camera is steered (the
// claims, the easing, culling) is graphics/Camera.h.

// Who steers the camera; a lower value is a stronger claim.
enum CameraMode : int
{
    Animating = 0,
    Fixed = 1,
    Instant = 2,
    CursorPan = 3,
    FollowPlayer = 4,
    Idle = 5
};

// One edge of the culling rectangle: n.p + d is negative inside, positive outside.
struct CullLine
{
    glm::vec2 normal{0.0f, 0.0f};
    float offset = 0.0f;
};

// The one camera of the game. Written by the claim operations and UpdateCamera (graphics); read by
// Transforms (viewProjection, viewSize), the mouse mapping (position) and HUD colliders
// (appliedPosition).
struct Camera
{
    int mode = Fixed;
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 targetPosition{0.0f, 0.0f};
    float positionLerp = 0.0f;
    bool positionPending = false;
    glm::vec2 zoom{1.0f, 1.0f};
    glm::vec2 targetZoom{1.0f, 1.0f};
    float zoomLerp = 0.0f;
    glm::vec2 zoomBase{0.0f, 0.0f};
    bool zoomPending = false;
    float rotation = 0.0f;
    float targetRotation = 0.0f;
    float rotationLerp = 0.0f;
    bool rotationPending = false;
    glm::vec2 appliedPosition{0.0f, 0.0f};
    float appliedRotation = 0.0f;
    glm::vec2 viewSize{1920.0f, 1018.0f};
    bool matricesDirty = true;
    glm::mat3 viewProjection{1.0f};
    // Counts the rebuilds of the projection matrices, so a Transform can tell that the matrix it
    // baked in is out of date.
    unsigned generation = 0;
    CullLine cullRect[4];

    void Reset() { *this = Camera(); }
};

extern Camera camera;

// Screen-space projection: world units measured from the screen centre, scaled by viewSize.
glm::mat3 HudProjection();
// S(2 / viewSize) * inverse(T(appliedPosition) * R(appliedRotation)), built from the camera now.
glm::mat3 BuildViewProjection();
