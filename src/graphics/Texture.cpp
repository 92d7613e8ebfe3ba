#include "graphics/Texture.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <GL/glew.h>

#include "graphics/Color.h"
#include "graphics/LogError.h"
#include "graphics/PictureFile.h"
#include "graphics/Renderer.h"
#include "objects/JsonFile.h"
#include "objects/LevelPictures.h"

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
    auto found = cache.find(key);
    if (found != cache.end() && found->second != 0)
        return found->second;
    unsigned int texture = LoadPicture(path);
    ++TextureCache::loadedOnTheSpot;
    // The error picture is read only once a picture is missing: a start where every picture is
    // there reads no other file.
    if (texture == 0 && key != kErrorPicturePath)
    {
        if (cache.find(kErrorPicturePath) == cache.end())
            cache[kErrorPicturePath] = LoadPicture(kErrorPicturePath);
        texture = cache[kErrorPicturePath];
    }
    cache[key] = texture;
    return texture;
}
}

bool ReadPicture(const std::string& path, DecodedPicture& picture)
{
    NoteFileRead(path);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The picture library would decode whatever it recognises, trusting every size a header
    // claims; pictures are checked and decoded here, and the library only uploads the pixels.
    return DecodePicture(bytes.data(), bytes.size(), picture);
}

namespace
{
// Multiplies one row's colours by their alpha, rounded as the picture library does it: the
// textures hold what they held when the library made them.
void MultiplyAlpha(unsigned char* pixels, size_t bytes)
{
    for (size_t x = 0; x < bytes; x += 4)
    {
        const unsigned a = pixels[x + 3];
        pixels[x] = static_cast<unsigned char>((pixels[x] * a + 128) >> 8);
        pixels[x + 1] = static_cast<unsigned char>((pixels[x + 1] * a + 128) >> 8);
        pixels[x + 2] = static_cast<unsigned char>((pixels[x + 2] * a + 128) >> 8);
    }
}
}

namespace
{
// The smallest layout that holds every texel of a picture whose colours are multiplied by alpha.
TexelLayout SmallestLayout(const std::vector<unsigned char>& rgba)
{
    bool grey = true;
    bool opaque = true;
    bool coverage = true;
    for (size_t x = 0; x + 3 < rgba.size() && (grey || opaque); x += 4)
    {
        const unsigned char r = rgba[x];
        grey = grey && r == rgba[x + 1] && r == rgba[x + 2];
        opaque = opaque && rgba[x + 3] == 255;
        coverage = coverage && r == rgba[x + 3];
    }
    if (grey)
        return coverage ? TexelLayout::Coverage : opaque ? TexelLayout::Grey : TexelLayout::GreyAlpha;
    return opaque ? TexelLayout::Opaque : TexelLayout::Rgba;
}

// Gives the pages past the bytes in use back to the system, without moving the bytes: a copy
// would hold the picture twice for a moment, which is what packing it saves.
void GiveBackUnused(std::vector<unsigned char>& bytes)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t base = reinterpret_cast<uintptr_t>(bytes.data());
    const uintptr_t from = (base + bytes.size() + page - 1) / page * page;
    const uintptr_t to = (base + bytes.capacity()) / page * page;
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

// Keeps the channels of `layout` of each texel, in place.
void Pack(DecodedPicture& picture, TexelLayout layout)
{
    std::vector<unsigned char>& bytes = picture.rgba;
    const size_t texels = bytes.size() / 4;
    switch (layout)
    {
    case TexelLayout::Opaque:
        for (size_t i = 0; i < texels; ++i)
            for (size_t c = 0; c < 3; ++c)
                bytes[3 * i + c] = bytes[4 * i + c];
        break;
    case TexelLayout::GreyAlpha:
        for (size_t i = 0; i < texels; ++i)
        {
            bytes[2 * i] = bytes[4 * i];
            bytes[2 * i + 1] = bytes[4 * i + 3];
        }
        break;
    case TexelLayout::Grey:
    case TexelLayout::Coverage:
        for (size_t i = 0; i < texels; ++i)
            bytes[i] = bytes[4 * i];
        break;
    case TexelLayout::Rgba: break;
    }
    bytes.resize(texels * static_cast<size_t>(TexelBytes(layout)));
    GiveBackUnused(bytes);
    picture.layout = layout;
}
}

void PrepareForTexture(DecodedPicture& picture)
{
    const size_t row = static_cast<size_t>(picture.width) * 4;
    const size_t rows = static_cast<size_t>(picture.height);
    if (picture.layout != TexelLayout::Rgba || picture.rgba.size() != row * rows)
        return;
    // Turned in place, a row from each end at a time: a second copy of a large picture would
    // double what a batch of decoded pictures holds.
    for (size_t y = 0; y < rows; ++y)
        MultiplyAlpha(&picture.rgba[y * row], row);
    for (size_t y = 0; y < rows / 2; ++y)
        std::swap_ranges(picture.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         picture.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         picture.rgba.begin() + static_cast<std::ptrdiff_t>((rows - 1 - y) * row));
    Pack(picture, SmallestLayout(picture.rgba));
}

namespace
{
// How the GL side holds a layout: the texture's format, the format its rows go up in, and the
// channels the sampler reads for red, green, blue and alpha.
struct GlLayout
{
    GLint internal;
    GLenum format;
    GLint swizzle[4];
};

GlLayout GlLayoutOf(TexelLayout layout)
{
    switch (layout)
    {
    case TexelLayout::Opaque:
        // Three bytes a texel are held in four on the GL side anyway; alpha goes up as 1.
        return {GL_RGBA8, GL_RGB, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
    case TexelLayout::GreyAlpha: return {GL_RG8, GL_RG, {GL_RED, GL_RED, GL_RED, GL_GREEN}};
    case TexelLayout::Grey: return {GL_R8, GL_RED, {GL_RED, GL_RED, GL_RED, GL_ONE}};
    case TexelLayout::Coverage: return {GL_R8, GL_RED, {GL_RED, GL_RED, GL_RED, GL_RED}};
    case TexelLayout::Rgba: break;
    }
    return {GL_RGBA8, GL_RGBA, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
}

// A texture of the picture's size and layout, its pixels still to come; 0 without a renderer or
// when it is larger than the driver's textures may be. A layout of fewer channels is sampled
// back to the same four values through the texture's swizzle.
unsigned int MakeEmptyTexture(const DecodedPicture& picture)
{
    const int width = picture.width;
    const int height = picture.height;
    if (!Renderer::Ready() || width < 1 || height < 1)
        return 0;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (width > largest || height > largest)
        return 0;
    const GlLayout gl = GlLayoutOf(picture.layout);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, gl.internal, width, height, 0, gl.format, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, gl.swizzle);
    // Cells of a sheet clamp to their own pixels, not to a border colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Rows [from, to) of a prepared picture into its texture.
void UploadRows(unsigned int texture, const DecodedPicture& prepared, int from, int to)
{
    const int texel = TexelBytes(prepared.layout);
    const GLenum format = GlLayoutOf(prepared.layout).format;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of one to three bytes a texel are packed tight, whatever their width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, prepared.width, to - from, format, GL_UNSIGNED_BYTE,
                    &prepared.rgba[static_cast<size_t>(from) * prepared.width * texel]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}
}

unsigned int LoadPicture(const std::string& path)
{
    if (!Renderer::Ready())
        return 0;
    DecodedPicture picture;
    if (!ReadPicture(path, picture))
        return 0;
    PrepareForTexture(picture);
    const unsigned int texture = MakeEmptyTexture(picture);
    if (texture != 0)
        UploadRows(texture, picture, 0, picture.height);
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
    // A sheet the preload decoded already is the same texture.
    const auto preloaded = TextureCache::pictures.find(std::string(kPicturesDir) + fontFile);
    if (preloaded != TextureCache::pictures.end() && preloaded->second != 0 && fonts.count(fontFile) == 0)
        fonts[fontFile] = preloaded->second;
    return CachedPicture(fonts, fontFile, std::string(kPicturesDir) + fontFile);
}

unsigned int FontCache::ErrorPicture()
{
    auto it = fonts.find(kErrorPicturePath);
    return it == fonts.end() ? 0 : it->second;
}

namespace
{
struct Preload
{
    // A game that ends on an error while the worker runs waits for it at exit.
    ~Preload()
    {
        if (worker.joinable())
            worker.join();
    }

    std::thread worker;
    std::mutex lock;
    std::deque<LevelShown> levels;                            // under lock: still to be scanned
    std::deque<std::string> toDecode;                         // under lock: found, not decoded yet
    int decoding = 0;                                         // under lock: being decoded
    size_t readyBytes = 0;                                    // under lock: pixels in `ready`
    bool stopping = false;                                    // under lock: Stop waits for the worker
    std::set<std::string> queued;                             // under lock: every path asked for
    std::deque<std::pair<std::string, DecodedPicture>> ready; // under lock
    bool working = false;                                     // under lock
    unsigned int generation = 0;
    // What is in the cache already when a level is asked for; the worker skips those.
    std::set<std::string> cachedWhenAsked; // under lock
    // The picture whose rows are going up, a band at a time; in the cache once complete.
    std::pair<std::string, DecodedPicture> current;
    unsigned int texture = 0;
    int rowsDone = 0;
    bool uploading = false;
    // Pictures were made since the allocator last gave freed memory back.
    bool madeSinceTrim = false;
};
Preload preload;

// Decodes the oldest picture waiting for it, if any, and hands it over; false when none waits.
// The worker's, and the game's own thread's while it waits for the worker (PicturePreload::Finish).
bool DecodeOne()
{
    std::string path;
    {
        const std::lock_guard<std::mutex> hold(preload.lock);
        if (preload.toDecode.empty() || preload.stopping)
            return false;
        path = std::move(preload.toDecode.front());
        preload.toDecode.pop_front();
        ++preload.decoding;
    }
    std::pair<std::string, DecodedPicture> item{path, DecodedPicture{}};
    // One that fails is left to the on-demand load, which logs it and falls back.
    const bool decoded = ReadPicture(path, item.second);
    if (decoded)
        PrepareForTexture(item.second);
    const std::lock_guard<std::mutex> hold(preload.lock);
    if (decoded)
    {
        preload.readyBytes += item.second.rgba.size();
        preload.ready.push_back(std::move(item));
    }
    --preload.decoding;
    return true;
}

// The most decoded pixels the worker lets wait for their textures: what a level's batch holds at
// once besides the textures made of it.
constexpr size_t kMostReadyBytes = size_t{12} << 20;

// The worker waits while the decoded pictures waiting for their textures are many; true when it
// may go on, false when the preload is being stopped.
bool RoomToDecode()
{
    for (;;)
    {
        {
            const std::lock_guard<std::mutex> hold(preload.lock);
            if (preload.stopping)
                return false;
            if (preload.readyBytes < kMostReadyBytes || preload.ready.empty())
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The worker: each queued level read for its pictures, those not cached or asked for already
// waiting to be decoded, and decoded, until no level and no picture is left.
void DecodeQueued()
{
    // Decoding shares the cores with the rasteriser's threads; the frames come first.
    Renderer::YieldToFrames();
    for (;;)
    {
        if (RoomToDecode() && DecodeOne())
            continue;
        LevelShown level;
        {
            const std::lock_guard<std::mutex> hold(preload.lock);
            if (preload.stopping || (preload.levels.empty() && preload.toDecode.empty()))
            {
                preload.working = false;
                return;
            }
            if (preload.levels.empty())
                continue; // decoded pictures still wait for room

            level = std::move(preload.levels.front());
            preload.levels.pop_front();
        }
        const std::vector<std::string> names = PicturesOfLevel(level);
        const std::lock_guard<std::mutex> hold(preload.lock);
        for (const std::string& name : names)
        {
            const std::string path = std::string(kPicturesDir) + name;
            if (!preload.cachedWhenAsked.count(path) && preload.queued.insert(path).second)
                preload.toDecode.push_back(path);
        }
    }
}

// Takes the oldest decoded picture, if any; `done` tells whether the worker has ended with
// nothing left.
bool TakeReady(std::pair<std::string, DecodedPicture>& item, bool& done)
{
    const std::lock_guard<std::mutex> hold(preload.lock);
    done = !preload.working && preload.ready.empty() && preload.decoding == 0;
    if (preload.ready.empty())
        return false;
    item = std::move(preload.ready.front());
    preload.ready.pop_front();
    preload.readyBytes -= item.second.rgba.size();
    return true;
}

// About a megabyte of pixels: a band's upload stays well inside a frame's slice.
int BandRows(int width)
{
    return std::max(1, (1 << 18) / std::max(1, width));
}

// Uploads a band of the current picture; true when it is complete (or was dropped).
bool UploadBand()
{
    const DecodedPicture& picture = preload.current.second;
    unsigned int& entry = TextureCache::pictures[preload.current.first];
    const bool usable = Renderer::Ready() && Renderer::Generation() == preload.generation;
    if (!usable || (entry != 0 && preload.texture == 0))
        return true; // loaded on demand meanwhile, or no renderer to take it
    if (preload.texture == 0)
    {
        preload.texture = MakeEmptyTexture(picture);
        preload.rowsDone = 0;
        if (preload.texture == 0)
            return true;
    }
    const int to = std::min(picture.height, preload.rowsDone + BandRows(picture.width));
    UploadRows(preload.texture, picture, preload.rowsDone, to);
    preload.rowsDone = to;
    if (to < picture.height)
        return false;
    if (entry == 0)
        entry = preload.texture;
    else
        glDeleteTextures(1, &preload.texture);
    preload.texture = 0;
    preload.madeSinceTrim = true;
    return true;
}

// The decoded pixels of a batch (a background is 7.5 MiB, twice while it is turned) are freed
// once their textures are made, but the allocator keeps such blocks of the worker's and this
// thread's arenas for later use; they go back to the system when the batch is done.
void GiveBackDecodeMemory()
{
    if (!preload.madeSinceTrim)
        return;
    preload.madeSinceTrim = false;
    malloc_trim(0);
}

// Uploads bands until `budgetMs` have passed (no limit when negative); true when nothing is left
// to upload and the worker has ended.
bool UploadReady(double budgetMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (;;)
    {
        if (!preload.uploading)
        {
            bool done = false;
            if (!TakeReady(preload.current, done))
                return done;
            preload.uploading = true;
            preload.texture = 0;
        }
        if (UploadBand())
        {
            preload.uploading = false;
            preload.current = {};
        }
        if (budgetMs >= 0.0 && std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs)
            return false;
    }
}

void JoinWorker()
{
    if (preload.worker.joinable())
        preload.worker.join();
}

// Every picture texture a font sheet shares or the error picture is: never released apart.
std::set<unsigned int> KeptTextures()
{
    std::set<unsigned int> kept;
    for (const auto& [key, texture] : FontCache::fonts)
        kept.insert(texture);
    kept.insert(TextureCache::ErrorPicture());
    return kept;
}
}

unsigned int TextureCache::epoch = 0;
unsigned int TextureCache::loadedOnTheSpot = 0;

void PicturePreload::QueueLevel(const LevelShown& level)
{
    if (!Renderer::Ready())
        return;
    bool start = false;
    {
        const std::lock_guard<std::mutex> hold(preload.lock);
        if (preload.generation != Renderer::Generation())
        {
            preload.queued.clear();
            preload.generation = Renderer::Generation();
        }
        for (const auto& [path, texture] : TextureCache::pictures)
            if (texture != 0)
                preload.cachedWhenAsked.insert(path);
        preload.levels.push_back(level);
        start = !preload.working;
        preload.working = true;
    }
    if (start)
    {
        JoinWorker();
        preload.worker = std::thread(DecodeQueued);
    }
}

bool PicturePreload::Step(double budgetMs)
{
    if (!UploadReady(budgetMs))
        return false;
    JoinWorker();
    GiveBackDecodeMemory();
    return true;
}

bool PicturePreload::Idle()
{
    const std::lock_guard<std::mutex> hold(preload.lock);
    return !preload.working && preload.ready.empty() && preload.decoding == 0 && !preload.uploading;
}

void PicturePreload::Finish()
{
    for (;;)
    {
        UploadReady(-1.0);
        // Rather than wait, this thread decodes beside the worker.
        if (DecodeOne())
            continue;
        {
            const std::lock_guard<std::mutex> hold(preload.lock);
            if (!preload.working && preload.ready.empty() && preload.decoding == 0)
                break;
        }
        std::this_thread::yield();
    }
    JoinWorker();
    GiveBackDecodeMemory();
}

void PicturePreload::Stop()
{
    {
        const std::lock_guard<std::mutex> hold(preload.lock);
        preload.levels.clear();
        preload.toDecode.clear();
        preload.stopping = true;
    }
    JoinWorker();
    const std::lock_guard<std::mutex> hold(preload.lock);
    preload.stopping = false;
    preload.working = false;
    preload.ready.clear();
    preload.readyBytes = 0;
}

namespace
{
// Deletes every cached picture not in `keep`, font sheets and the error picture apart.
void DeleteCachedExcept(const std::set<std::string>& keep)
{
    const std::set<unsigned int> kept = KeptTextures();
    std::vector<GLuint> names;
    for (auto it = TextureCache::pictures.begin(); it != TextureCache::pictures.end();)
    {
        if (keep.count(it->first) || kept.count(it->second) || it->first == kErrorPicturePath)
        {
            ++it;
            continue;
        }
        // A failed path shares the error picture's texture, which stays.
        if (it->second != 0)
            names.push_back(it->second);
        it = TextureCache::pictures.erase(it);
    }
    if (names.empty())
        return;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    // Sprites that still hold one find it again on their next draw.
    ++TextureCache::epoch;
}
}

void ReleasePicturesExcept(const std::set<std::string>& keep)
{
    if (!Renderer::Ready())
        return;
    // What is still on its way to the cache is not the next state's either.
    PicturePreload::Stop();
    if (preload.texture != 0 && Renderer::Generation() == preload.generation)
        glDeleteTextures(1, &preload.texture);
    preload.texture = 0;
    preload.uploading = false;
    preload.current = {};
    {
        const std::lock_guard<std::mutex> hold(preload.lock);
        preload.queued.clear();
        preload.cachedWhenAsked.clear();
    }
    DeleteCachedExcept(keep);
}

void ReleaseCachedPicturesExcept(const std::set<std::string>& keep)
{
    if (Renderer::Ready())
        DeleteCachedExcept(keep);
}

void ReleasePictureCaches()
{
    // A worker still decoding would hand its pictures to a renderer that is gone.
    PicturePreload::Stop();
    if (preload.texture != 0 && Renderer::Ready() && Renderer::Generation() == preload.generation)
        glDeleteTextures(1, &preload.texture);
    preload.texture = 0;
    preload.uploading = false;
    preload.current = {};
    preload.ready.clear();
    preload.levels.clear();
    preload.toDecode.clear();
    preload.queued.clear();
    preload.cachedWhenAsked.clear();
    ++TextureCache::epoch;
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
    // A picture in the cache already is taken now; another is loaded when the fill is first drawn,
    // so the sprites of a list that are never shown load nothing.
    const auto cached = TextureCache::pictures.find(path);
    if (cached != TextureCache::pictures.end() && cached->second != 0)
        Resolve();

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

void Texture::Resolve()
{
    const bool first = !resolved;
    glTexture = TextureCache::Get(path);
    cacheEpoch = TextureCache::epoch;
    resolved = true;
    if (first && Renderer::Ready() && glTexture == TextureCache::ErrorPicture())
        LogError("ERROR.log", "Cannot load image: %s", path.c_str());
}

unsigned int Texture::Picture()
{
    // Pictures released since the fill took its texture may have taken it with them.
    if (!resolved || cacheEpoch != TextureCache::epoch)
        Resolve();
    return glTexture;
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
    Picture();
    const Renderer::ObjectProgram& p = Renderer::spriteProgram;
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glTexture);
    glBindBuffer(GL_ARRAY_BUFFER, Renderer::spriteQuad.vertices);
    glVertexAttribPointer(p.position, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    if (transform)
        UploadMatrix(p.transform, transform);
    Renderer::SetBloom(p.bloom, bloom);
    if (bloom)
        Renderer::glowArea.Add(transform, 0.0f);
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
