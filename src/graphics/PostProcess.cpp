#include "graphics/PostProcess.h"

#include <GL/glew.h>

#include "graphics/Renderer.h"

void BeginScene()
{
    if (!RendererWindow())
        return;
    const glm::vec4 c = Renderer::backgroundColor;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void ApplyBloom() {}

void PresentScreen() {}
