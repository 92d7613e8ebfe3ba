#include "support/GlContext.h"

#include <array>
#include <fstream>

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include "graphics/Camera.h"
#include "graphics/PostProcess.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "objects/ObjectManager.h"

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
    ASSERT_TRUE(problem.empty()) << problem;
    ResizeRenderer(kGlWindowWidth, kGlWindowHeight);
    camera = Camera{};
    camera.viewSize = Renderer::viewportSize;
    camera.matricesDirty = true;
    UpdateProjection();
    UpdateCullRect(camera.viewSize.x, camera.viewSize.y, 0.0f, 0.0f);
    Renderer::backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    PostProcess::blurMethod = PostProcess::BlurMethod::Reduced;
    Renderer::SetBlurPrecision(false);
    DestroyAll();
    // Pictures are cached by relative path; each test's fixture folder has its own.
    ReleasePictureCaches();
}

void GlTest::TearDown()
{
    DestroyAll();
    camera = Camera{};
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
    const int w = static_cast<int>(Renderer::viewportSize.x);
    const int h = static_cast<int>(Renderer::viewportSize.y);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Renderer::sceneTarget.framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0 + attachment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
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
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

std::vector<uint8_t> ReadWindow(int& width, int& height)
{
    SDL_GL_GetDrawableSize(RendererWindow(), &width, &height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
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

namespace
{
uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xffffffffu)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < n; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    Put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc(body.data(), body.size()) ^ 0xffffffffu);
}
}

void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    // Filter byte 0 on every row, then zlib with stored (uncompressed) deflate blocks.
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y)
    {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + static_cast<long>(y) * width * 4,
                   rgba.begin() + static_cast<long>(y + 1) * width * 4);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || raw.empty();)
    {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n & 0xff));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n & 0xff));
        z.push_back(static_cast<uint8_t>((~n >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
        if (last)
            break;
    }
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t v : raw)
    {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
}

std::vector<uint8_t> SolidPicture(int width, int height, glm::vec4 color)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            rgba[i + c] = static_cast<uint8_t>(color[c] * 255.0f + 0.5f);
    return rgba;
}
