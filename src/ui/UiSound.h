#pragma once

// The aliases of the interface's sounds. They play through the emitter of the object named
// "CURSOR" (PlayInterfaceEffect, PlayInterfaceMusic); without one they are silent.

#include "behaviors/ObjectHelpers.h"

inline constexpr int kClickEffect = 0;
inline constexpr int kConfirmationOpenEffect = 11;

inline constexpr int kMenuMusic = 1;
inline constexpr int kWinMusic = 2;
inline constexpr int kLoseMusic = 3;
