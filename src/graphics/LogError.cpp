/*
 * Counts each call and ignores the name, format and arguments.
 */
#include "graphics/LogError.h"

namespace
{
unsigned int calls = 0;
}

void LogError(const char* logName, const char* format, ...)
{
    ++calls;
}

unsigned int LogErrorCalls()
{
    return calls;
}
