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
    cutPaste.hoveredObject = nullptr;
    cutPaste.frameObject = nullptr;
    cutPaste.ghostObject = nullptr;
    cutPaste.clipboardCopy = nullptr;
    cutPaste.statusPopup = nullptr;
    cutPaste.hoverTime = 0.0f;
    cutPaste.actionPressed = false;
    cutPaste.cursorOverFree = true;
    cutPaste.cursorOverFreeShown = true;
    cutPaste.ghostBlocked = false;
    cutPaste.ghostBlockedShown = false;
    cutPaste.dragTinted = true;
    cutPaste.ghostCallbacksStale = false;
    cutPaste.pastedObjects.clear();
    cutPaste.highlightTransform = nullptr;
    cutPaste.highlightSprite = nullptr;
    cutPaste.highlightAlpha = 0.0f;
    cutPaste.highlightShown = false;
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
