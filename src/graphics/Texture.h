#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "graphics/Fill.h"

// Where pictures and font sheets live, relative to the working directory; an installed game
// started elsewhere points both into its installed content folder at start (app/ContentFolder.h).
inline const char* kPicturesDir = "..//Assets//Pictures//";
// Stands in for any picture that cannot be loaded.
inline const char* kErrorPicturePath = "..//Assets//Pictures//error.png";

// Sheet layout of a picture: rows x columns cells, played in reading order. (0, 0) is one picture.
struct FrameGrid
{
    unsigned int rows = 0;
    unsigned int columns = 0;
    unsigned int Cells() const { return rows * columns; }
};

// Decodes a picture file into a new GL texture: RGBA bytes, bottom row first (t = 0 is the bottom
// of the picture), colours pre-multiplied by alpha, linear filtering, clamped at the edges.
// 0 when the file cannot be opened, is not a PNG within the limits of graphics/PictureFile.h or is
// damaged, when it is larger than the driver's textures may be, and always 0 without a renderer.
unsigned int LoadPicture(const std::string& path);

struct DecodedPicture;
// Reads and decodes a picture file (no GL, any thread): LoadPicture's first step.
bool ReadPicture(const std::string& path, DecodedPicture& picture);
// Turns decoded pixels the way the textures hold them, bottom row first and colours multiplied
// by alpha, as LoadPicture has the picture library do it; no GL, any thread.
void PrepareForTexture(DecodedPicture& picture);

// Every picture is decoded once per run: path -> GL texture. A path that failed maps to the error
// picture, so it is not opened again. Text keeps its font sheets apart, in FontCache.
namespace TextureCache
{
extern std::map<std::string, unsigned int> pictures;
// The texture for `path`, loading it (or falling back to the error picture) on first use.
unsigned int Get(const std::string& path);
// The error picture's texture (0 if even that is missing).
unsigned int ErrorPicture();
}

namespace FontCache
{
extern std::map<std::string, unsigned int> fonts;
// The texture for the font sheet `fontFile` (a bare file name under kPicturesDir).
unsigned int Get(const std::string& fontFile);
unsigned int ErrorPicture();
}

// Every picture of the pictures folder decoded ahead of its first use, so no frame waits for one:
// a worker thread reads and decodes them, and Step makes textures of those ready, a few a frame,
// into TextureCache under the paths sprites ask for (kPicturesDir + file name). A picture asked
// for before its turn is loaded on the spot as ever, and the preloaded copy is then dropped.
namespace PicturePreload
{
// Starts the worker on the folder's pictures (kPicturesDir as it is now). Nothing without a
// renderer, or when a preload has run since the caches were last released.
void Start();
// Makes textures of decoded pictures until `budgetMs` have passed (at least one when one is
// ready). True when every picture is in the cache and the worker has ended.
bool Step(double budgetMs);
// Waits for the worker and makes textures of everything left.
void Finish();
// Waits for the worker and drops what it decoded: start-up ends on an error.
void Stop();
}

// Deletes every cached texture and empties both caches. Part of the renderer's shutdown: the
// textures die with the context, and a later start must not reuse their names.
void ReleasePictureCaches();

// A picture on the unit quad, drawn with spriteProgram; optionally one cell of a sheet and an
// outline around the quad.
class Texture : public Fill
{
public:
    // `path` is the full path (kPicturesDir + name). A grid with cells precomputes the sheet's
    // cells; the sprite picks one per draw with SetFrame.
    explicit Texture(const std::string& path, const FrameGrid* grid = nullptr);
    ~Texture() override;

    void Draw(float* transform) override;
    unsigned int Program() const override;

    // Points the quad's texture coordinates at sheet cell `frame`; out-of-range cells are ignored.
    void SetFrame(int frame);
    // The picture name the fill was made from: the path without kPicturesDir.
    std::string PictureName() const;

    unsigned int glTexture = 0;
    unsigned int texCoordBuffer = 0;
    glm::vec3 outlineColor{0.0f, 0.0f, 0.0f};
    float outlineWidth = 1.0f;
    bool outlined = false;
    glm::vec3 tint{1.0f, 1.0f, 1.0f};
    std::string path;
    // Four corners per sheet cell: (x0, y0), (x1, y0), (x1, y1), (x0, y1).
    std::vector<glm::vec2> frameRects;

private:
    unsigned int generation = 0;
};
