#include "app/FatalExit.h"

#include <cstdio>

#include "app/SaveData.h"

namespace
{
// `text` on one line: each line break, with the indentation after it, becomes one space, and a
// break at the end goes. (The JSON parser's messages span several lines.)
void PutOnOneLine(const char* text)
{
    for (const char* c = text; *c; ++c)
    {
        if (*c != '\n' && *c != '\r')
        {
            std::fputc(*c, stderr);
            continue;
        }
        while (c[1] == '\n' || c[1] == '\r' || c[1] == ' ' || c[1] == '\t')
            ++c;
        if (c[1])
            std::fputc(' ', stderr);
    }
}
}

int EndOnFatalError(const char* prefix, const char* what) noexcept
{
    std::fputs(prefix, stderr);
    PutOnOneLine(what);
    std::fputc('\n', stderr);
    try
    {
        if (!SaveData::saveFilePath.empty())
            WriteSaveData();
    }
    catch (...)
    {
        // Out of memory again while writing: the line above has said why the game ends.
    }
    return 1;
}
