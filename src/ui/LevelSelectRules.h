#pragma once

#include <string>

// The arithmetic of the level select and of the continue button: the texts of a level's record,
// the background picture for a level, and where the arrows lead. Pure functions of their inputs,
// so the screen code only looks objects up and applies the results.

// A best time as "mm:ss:mmm". The time is rounded to the nearest millisecond first: times come
// back from the save file as floats, and 5 ms is stored as 0.00499999...
std::string FormatLevelTime(float seconds);
// A best score zero-padded to five places and followed by " pts": 120 gives "00120 pts".
std::string FormatLevelScore(float score);

// The frame of the level select's "Background" sprite list for level `index` of `levelCount`:
// one picture per two levels, counting back from the end of the list; -1 keeps the frame shown.
// The caller still checks that the frame exists in its list.
int LevelSelectBackgroundFrame(int levelCount, int index);

// Where the right arrow leads from level `index`: the next level when it exists and has been
// reached (top is "Top", -1 when absent), else back to level 0.
int RightArrowTarget(int index, int levelCount, int top);
// Where the left arrow leads: the previous level, or from level 0 round to the furthest level
// reached, but never past the last entry of the list.
int LeftArrowTarget(int index, int levelCount, int top);

// The level the continue button plays: the first level not yet finished, which is "Top", or the
// last one when every level is finished; -1 when nothing has been reached (or there are no
// levels), which makes the button inert.
int ContinueLevelIndex(int top, int levelCount);
