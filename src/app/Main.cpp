// The game's entry: everything it does lives in the tessel_core library.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include <SDL2/SDL.h>
#include <json/value.h>

#include "app/BestRun.h"
#include "app/ContentFolder.h"
#include "app/DisplaySettings.h"
#include "app/FatalExit.h"
#include "app/Game.h"
#include "app/Replay.h"
#include "app/ReplayWatch.h"
#include "app/SaveData.h"
#include "graphics/Renderer.h"
#include "objects/JsonFile.h"

#ifndef TESSEL_VERSION
#define TESSEL_VERSION "unknown"
#endif

namespace
{
// When the last frame's drawing ended, the driver's work included: what the render scale's Auto
// answers to. The swap after it is left out, since under VSync it waits for the display whatever
// the picture costs. Only Auto waits for the driver here.
Uint64 drawingDone = 0;

void NoteDrawingDone(FrameStep step)
{
    if (step != FrameStep::Present || Renderer::GetRenderScale() != RenderScale::Auto)
        return;
    Renderer::FinishDrawing();
    drawingDone = SDL_GetPerformanceCounter();
}

// The whole of the command line: the game itself has no settings to pass; the man page
// (dist/tessel.6) says the same.
constexpr const char* kHelp =
    "Usage: tessel [--help | --version]\n"
    "Tessel, a 2D puzzle-platformer: run and jump to the goal of each level, and cut, copy and\n"
    "paste the level's objects with the mouse to build your way there.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "The game reads its content from ../Assets/ of the working directory, or else from the\n"
    "content folder installed beside it, and keeps key bindings and best times in\n"
    "Velmora/Tessel/save.data of the documents folder (~/Documents unless user-dirs.dirs says\n"
    "otherwise).\n";

// Answers --help and --version. -1 when the game is to start, else the exit status.
int AnswerCommandLine(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0)
        {
            std::puts("Tessel " TESSEL_VERSION);
            return 0;
        }
        std::fprintf(stderr, "tessel: unknown option '%s' (tessel --help lists them)\n", argv[i]);
        return 2;
    }
    return -1;
}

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
    if (const int status = AnswerCommandLine(argc, argv); status >= 0)
        return status;
    // SDL would turn these signals into a window-close request, which only opens the quit
    // confirmation; the game handles them itself instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    try
    {
        LocateContent();
        if (!OpenGame())
        {
            std::fprintf(stderr, "Tessel could not open a window (%s)\n", RendererStartError());
            return 1;
        }
        // F9 records a playthrough (see the README); otherwise input passes straight through.
        // Under it, every play of a level is recorded, so a best time keeps its run.
        InputRecorder* runs = BestRun::Install(inputDevices);
        InputRecorder recorder(runs, "");
        inputDevices = &recorder;
        SdlFrameClock clock;
        FramePacer pacer;
        frameStepObserver = NoteDrawingDone;
        while (frameLoop.running && !stopRequested)
        {
            pacer.SetPeriod(FramePeriod());
            const float dt = pacer.Measure(clock);
            recorder.BeginFrame(dt);
            runs->BeginFrame(dt);
            const Uint64 start = SDL_GetPerformanceCounter();
            drawingDone = 0;
            if (ReplayWatch::Active())
                ReplayWatch::RunFrame(recorder, dt);
            else
                RunFrame(dt);
            if (drawingDone > start)
                Renderer::NoteFrameTime(static_cast<float>(static_cast<double>(drawingDone - start) /
                                                           static_cast<double>(SDL_GetPerformanceFrequency())),
                                        FramePeriod() > 0.0f ? FramePeriod() : kFramePeriod);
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
