/*
 * Converts between a slider value and an x along its bar, both ways linear.
 */
#include "ui/SliderMath.h"

#include <algorithm>

SliderSpan SliderEnds(float x, float w)
{
    return {x - w / 2.0f, x + w / 2.0f};
}

float SliderHandleX(const SliderSpan& span, float v)
{
    return (1.0f - v) * span.left + v * span.right;
}

float SliderValueAt(const SliderSpan& span, float x)
{
    const float width = span.right - span.left;
    // Negated so that a NaN width is refused as well.
    if (!(width > 0.0f))
        return -1.0f;
    return std::clamp((x - span.left) / width, 0.0f, 1.0f);
}
