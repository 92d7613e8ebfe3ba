#include "app/GameHooks.h"

#include <SDL2/SDL.h>

#include "app/GenericLevel.h"
#include "app/SaveData.h"
#include "app/StateManager.h"
#include "audio/SoundSystem.h"
#include "behaviors/ObjectHelpers.h"
#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "graphics/Text.h"
#include "input/Input.h"
#include "input/KeyNames.h"
#include "ui/ConfirmationWindow.h"
#include "ui/PauseMenu.h"

namespace
{
iLevel* CreateLevel()
{
    return new GenericLevel();
}

// The click of every button: effect 0 through the cursor's emitter.
void PlayClick()
{
    PlayInterfaceEffect(0);
}

// The picture spans 1920 x 1017 world units about the camera centre and fills the letterboxed
// viewport, not the window: the pointer is measured from the viewport, so the cursor sits under
// it at any window shape. A pointer over a bar maps past the screen's edge. A window without
// area (minimised) keeps the last position.
bool PointerToWorld(int x, int y, int w, int h, glm::vec2* world)
{
    const ViewportFit view = FitViewport(w, h, Renderer::targetAspect);
    if (view.width <= 0 || view.height <= 0)
        return false;
    const float vx = static_cast<float>(x - view.offsetX);
    const float vy = static_cast<float>(y - view.top);
    world->x = camera.position.x + (1920.0f / view.width) * (vx - view.width * 0.5f);
    world->y = camera.position.y - (vy - view.height * 0.5f) * (1017.0f / view.height);
    return true;
}

// A pad pulled out in the middle of play stops the game until the player is back.
void PausePlay()
{
    if (!frameLoop.paused)
        togglePauseMenu();
}

bool WindowSize(int* w, int* h)
{
    SDL_Window* window = RendererWindow();
    if (!window)
        return false;
    SDL_GetWindowSize(window, w, h);
    return true;
}
}

void ToggleFullscreen()
{
    Renderer::targetAspect = 1920.0f / 1017.0f;
    SDL_Window* window = RendererWindow();
    if (Renderer::windowed != 0)
    {
        Renderer::windowed = 0;
        if (window)
        {
            SDL_SetWindowSize(window, 1920, 1017);
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
        }
    }
    else
    {
        Renderer::windowed = 1;
        if (window)
        {
            SDL_SetWindowFullscreen(window, 0);
            SDL_MaximizeWindow(window);
        }
    }
}

void InstallGameHooks()
{
    gameHooks.createState = &CreateState;
    gameHooks.createLevel = &CreateLevel;
    gameHooks.stopAllSound = &SoundSystem::stopAll;
    gameHooks.playClick = &PlayClick;
    gameHooks.savedTop = &GetTop;
    gameHooks.savedTime = &GetLevelTime;
    gameHooks.savedScore = &GetLevelScore;
    gameHooks.forgetProgress = &ResetProgress;

    // Closing the window asks first; the game goes on until the player answers. Escape steps
    // through the menus.
    inputHooks.quit = &OpenQuitConfirmation;
    inputHooks.escape = &togglePauseMenu;
    inputHooks.resized = &ResizeRenderer;
    inputHooks.toggleFullscreen = &ToggleFullscreen;
    inputHooks.pointerToWorld = &PointerToWorld;
    inputHooks.windowSize = &WindowSize;
    inputHooks.padRemoved = &PausePlay;

    // Texts that name actions in braces show the keys bound to them.
    textFields.fill = &FillKeyNames;
    textFields.version = &BindingsVersion;
}
