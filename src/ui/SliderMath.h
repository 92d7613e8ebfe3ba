#pragma once

// A volume slider is a bar of width `w` centred on `x`; its handle sits where the group volume
// says, from the left end (0) to the right end (1).

struct SliderSpan
{
    float left = 0.0f;
    float right = 0.0f;
};

// The two ends of a bar centred on x with width w.
SliderSpan SliderEnds(float x, float w);
// Where the handle of volume v sits.
float SliderHandleX(const SliderSpan& span, float v);
// The volume at x along the bar, held to 0..1 (the cursor's box reaches a little past the ends).
// A bar without width gives a negative value: nothing to set.
float SliderValueAt(const SliderSpan& span, float x);
