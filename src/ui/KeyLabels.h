#pragma once

#include <cstdint>
#include <string>

// What a key label shows for a bound code: the text on the key cap, and which frame of the
// label's sprite list (1 the right mouse button, 2 the left, 3 the key cap).

// The key-cap text: "->", "<-", "v", "^" for the arrows, "_" for Space, otherwise the character
// upper-cased ('a' shows as "A", digits as themselves).
std::string KeyLabelText(int8_t code);

inline constexpr int kLabelRightMouseFrame = 1;
inline constexpr int kLabelLeftMouseFrame = 2;
inline constexpr int kLabelKeyCapFrame = 3;

// The frame that shows `code`, or -1 when a list of `frameCount` frames lacks it.
int KeyLabelFrame(int8_t code, int frameCount);
