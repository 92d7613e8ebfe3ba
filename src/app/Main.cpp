// The game's entry: everything it does lives in the tessel_core library.
#include <cstdio>

#include <SDL2/SDL.h>
#include <json/value.h>

#include "app/Game.h"
#include "app/Replay.h"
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
        // F9 records a playthrough (see the README); otherwise input passes straight through.
        InputRecorder recorder(inputDevices, "");
        inputDevices = &recorder;
        SdlFrameClock clock;
        FramePacer pacer;
        while (running)
        {
            const float dt = pacer.Measure(clock);
            recorder.BeginFrame(dt);
            RunFrame(dt);
        }
        ShutdownGame();
    }
    catch (const ReaderError& error)
    {
        std::fprintf(stderr, "Error from reader: %s\n", error.what());
        return 1;
    }
    catch (const Json::Exception& error)
    {
        // A value of a type the reader cannot convert, such as a string where a number belongs.
        std::fprintf(stderr, "Error from reader: %s\n", error.what());
        return 1;
    }
    return 0;
}
