// The game's entry: everything it does lives in the tessel_core library.
#include <cstdio>

#include <SDL2/SDL.h>

#include "app/Game.h"
#include "graphics/Renderer.h"
#include "objects/JsonFile.h"

int main(int argc, char* argv[])
{
    try
    {
        if (!StartGame())
        {
            std::fprintf(stderr, "Tessel could not open a window (%s)\n", RendererStartError());
            return 1;
        }
        SdlFrameClock clock;
        FramePacer pacer;
        while (running)
            RunFrame(pacer.Measure(clock));
        ShutdownGame();
    }
    catch (const ReaderError& error)
    {
        std::fprintf(stderr, "Error from reader: %s\n", error.what());
        return 1;
    }
    return 0;
}
