// The game's entry: everything it does lives in the tessel_core library.
#include <csignal>
#include <cstdio>

#include <SDL2/SDL.h>
#include <json/value.h>

#include "app/Game.h"
#include "app/Replay.h"
#include "graphics/Renderer.h"
#include "objects/JsonFile.h"

namespace
{
// Set by Ctrl+C or a termination request from the system: the game then ends the way a confirmed
// quit does, so the save file is still written. (Closing the window asks the player first.)
volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int)
{
    stopRequested = 1;
}
}

int main(int argc, char* argv[])
{
    // SDL would turn these signals into a window-close request, which only opens the quit
    // confirmation; the game handles them itself instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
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
        while (running && !stopRequested)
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
