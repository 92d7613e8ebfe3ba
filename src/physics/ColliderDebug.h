#pragma once

#include <glm/vec2.hpp>

class Transform;

// Whether collider outlines are to be drawn this frame (the developer toggle C+5).
bool CollidersShown();

// Draws one collider's outline: a rectangle of `size` at `position`, with the rotation and the
// projection (world or HUD) of `source`. Set by the renderer once it can draw
// (graphics/ColliderOutline.h); until then none, and no outline is drawn.
extern void (*drawColliderOutline)(const Transform& source, glm::vec2 position, glm::vec2 size);
