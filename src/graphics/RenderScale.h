#pragma once

// The scene and bloom targets can be drawn at a fraction of the viewport: the curved-screen pass
// then enlarges the picture to the window. A slow machine trades sharpness for frame rate.

enum class RenderScale
{
    Auto,          // steps between the three below by how long frames take
    Full,          // the viewport's own size
    ThreeQuarters, // 75 % along each axis
    Half,          // 50 % along each axis
};

// The fraction a fixed setting draws at; Auto gives the fraction it starts from (1).
float RenderScaleFraction(RenderScale setting);

// The choice Auto makes, fed each frame's time. It steps one size down once frames have stayed
// over twice their budget for kStepDownAfter seconds, and one size up once the frames of the last
// kStepUpAfter seconds would all, scaled by the pixels the larger size adds, still have stayed
// inside kRoomShare of their budget. Any frame that breaks the run starts the count again, and
// each step starts both counts afresh. Plain arithmetic: no clock of its own, so tests feed it
// made-up frame times.
class RenderScaleGovernor
{
public:
    static constexpr float kStepDownAfter = 3.0f;
    static constexpr float kStepUpAfter = 5.0f;
    static constexpr float kRoomShare = 0.75f;

    // One frame that took `frameSeconds` against a budget of `budgetSeconds`; returns the fraction
    // to draw at from now on.
    float Note(float frameSeconds, float budgetSeconds);
    float Fraction() const;
    // Back to the full size with both counts at zero.
    void Reset();

private:
    int step = 0; // index into the fractions, 0 the full size
    float slowFor = 0.0f;
    float roomFor = 0.0f;
};
