/*
 * Drives F11 through whole frames against a real SDL window and compares the renderer's windowed
 * flag with the window's own state. Renderer, state manager and input are shared globals, so the
 * test resets or sets them first and puts the current state back at the end.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/FrameDriver.h"
#include "app/StateManager.h"
#include "graphics/Renderer.h"
#include "input/Input.h"
#include "support/TestEnv.h"

namespace
{
struct IdleState : iLevel
{
};

// F11 on the real window: fullscreen at the desktop's own size after start-up, a maximised window
// after the first press, fullscreen again after the second.
TEST(Fullscreen, F11SwitchesBetweenFullscreenAndAMaximisedWindow)
{
    ScopedGameDir dir;
    ResetWorld();
    ResetInput();
    ASSERT_TRUE(InitRenderer()) << RendererStartError();
    SDL_Window* window = RendererWindow();
    ASSERT_NE(window, nullptr);
    iLevel* saved = StateManager::current;
    IdleState idle;
    // The idle state lives on the stack, so the saved pointer must go back before this function
    // returns.
    StateManager::current = &idle;
    EXPECT_EQ(Renderer::screenState.windowed, 0);
    // The desktop flag contains the plain fullscreen bit plus one more, so the masked value is
    // compared whole; a non-zero test would also accept a real mode switch.
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    auto expectDesktopSize = [&] {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(w, desktop.w);
        EXPECT_EQ(h, desktop.h);
    };
    expectDesktopSize();

    {
        FrameDriver driver;
        auto tapF11 = [&] {
            // Press and release get a frame each, so the next tap counts as a new press.
            driver.input.KeyDown(SDLK_F11);
            driver.Step(0.016f);
            driver.input.KeyUp(SDLK_F11);
            driver.Step(0.016f);
            SDL_PumpEvents();
        };

        tapF11();
        EXPECT_EQ(Renderer::screenState.windowed, 1);
        EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
        EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED);
        EXPECT_FLOAT_EQ(Renderer::screenState.targetAspect, 1920.0f / 1017.0f);

        tapF11();
        EXPECT_EQ(Renderer::screenState.windowed, 0);
        // No mode switch: the window takes the desktop as it is.
        EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
        expectDesktopSize();
    }
    StateManager::current = saved;
    ShutdownRenderer();
}
}
