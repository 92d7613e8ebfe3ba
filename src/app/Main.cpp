// The game's entry: everything it does lives in the tessel_core library.
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

#include <SDL2/SDL.h>
#include <json/value.h>

#include "app/FatalExit.h"
#include "app/Game.h"
#include "app/Replay.h"
#include "app/SaveData.h"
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
        while (frameLoop.running && !stopRequested)
        {
            const float dt = pacer.Measure(clock);
            recorder.BeginFrame(dt);
            RunFrame(dt);
        }
        // The player quit: a save that cannot be written is said on screen while there is one.
        if (!stopRequested)
            WarnOnScreenIfSaveIsLost();
        ShutdownGame();
    }
    catch (const ReaderError& error)
    {
        return EndOnFatalError("Error from reader: ", error.what());
    }
    catch (const Json::Exception& error)
    {
        // A value of a type the reader cannot convert, such as a string where a number belongs.
        return EndOnFatalError("Error from reader: ", error.what());
    }
    catch (const std::bad_alloc&)
    {
        return EndOnFatalError("Tessel ran out of memory and stopped", ".");
    }
    catch (const std::exception& error)
    {
        return EndOnFatalError("Tessel stopped on an error: ", error.what());
    }
    catch (...)
    {
        return EndOnFatalError("Tessel stopped on an unknown error", ".");
    }
    return 0;
}
