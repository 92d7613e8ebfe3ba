#pragma once

// Interface sounds play through the emitter of the object named "CURSOR"; without one they are
// silent.

inline constexpr int kClickEffect = 0;
inline constexpr int kConfirmationOpenEffect = 11;

inline constexpr int kMenuMusic = 1;
inline constexpr int kWinMusic = 2;
inline constexpr int kLoseMusic = 3;

void PlayInterfaceEffect(int alias);
void PlayInterfaceMusic(int alias);
