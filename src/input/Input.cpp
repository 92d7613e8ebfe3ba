#include "input/Input.h"

#include "app/Game.h"
#include "graphics/Renderer.h"
#include "input/InputDevices.h"

namespace InputState
{
bool inputEnabled = true;
}

void beginFrame() {}

void pumpEvents()
{
    SDL_Event event;
    while (inputDevices->PollEvent(&event))
    {
        switch (event.type)
        {
        case SDL_QUIT:
            // Until the quit confirmation exists, closing the window ends the loop.
            running = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_RESIZED)
                ResizeRenderer(event.window.data1, event.window.data2);
            break;
        default:
            break;
        }
    }
}

void processHotKeys() {}

void SetDefaultBindings() {}
