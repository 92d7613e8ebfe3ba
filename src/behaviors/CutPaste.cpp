#include "behaviors/CutPaste.h"

#include <cmath>

namespace CutPaste
{
GameObject* hoveredObject = nullptr;
GameObject* frameObject = nullptr;
GameObject* ghostObject = nullptr;
GameObject* clipboardCopy = nullptr;
GameObject* statusPopup = nullptr;
float hoverTime = 0.0f;
bool actionPressed = false;
bool cursorOverFree = true;
bool cursorOverFreeShown = true;
bool ghostBlocked = false;
bool ghostBlockedShown = false;
bool dragTinted = true;
bool ghostCallbacksStale = false;
std::deque<GameObject*> pastedObjects;
Transform* highlightTransform = nullptr;
Sprite* highlightSprite = nullptr;
float highlightAlpha = 0.0f;
bool highlightShown = false;

void Reset()
{
    hoveredObject = nullptr;
    frameObject = nullptr;
    ghostObject = nullptr;
    clipboardCopy = nullptr;
    statusPopup = nullptr;
    hoverTime = 0.0f;
    actionPressed = false;
    cursorOverFree = true;
    cursorOverFreeShown = true;
    ghostBlocked = false;
    ghostBlockedShown = false;
    dragTinted = true;
    ghostCallbacksStale = false;
    pastedObjects.clear();
    highlightTransform = nullptr;
    highlightSprite = nullptr;
    highlightAlpha = 0.0f;
    highlightShown = false;
}
}

float SnapToGrid(float c)
{
    // In doubles rather than ints: the C remainder of the truncated value, without overflow for
    // points far from the origin.
    const double whole = std::trunc(static_cast<double>(c));
    const double r = std::fmod(whole, static_cast<double>(CutPaste::kGridSize));
    if (r >= CutPaste::kGridSize / 2)
        return static_cast<float>(c + (CutPaste::kGridSize - r));
    return static_cast<float>(c - r);
}

glm::vec2 SnapToGrid(glm::vec2 point)
{
    return {SnapToGrid(point.x), SnapToGrid(point.y)};
}
