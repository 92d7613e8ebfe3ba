#pragma once

#include <glm/vec2.hpp>

#include "objects/CameraState.h"

// Steering the camera: the claims, the easing of UpdateCamera, culling. Its state, read by
// Transforms and colliders too, is objects/CameraState.h.

// The value n.p + d of one cull line at p: negative inside, positive outside.
float CullDistance(const CullLine& line, glm::vec2 p);

// The claim operations. A request whose claim is weaker (larger) than the current mode is
// ignored; the eased ones always win and claim Animating. Changes take effect in UpdateCamera.
void SetCameraPosition(int claim, float x, float y);
void MoveCameraTo(float x, float y, float lerp);
void SetCameraRotation(float angle);
void RotateCameraTo(float angle, float lerp);
void SetCameraZoom(float zx, float zy);
void ZoomCameraTo(float zx, float zy, float lerp);

// Once per frame after collisions, before drawing: eases or carries out the current claim.
void UpdateCamera(float dt);
// Rebuilds cullRect for the axis-aligned rectangle of that size around (cx, cy).
void UpdateCullRect(float width, float height, float cx, float cy);
// Rebuilds viewProjection if the camera changed; end of every frame.
void UpdateProjection();
