#include "graphics/Renderer.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <string>

namespace
{
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
std::string startError;

bool Fail(const char* what)
{
    startError = std::string(what) + ": " + SDL_GetError();
    return false;
}
}

namespace Renderer
{
int windowed = 0;
float targetAspect = 1920.0f / 1017.0f;
glm::vec2 viewportOffset{0.0f, 0.0f};
glm::vec2 viewportSize{1920.0f, 1017.0f};
glm::vec4 backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
}

const char* RendererStartError()
{
    return startError.c_str();
}

SDL_Window* RendererWindow()
{
    return window;
}

bool InitRenderer()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Fail("no video device");

    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
    {
        mode.w = 1920;
        mode.h = 1017;
    }
    window = SDL_CreateWindow("Tessel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, mode.w,
                              mode.h, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window)
    {
        Fail("no window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context)
    {
        Fail("no OpenGL context");
        SDL_DestroyWindow(window);
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);

    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK)
    {
        startError = "OpenGL entry points could not be loaded";
        ShutdownRenderer();
        return false;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    ResizeRenderer(w, h);
    Renderer::windowed = 0;
    Renderer::targetAspect = 1920.0f / 1017.0f;
    SDL_SetWindowSize(window, 1920, 1017);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
    return true;
}

void ResizeRenderer(int width, int height)
{
    int vw = width;
    int vh = static_cast<int>(width / Renderer::targetAspect);
    if (vh > height)
    {
        vh = height;
        vw = static_cast<int>(height * Renderer::targetAspect);
    }
    Renderer::viewportSize = glm::vec2(vw, vh);
    Renderer::viewportOffset = glm::vec2((width - vw) / 2, (height - vh) / 2);
    if (window)
        glViewport(0, 0, vw, vh);
}

void ShutdownRenderer()
{
    if (context)
        SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    SDL_Quit();
}

void SwapRendererWindow()
{
    if (window)
        SDL_GL_SwapWindow(window);
}
