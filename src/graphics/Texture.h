#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "graphics/Fill.h"
#include "objects/LevelPictures.h"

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

// Decodes a picture file into a new GL texture: bottom row first (t = 0 is the bottom of the
// picture), colours pre-multiplied by alpha, linear filtering, clamped at the edges. It samples to
// the picture's RGBA, stored in as few channels as hold it (graphics/PictureFile.h, TexelLayout).
// 0 when the file cannot be opened, is not a PNG within the limits of graphics/PictureFile.h or is
// damaged, when it is larger than the driver's textures may be, and always 0 without a renderer.
unsigned int LoadPicture(const std::string& path);

struct DecodedPicture;
// Reads and decodes a picture file (no GL, any thread): LoadPicture's first step.
bool ReadPicture(const std::string& path, DecodedPicture& picture);
// Turns decoded pixels the way the textures hold them: bottom row first, colours multiplied by
// alpha (rounded as the picture library does it), in the smallest layout that holds every texel.
// No GL, any thread.
void PrepareForTexture(DecodedPicture& picture);

// Every picture is decoded once while it is kept: path -> GL texture. A path that failed maps to the error
// picture, so it is not opened again. Text keeps its font sheets apart, in FontCache.
namespace TextureCache
{
extern std::map<std::string, unsigned int> pictures;
// Counts the releases of pictures (ReleasePicturesExcept, ReleasePictureCaches): a fill whose
// texture was taken before the last one looks it up again.
extern unsigned int epoch;
// Counts the pictures (and font sheets) read and decoded on the spot, by the thread that draws,
// because no preload had them ready: each one a frame that waited.
extern unsigned int loadedOnTheSpot;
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

// Pictures decoded ahead of their first use, so no frame waits for one: a worker thread reads a
// level's file for the pictures it can show (objects/LevelPictures.h) and decodes those not cached
// yet, and Step makes textures of them, a band at a time, into TextureCache under the paths
// sprites ask for (kPicturesDir + file name). A picture asked for before its turn is loaded on the
// spot as ever, and the decoded copy is then dropped.
namespace PicturePreload
{
// Queues the pictures `level` can show. Nothing without a renderer.
void QueueLevel(const LevelShown& level);
// Makes textures of decoded pictures until `budgetMs` have passed (at least one band when one is
// ready). True when everything queued is in the cache and the worker has ended.
bool Step(double budgetMs);
// True when nothing is queued, decoding or going up.
bool Idle();
// Waits for the worker and makes textures of everything queued.
void Finish();
// Drops what is queued and what the worker decoded, and waits for it: start-up ends on an error.
void Stop();
}

// Deletes every cached picture whose path (kPicturesDir + name) is not in `keep`, font sheets and
// the error picture apart: what a screen left behind when the next one does not show it. Drops
// the preload's work in hand. A fill that still holds a released texture takes it again, loaded on
// the spot, at its next draw.
void ReleasePicturesExcept(const std::set<std::string>& keep);

// Deletes the cached pictures ReleasePicturesExcept would, and leaves the preload going: what a
// screen left behind goes before the next one's pictures are made, so both are not held at once.
void ReleaseCachedPicturesExcept(const std::set<std::string>& keep);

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
    // The texture the fill draws, loaded now when it is not yet (the error picture's when the
    // picture cannot be had; 0 without a renderer).
    unsigned int Picture();

    // The texture as last taken; 0 until the fill first draws when it was not cached at its making.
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
    // Takes the texture from the cache, loading it there; logs a picture that cannot be had.
    void Resolve();

    unsigned int generation = 0;
    unsigned int cacheEpoch = 0;
    bool resolved = false;
};
