#pragma once

// The game's log hook: a log file name, a printf-style format and its arguments. The shipped game
// writes no log file, so the hook formats nothing and writes nothing; the picture and font
// loaders, the sound loader and the level's completion line call it where a log line belongs.
void LogError(const char* logName, const char* format, ...);

// How many times the hook has been called since the start; lets tests see that a line was due.
unsigned int LogErrorCalls();
