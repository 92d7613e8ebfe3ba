#include "app/GameHooks.h"

#include <SDL2/SDL.h>

#include "app/BestRun.h"
#include "app/DisplaySettings.h"
#include "app/GenericLevel.h"
#include "app/RunRecords.h"
#include "app/ReplayWatch.h"
#include "app/SaveData.h"
#include "app/StartupLoading.h"
#include "app/StateManager.h"
#include "audio/SoundSystem.h"
#include "behaviors/ObjectHelpers.h"
#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "graphics/Text.h"
#include "input/Input.h"
#include "input/KeyNames.h"
#include "ui/ConfirmationWindow.h"
#include "ui/DisplayPage.h"
#include "ui/MenuFocus.h"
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
    const ViewportFit view = FitViewport(w, h, Renderer::screenState.targetAspect);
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

// A new window size: the viewport and its targets follow, unless they already fit (the window
// system often reports one change twice).
void WindowResized(int width, int height)
{
    const ViewportFit fit = FitViewport(width, height, Renderer::screenState.targetAspect);
    const bool same = Renderer::screenState.viewportSize == glm::vec2(fit.width, fit.height) &&
                      Renderer::screenState.viewportOffset == glm::vec2(fit.offsetX, fit.offsetY);
    if (!same || !Renderer::Ready())
        ResizeRenderer(width, height);
    RememberWindowPlace();
}

// The window moved, perhaps to another display, or the displays changed: the size may be new.
void WindowMoved()
{
    int w = 0;
    int h = 0;
    if (WindowSize(&w, &h))
        WindowResized(w, h);
}
}

void InstallGameHooks()
{
    gameHooks.createState = &CreateState;
    gameHooks.createLevel = &CreateLevel;
    // Sound may still be opening behind the splash when it asks for the menu; nothing plays then.
    gameHooks.stopAllSound = [] {
        if (!StartupLoading::SoundBusy())
            SoundSystem::stopAll();
    };
    gameHooks.playClick = &PlayClick;
    gameHooks.savedTop = &GetTop;
    gameHooks.savedTime = &GetLevelTime;
    gameHooks.savedScore = &GetLevelScore;
    gameHooks.forgetProgress = &ResetProgress;
    levelStatisticsOf = &GetLevelStatistics;
    gameHooks.hasSolution = &ReplayWatch::HasSolution;
    gameHooks.watchSolution = &ReplayWatch::StartSolution;
    gameHooks.hasBestRun = &BestRun::HasRun;
    gameHooks.watchBestRun = &BestRun::Watch;

    // Closing the window asks first; the game goes on until the player answers. Escape steps
    // through the menus and closes what is open.
    inputHooks.quit = &OpenQuitConfirmation;
    inputHooks.escape = &StepBack;
    // The arrows and Enter drive the menus' focus; the mouse hides its frame again.
    inputHooks.menuAction = &FeedMenuAction;
    inputHooks.pointerUsed = &PointerUsed;
    inputHooks.resized = &WindowResized;
    inputHooks.moved = &WindowMoved;
    // The options' Display page sets the window, VSync and the frame cap through these.
    displayHooks.fullscreen = &Fullscreen;
    displayHooks.setFullscreen = &SetFullscreen;
    displayHooks.vsync = [] { return static_cast<int>(VSync()); };
    displayHooks.setVSync = [](int mode) { SetVSync(static_cast<VSyncMode>(mode)); };
    displayHooks.frameCap = &FrameCap;
    displayHooks.setFrameCap = &SetFrameCap;
    inputHooks.toggleFullscreen = &ToggleFullscreen;
    inputHooks.pointerToWorld = &PointerToWorld;
    inputHooks.windowSize = &WindowSize;
    inputHooks.padRemoved = &PausePlay;

    // Texts that name actions in braces show the keys bound to them.
    textFields.fill = &FillKeyNames;
    textFields.version = &BindingsVersion;
}
