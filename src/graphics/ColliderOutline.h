#pragma once

#include <glm/vec2.hpp>

class Transform;

// Draws a green one-pixel rectangle outline of `size` at `position`, with the rotation and the
// projection (world or HUD) of `source`. Uses one hidden object that is never listed. The
// renderer hands it to the colliders when it starts (drawColliderOutline).
void DrawColliderOutline(const Transform& source, glm::vec2 position, glm::vec2 size);

// The menus' focus frame: a warm four-pixel outline with cut corners of `size` at `position`, drawn like the
// collider outline with the projection of `source`.
void DrawFocusFrame(const Transform& source, glm::vec2 position, glm::vec2 size);
