/*
 * Turns a scale setting into a fraction and keeps the running choice for Auto. Each Note call
 * updates two running times, then moves an index along one small table of fractions by at most one
 * place.
 */
#include "graphics/RenderScale.h"

namespace
{
const float kFractions[] = {1.0f, 0.75f, 0.5f};
const int kSteps = sizeof kFractions / sizeof kFractions[0];
}

float RenderScaleFraction(RenderScale setting)
{
    switch (setting)
    {
    case RenderScale::ThreeQuarters:
        return 0.75f;
    case RenderScale::Half:
        return 0.5f;
    case RenderScale::Auto:
    case RenderScale::Full:
        break;
    }
    return 1.0f;
}

float RenderScaleGovernor::Note(float frameSeconds, float budgetSeconds)
{
    // Written as negated comparisons so that a NaN is turned away too, leaving both counts as they
    // were.
    if (!(budgetSeconds > 0.0f) || !(frameSeconds >= 0.0f))
        return Fraction();
    if (frameSeconds > 2.0f * budgetSeconds)
        slowFor += frameSeconds;
    else
        slowFor = 0.0f;

    if (step > 0)
    {
        // Most of a frame's cost that grows with the picture grows with its pixel count.
        const float larger = kFractions[step - 1] / kFractions[step];
        // Going from 0.5 to 0.75 makes larger 1.5, so a 10 ms frame is rated at 22.5 ms; with a 33
        // ms budget the room is 24.75 ms and the frame counts.
        if (frameSeconds * larger * larger <= kRoomShare * budgetSeconds)
            roomFor += frameSeconds;
        else
            roomFor = 0.0f;
    }

    if (slowFor >= kStepDownAfter && step + 1 < kSteps)
    {
        ++step;
        slowFor = 0.0f;
        roomFor = 0.0f;
    }
    else if (roomFor >= kStepUpAfter && step > 0)
    {
        --step;
        slowFor = 0.0f;
        roomFor = 0.0f;
    }
    return Fraction();
}

float RenderScaleGovernor::Fraction() const
{
    return kFractions[step];
}

void RenderScaleGovernor::Reset()
{
    *this = RenderScaleGovernor{};
}
