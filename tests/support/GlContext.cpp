/*
 * Starts one window and OpenGL renderer for the whole test program, puts it into a known state
 * around each drawing test, and reads the drawn pixels back. Because the renderer outlives the
 * single test, its settings, the camera and the object list are shared state that has to be put
 * back each time. A test adds boxes, draws them, then reads either the scene target or the
 * window's back buffer. The readers change the read framebuffer and the pack alignment and leave
 * framebuffer 0 bound for reading.
 */
#include "support/GlContext.h"

#include <algorithm>
#include <array>
#include <fstream>

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include "graphics/Camera.h"
#include "graphics/PictureFile.h"
#include "graphics/PostProcess.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/Sprite.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"

// A failed start is not remembered: the renderer is still not ready, so the next call tries again
// and reports its own error.
std::string EnsureTestRenderer()
{
    if (Renderer::Ready())
        return "";
    if (!InitRendererWindowed(kGlWindowWidth, kGlWindowHeight))
        return std::string("no OpenGL renderer (is DISPLAY set?): ") + RendererStartError();
    return "";
}

void GlTest::SetUp()
{
    const std::string problem = EnsureTestRenderer();
    // A failed assertion leaves SetUp here, before anything below needs the context. GoogleTest
    // then skips the test body but still runs TearDown.
    ASSERT_TRUE(problem.empty()) << problem;
    // Pictures and sizes are the full-size ones whatever the machine's speed.
    Renderer::SetRenderScale(RenderScale::Full);
    Renderer::bloomStrength = 1.0f;
    Renderer::screenCurve = 1.0f;
    ResizeRenderer(kGlWindowWidth, kGlWindowHeight);
    // Follows the resize because it copies the viewport size into the camera.
    FitCameraToViewport();
    Renderer::screenState.backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    PostProcess::blurChoice.Reset();
    Renderer::SetBlurPrecision(false);
    DestroyAll();
    // Pictures are cached by relative path; each test's fixture folder has its own.
    ReleasePictureCaches();
}

void GlTest::FitCameraToViewport()
{
    camera.Reset();
    // The view size is set before the projection and the cull rectangle are worked out from it.
    // With a viewport of 384 x 204 the view is 384 x 204 units around the origin, so a box 10
    // units wide covers 10 pixels.
    camera.viewSize = Renderer::screenState.viewportSize;
    camera.matricesDirty = true;
    UpdateProjection();
    UpdateCullRect(camera.viewSize.x, camera.viewSize.y, 0.0f, 0.0f);
}

void GlTest::TearDown()
{
    DestroyAll();
    Renderer::SetRenderScale(RenderScale::Full);
    Renderer::bloomStrength = 1.0f;
    Renderer::screenCurve = 1.0f;
    camera.Reset();
}

void GlTest::RenderFrame()
{
    BeginScene();
    DrawObjects();
    ApplyBloom();
    PresentScreen();
}

void GlTest::DrawSceneOnly()
{
    BeginScene();
    DrawObjects();
}

std::vector<uint8_t> ReadSceneTarget(int attachment)
{
    const int w = Renderer::targetSize.x;
    const int h = Renderer::targetSize.y;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Renderer::sceneTarget.framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0 + attachment);
    // By default OpenGL pads each row to a multiple of 4 bytes. At 385 pixels a row of 1155 bytes
    // would take 1156, and the read would run past the tightly sized vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reading as bytes clamps to the 0-1 range, so a brighter value in a floating-point target
    // comes back as 255.
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}

glm::vec3 ScenePixel(int attachment, int x, int y)
{
    uint8_t p[3] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Renderer::sceneTarget.framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0 + attachment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The result moves in steps of 1/255, so a colour of 0.5 does not come back exactly and
    // comparisons need a tolerance.
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

std::vector<uint8_t> ReadWindow(int& width, int& height)
{
    // The size is asked for in pixels, as it can differ from the window size on high-density
    // displays.
    SDL_GL_GetDrawableSize(RendererWindow(), &width, &height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The back buffer's content is undefined after a swap, so the read has to come before one.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

glm::vec3 WindowPixel(int x, int y)
{
    uint8_t p[3] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

// The object stays on the global list until DestroyAll, which SetUp and TearDown both call, so the
// returned sprite must not be kept beyond the test.
Sprite* AddTestBox(float x, float y, float w, float h, glm::vec3 face, bool bloom, float layer)
{
    GameObject* obj = new GameObject("BOX");
    new Transform(obj, 0.0f, x, y, w, h);
    Sprite* sprite = new Sprite(obj, 1, false, face, face);
    sprite->SetBloom(bloom);
    obj->renderLayer = layer;
    // A zero-length update lets the components settle with their new values without any time
    // passing, since the drawing helpers here call no update themselves.
    obj->Update(0.0f);
    AddObject(obj);
    return sprite;
}

void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    WritePngFile(path, width, height, 4, rgba);
}

std::vector<uint8_t> SolidPicture(int width, int height, glm::vec4 color)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128 rather than 127, and 1.0 still gives
    // 255. Channels are expected within 0-1, as nothing clamps them.
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            rgba[i + c] = static_cast<uint8_t>(color[c] * 255.0f + 0.5f);
    return rgba;
}

std::vector<unsigned char> SampledPixels(unsigned int texture)
{
    GLint previous = 0;
    // The caller's binding on the active texture unit is saved here and put back after the read.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0, height = 0;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Read back, a texture gives its own channels, the missing ones as 0, 0 and 1; sampled, it
    // gives them through its swizzle.
    std::vector<unsigned char> stored(static_cast<size_t>(std::max(0, width)) * std::max(0, height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A texture without an image has size 0, so nothing is read and the result is empty.
    if (!stored.empty())
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, stored.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    // A second buffer is needed because an output channel may draw on any stored one. With a
    // swizzle of one, one, one, red, a stored (200, 0, 0, 255) becomes (255, 255, 255, 200); done
    // in place, the red would be overwritten before alpha read it.
    std::vector<unsigned char> sampled(stored.size());
    for (size_t at = 0; at < stored.size(); at += 4)
        for (int c = 0; c < 4; ++c)
        {
            unsigned char& out = sampled[at + c];
            switch (swizzle[c])
            {
            case GL_RED: out = stored[at]; break;
            case GL_GREEN: out = stored[at + 1]; break;
            case GL_BLUE: out = stored[at + 2]; break;
            case GL_ALPHA: out = stored[at + 3]; break;
            case GL_ONE: out = 255; break;
            default: out = 0; break;
            }
        }
    return sampled;
}
