#include "graphics/Texture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>

#include <GL/glew.h>
#include <SOIL/SOIL.h>

#include "graphics/Color.h"
#include "graphics/LogError.h"
#include "graphics/PictureFile.h"
#include "graphics/Renderer.h"

namespace TextureCache
{
std::map<std::string, unsigned int> pictures;
}

namespace FontCache
{
std::map<std::string, unsigned int> fonts;
}

namespace
{
const float kDefaultTexcoords[] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};

// Looks `key` up in `cache`, loading `path` on first use; a failure is remembered as the error
// picture. Both caches keep the error picture under its own path.
unsigned int CachedPicture(std::map<std::string, unsigned int>& cache, const std::string& key,
                           const std::string& path)
{
    if (!Renderer::Ready())
        return 0; // nothing loads without a renderer; a later start loads it
    if (cache.find(kErrorPicturePath) == cache.end())
        cache[kErrorPicturePath] = LoadPicture(kErrorPicturePath);
    unsigned int& entry = cache[key];
    if (entry == 0)
    {
        entry = LoadPicture(path);
        if (entry == 0)
            entry = cache[kErrorPicturePath];
    }
    return entry;
}
}

unsigned int LoadPicture(const std::string& path)
{
    if (!Renderer::Ready())
        return 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return 0;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The picture library would decode whatever it recognises, trusting every size a header
    // claims; pictures are checked and decoded here, and the library only uploads the pixels.
    DecodedPicture picture;
    if (!DecodePicture(bytes.data(), bytes.size(), picture))
        return 0;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (picture.width > largest || picture.height > largest)
        return 0;
    const unsigned int texture =
        SOIL_create_OGL_texture(picture.rgba.data(), picture.width, picture.height, 4, SOIL_CREATE_NEW_ID,
                                SOIL_FLAG_INVERT_Y | SOIL_FLAG_MULTIPLY_ALPHA);
    if (texture == 0)
        return 0;
    // The picture library's own clamp mode samples a border colour at the edges; cells of a
    // sheet must clamp to their own pixels.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

unsigned int TextureCache::Get(const std::string& path)
{
    return CachedPicture(pictures, path, path);
}

unsigned int TextureCache::ErrorPicture()
{
    auto it = pictures.find(kErrorPicturePath);
    return it == pictures.end() ? 0 : it->second;
}

unsigned int FontCache::Get(const std::string& fontFile)
{
    return CachedPicture(fonts, fontFile, std::string(kPicturesDir) + fontFile);
}

unsigned int FontCache::ErrorPicture()
{
    auto it = fonts.find(kErrorPicturePath);
    return it == fonts.end() ? 0 : it->second;
}

void ReleasePictureCaches()
{
    if (Renderer::Ready())
    {
        // The error picture is shared by many entries; delete each texture once.
        std::vector<GLuint> names;
        for (auto* cache : {&TextureCache::pictures, &FontCache::fonts})
            for (const auto& [key, texture] : *cache)
                if (texture != 0)
                    names.push_back(texture);
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    }
    TextureCache::pictures.clear();
    FontCache::fonts.clear();
    ReleaseOutlineBuffers();
}

Texture::Texture(const std::string& path, const FrameGrid* grid) : Fill(FkTexture), path(path)
{
    glTexture = TextureCache::Get(path);
    if (Renderer::Ready() && glTexture == TextureCache::ErrorPicture())
        LogError("ERROR.log", "Cannot load image: %s", path.c_str());

    if (grid && grid->rows > 0 && grid->columns > 0)
    {
        const unsigned int rows = grid->rows;
        const unsigned int cols = grid->columns;
        const float w = 1.0f / static_cast<float>(cols);
        const float h = 1.0f / static_cast<float>(rows);
        frameRects.reserve(static_cast<size_t>(rows) * cols * 4);
        // Frames count down from the last cell, so the last cell is the top-left one: cell f sits
        // in column C - 1 - f mod C from the left and row f div C from the bottom.
        for (unsigned int f = 0; f < rows * cols; ++f)
        {
            const float x0 = static_cast<float>(cols - 1 - f % cols) * w;
            const float y0 = h * static_cast<float>(f / cols);
            frameRects.emplace_back(x0, y0);
            frameRects.emplace_back(x0 + w, y0);
            frameRects.emplace_back(x0 + w, y0 + h);
            frameRects.emplace_back(x0, y0 + h);
        }
    }

    if (Renderer::Ready())
    {
        glGenBuffers(1, &texCoordBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, texCoordBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof kDefaultTexcoords, kDefaultTexcoords, GL_STATIC_DRAW);
        generation = Renderer::Generation();
    }
}

Texture::~Texture()
{
    if (texCoordBuffer && Renderer::Ready() && generation == Renderer::Generation())
        glDeleteBuffers(1, &texCoordBuffer);
}

unsigned int Texture::Program() const
{
    return Renderer::spriteProgram.id;
}

std::string Texture::PictureName() const
{
    const std::string prefix = kPicturesDir;
    if (path.compare(0, prefix.size(), prefix) == 0)
        return path.substr(prefix.size());
    return path;
}

void Texture::SetFrame(int frame)
{
    if (!texCoordBuffer || frame < 0 || static_cast<size_t>(frame) * 4 + 3 >= frameRects.size())
        return;
    const glm::vec2* c = &frameRects[static_cast<size_t>(frame) * 4];
    // Quad vertices top-left, top-right, bottom-right, bottom-left take (x0, y1), (x1, y1),
    // (x1, y0), (x0, y0).
    const float coords[8] = {c[0].x, c[2].y, c[1].x, c[2].y, c[1].x, c[0].y, c[0].x, c[0].y};
    glBindBuffer(GL_ARRAY_BUFFER, texCoordBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof coords, coords, GL_STATIC_DRAW);
}

void Texture::Draw(float* transform)
{
    if (!Renderer::Ready() || generation != Renderer::Generation())
        return;
    const Renderer::ObjectProgram& p = Renderer::spriteProgram;
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glTexture);
    glBindBuffer(GL_ARRAY_BUFFER, Renderer::spriteQuad.vertices);
    glVertexAttribPointer(p.position, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    if (transform)
        UploadMatrix(p.transform, transform);
    glUniform1i(p.bloom, bloom ? 1 : 0);
    glUniform4f(p.color, tint.r, tint.g, tint.b, alpha);
    glBindBuffer(GL_ARRAY_BUFFER, texCoordBuffer);
    glVertexAttribPointer(p.texcoord, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Renderer::spriteQuad.fill);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);

    if (outlined && transform)
    {
        Renderer::Mesh outline = Renderer::quadMesh;
        outline.vertices = Renderer::spriteQuad.vertices;
        DrawOutline(outline, transform, outlineColor, alpha, bloom, outlineWidth);
        glUseProgram(p.id);
    }
}
