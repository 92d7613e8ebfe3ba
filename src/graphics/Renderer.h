#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

struct SDL_Window;

// Opens the window "Tessel" with its OpenGL context and builds the shared GL resources. False
// when no window or context could be had (no display); the game then ends with a message.
bool InitRenderer();
// Why InitRenderer failed, for the one-line message the game ends with.
const char* RendererStartError();
// Refits the letterboxed viewport and the render targets to a window of w x h pixels.
void ResizeRenderer(int width, int height);
// Releases the GL resources, the context and SDL. Safe when InitRenderer failed or never ran.
void ShutdownRenderer();
// Shows the finished frame; nothing without a window.
void SwapRendererWindow();

// The game window, or none before InitRenderer and after ShutdownRenderer.
SDL_Window* RendererWindow();

namespace Renderer
{
// 0 while fullscreen, 1 once the fullscreen toggle made it a maximised window.
extern int windowed;
extern float targetAspect;
extern glm::vec2 viewportOffset;
extern glm::vec2 viewportSize;
// Clear colour of the scene target; written by the level reader.
extern glm::vec4 backgroundColor;
}
