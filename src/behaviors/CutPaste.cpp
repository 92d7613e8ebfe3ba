#include "behaviors/CutPaste.h"

#include <cmath>

CutPasteState cutPaste;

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
