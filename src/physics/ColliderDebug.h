#pragma once

#include <glm/vec2.hpp>

class Transform;

// Whether collider outlines are to be drawn this frame (the developer toggle C+5).
bool CollidersShown();

// Draws a green one-pixel rectangle outline of `size` at `position`, with the rotation and the
// projection (world or HUD) of `source`. Uses one hidden object that is never listed; nothing is
// drawn without a renderer.
void DrawColliderOutline(const Transform& source, glm::vec2 position, glm::vec2 size);
