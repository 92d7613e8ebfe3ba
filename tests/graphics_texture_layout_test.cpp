// Pictures are stored in as few channels as hold them (a font sheet's white ink as grey and
// alpha, a grey opaque picture as one channel), and sample to exactly what the picture library's
// four-channel texture of them sampled to: drawn, magnified and minified, filtered, they give the
// same values to the last bit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <GL/glew.h>
#include <SOIL/SOIL.h>
#include <gtest/gtest.h>

#include "graphics/PictureFile.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "support/GlContext.h"
#include "support/TestEnv.h"

namespace
{
constexpr int kPictureW = 23;
constexpr int kPictureH = 17;
// A small target of its own, of floats, so no rounding to bytes hides a difference.
constexpr int kTargetW = 61;
constexpr int kTargetH = 43;

// A texel as the file stores it, for picture column x, row y.
using Texel = std::vector<uint8_t> (*)(int x, int y);

// Values spread over the whole range, unlike neighbours, so filtering mixes different texels.
uint8_t Spread(int x, int y, int salt)
{
    return static_cast<uint8_t>((x * 37 + y * 101 + salt * 53 + x * y * 7) % 256);
}

struct Case
{
    const char* name;
    Texel texel;
    TexelLayout layout;
};

const Case kCases[] = {
    // A font sheet: white glyphs, every coverage from none to full.
    {"white ink", [](int x, int y) -> std::vector<uint8_t> { return {255, 255, 255, Spread(x, y, 0)}; },
     TexelLayout::GreyAlpha},
    // Multiplied by alpha, white up to half covered stays equal to its alpha in all four channels.
    {"white ink at most half covered",
     [](int x, int y) -> std::vector<uint8_t> { return {255, 255, 255, static_cast<uint8_t>(Spread(x, y, 1) / 2)}; },
     TexelLayout::Coverage},
    {"greys, opaque",
     [](int x, int y) -> std::vector<uint8_t> {
         const uint8_t v = Spread(x, y, 2);
         return {v, v, v, 255};
     },
     TexelLayout::Grey},
    {"greys, see-through",
     [](int x, int y) -> std::vector<uint8_t> {
         const uint8_t v = Spread(x, y, 3);
         return {v, v, v, Spread(x, y, 4)};
     },
     TexelLayout::GreyAlpha},
    {"colours, opaque",
     [](int x, int y) -> std::vector<uint8_t> { return {Spread(x, y, 10), Spread(x, y, 11), Spread(x, y, 12), 255}; },
     TexelLayout::Opaque},
    {"colours, see-through",
     [](int x, int y) -> std::vector<uint8_t> { return {Spread(x, y, 5), Spread(x, y, 6), Spread(x, y, 7), Spread(x, y, 8)}; },
     TexelLayout::Rgba},
    // One coloured texel among see-through greys keeps all four channels.
    {"greys with one colour",
     [](int x, int y) -> std::vector<uint8_t> {
         const uint8_t v = Spread(x, y, 9);
         const bool odd = x == 20 && y == 15;
         return {v, static_cast<uint8_t>(odd ? v ^ 1 : v), v, static_cast<uint8_t>(odd ? 255 : 128 | Spread(x, y, 13))};
     },
     TexelLayout::Rgba},
};

std::vector<uint8_t> PictureOf(Texel texel)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kPictureH; ++y)
        for (int x = 0; x < kPictureW; ++x)
        {
            const std::vector<uint8_t> t = texel(x, y);
            rgba.insert(rgba.end(), t.begin(), t.end());
        }
    return rgba;
}

// What the picture library made of a picture: four channels, colours multiplied by alpha, bottom
// row first, with the game's filtering and edges.
unsigned int LibraryTexture(std::vector<uint8_t> rgba)
{
    const unsigned int texture = SOIL_create_OGL_texture(rgba.data(), kPictureW, kPictureH, 4, SOIL_CREATE_NEW_ID,
                                                         SOIL_FLAG_INVERT_Y | SOIL_FLAG_MULTIPLY_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

class TextureLayout : public GlTest
{
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        dir = std::make_unique<ScopedGameDir>();
        std::filesystem::create_directories(dir->root / "Assets" / "Pictures");
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kTargetW, kTargetH, 0, GL_RGBA, GL_FLOAT, nullptr);
        glGenFramebuffers(1, &target);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    void TearDown() override
    {
        glDeleteFramebuffers(1, &target);
        glDeleteTextures(1, &colour);
        GlTest::TearDown();
        dir.reset();
    }

    // Draws `texture` through the sprites' program under `transform` (row-major, clip space)
    // into the float target, blending off, and reads the target back.
    std::vector<float> Drawn(unsigned int texture, const float* transform)
    {
        const std::string path = std::string(kPicturesDir) + "Drawn.png";
        TextureCache::pictures[path] = texture;
        ++TextureCache::epoch;
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        const GLenum attachment = GL_COLOR_ATTACHMENT0;
        glDrawBuffers(1, &attachment);
        glViewport(0, 0, kTargetW, kTargetH);
        glDisable(GL_BLEND);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        {
            Texture fill(path);
            fill.Draw(const_cast<float*>(transform));
        }
        std::vector<float> pixels(static_cast<size_t>(kTargetW) * kTargetH * 4);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glReadPixels(0, 0, kTargetW, kTargetH, GL_RGBA, GL_FLOAT, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glEnable(GL_BLEND);
        TextureCache::pictures.erase(path);
        ++TextureCache::epoch;
        return pixels;
    }

    std::unique_ptr<ScopedGameDir> dir;
    GLuint target = 0;
    GLuint colour = 0;
};

// Whether any page of [from, to) is in memory.
bool AnyResident(const unsigned char* from, const unsigned char* to)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(from) + page - 1) / page * page;
    const uintptr_t end = reinterpret_cast<uintptr_t>(to) / page * page;
    if (end <= start)
        return false;
    std::vector<unsigned char> resident((end - start) / page);
    EXPECT_EQ(mincore(reinterpret_cast<void*>(start), end - start, resident.data()), 0);
    return std::any_of(resident.begin(), resident.end(), [](unsigned char p) { return (p & 1) != 0; });
}

// A large picture packed into fewer channels no longer holds the bytes it left out: it is not
// held whole beside its texture.
TEST_F(TextureLayout, APackedPictureHoldsOnlyItsOwnChannels)
{
    const struct
    {
        const char* name;
        uint8_t alpha;
        TexelLayout layout;
    } cases[] = {{"white ink", 200, TexelLayout::GreyAlpha}, {"opaque", 255, TexelLayout::Opaque}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int side = 512;
        DecodedPicture picture;
        picture.width = picture.height = side;
        picture.rgba.assign(static_cast<size_t>(side) * side * 4, 255);
        for (size_t a = 3; a < picture.rgba.size(); a += 4)
            picture.rgba[a] = c.alpha;
        if (c.layout == TexelLayout::Opaque)
            picture.rgba[0] = 7;
        PrepareForTexture(picture);
        ASSERT_EQ(picture.layout, c.layout);
        ASSERT_EQ(picture.rgba.size(), static_cast<size_t>(side) * side * TexelBytes(c.layout));
        const unsigned char* data = picture.rgba.data();
        EXPECT_TRUE(AnyResident(data, data + picture.rgba.size()));
        EXPECT_FALSE(AnyResident(data + picture.rgba.size(), data + picture.rgba.capacity()));
    }
}

// The quad turned a little and scaled, so its samples fall between texels: larger than the
// picture's texels in the target, and smaller.
std::vector<std::vector<float>> Transforms()
{
    std::vector<std::vector<float>> transforms;
    for (const float scale : {1.7f, 0.45f})
    {
        const float c = std::cos(0.23f) * scale;
        const float s = std::sin(0.23f) * scale;
        transforms.push_back({c, -s, 0.031f, s, c, -0.017f, 0.0f, 0.0f, 1.0f});
    }
    return transforms;
}

TEST_F(TextureLayout, EachPictureIsStoredInItsSmallestLayoutAndDrawsAsTheFourChannelTextureDid)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> rgba = PictureOf(c.texel);
        const std::string path = (dir->root / "Assets" / "Pictures" / "Picture.png").string();
        WritePng(path, kPictureW, kPictureH, rgba);

        DecodedPicture prepared;
        ASSERT_TRUE(ReadPicture(path, prepared));
        PrepareForTexture(prepared);
        EXPECT_EQ(prepared.layout, c.layout);
        EXPECT_EQ(prepared.rgba.size(), static_cast<size_t>(kPictureW) * kPictureH * TexelBytes(c.layout));

        const unsigned int library = LibraryTexture(rgba);
        const unsigned int ours = LoadPicture(path);
        ASSERT_NE(library, 0u);
        ASSERT_NE(ours, 0u);
        EXPECT_EQ(SampledPixels(ours), SampledPixels(library));
        for (const std::vector<float>& transform : Transforms())
        {
            const std::vector<float> want = Drawn(library, transform.data());
            const std::vector<float> got = Drawn(ours, transform.data());
            ASSERT_EQ(got.size(), want.size());
            size_t differing = 0;
            size_t covered = 0;
            for (size_t i = 0; i < got.size(); ++i)
            {
                differing += got[i] != want[i];
                covered += want[i] != 0.0f;
            }
            EXPECT_EQ(differing, 0u) << "scale " << std::hypot(transform[0], transform[3]);
            EXPECT_GT(covered, got.size() / 40) << "the picture was drawn";
        }
        const GLuint both[] = {library, ours};
        glDeleteTextures(2, both);
    }
}
}
