// Picture files are checked before they are decoded, and decoded by the game itself: foreign
// formats and headers that claim too much become the error picture, damaged files too, and every
// PNG the game shows decodes to the same pixels the picture library gave.
#include <csetjmp>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <GL/glew.h>
#include <SOIL/SOIL.h>
#include <gtest/gtest.h>
#include <png.h>

#include "graphics/PictureFile.h"
#include "graphics/Sprite.h"
#include "graphics/Texture.h"
#include "objects/GameObject.h"
#include "objects/ObjectManager.h"
#include "objects/Transform.h"
#include "support/GlContext.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace
{
using Bytes = std::vector<unsigned char>;

Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Put32(Bytes& b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(static_cast<unsigned char>(v >> shift));
}

// A PNG of any kind, written by the reference library: `samples` holds the rows as PNG packs them
// (without filter bytes).
struct PngKind
{
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    bool transparentColour;  // a tRNS chunk
};

void OnWriteError(png_structp png, png_const_charp)
{
    std::longjmp(png_jmpbuf(png), 1);
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes MakePng(const PngKind& kind, int width, int height)
{
    const int channels = kind.colorType == 0 || kind.colorType == 3 ? 1 : kind.colorType == 4 ? 2 : kind.colorType == 2 ? 3 : 4;
    const size_t rowBytes = (size_t(width) * channels * kind.bitDepth + 7) / 8;
    std::vector<Bytes> rows(height, Bytes(rowBytes));
    // Every sample a different value, so any mix-up of channels, rows or depths shows.
    unsigned seed = 12345;
    for (Bytes& row : rows)
        for (unsigned char& byte : row)
            byte = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 16);
    if (kind.colorType == 3)
    {
        // Indices within the palette's 16 entries.
        const int mask = (1 << std::min(kind.bitDepth, 4)) - 1;
        for (Bytes& row : rows)
            for (size_t i = 0; i < row.size(); ++i)
            {
                unsigned char packed = 0;
                for (int bit = 0; bit < 8; bit += kind.bitDepth)
                    packed |= static_cast<unsigned char>(((row[i] >> bit) & mask) << bit);
                row[i] = packed;
            }
    }
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows)
        pointers.push_back(row.data());

    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnWriteError, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, width, height, kind.bitDepth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    png_byte alphas[16];
    for (int i = 0; i < 16; ++i)
    {
        palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9), static_cast<png_byte>(i * 5)};
        alphas[i] = static_cast<png_byte>(255 - i * 15);
    }
    const int entries = 1 << std::min(kind.bitDepth, 4);
    if (kind.colorType == 3)
        png_set_PLTE(png, info, palette, entries);
    if (kind.transparentColour)
    {
        png_color_16 colour{};
        colour.gray = colour.red = colour.green = colour.blue = static_cast<png_uint_16>(pointers[0][0]);
        if (kind.colorType == 3)
            png_set_tRNS(png, info, alphas, entries, nullptr);
        else
            png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The picture library's own decode, as the game used it: forced to RGBA.
bool LibraryDecode(const Bytes& bytes, DecodedPicture& out)
{
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* pixels =
        SOIL_load_image_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, SOIL_LOAD_RGBA);
    if (!pixels)
        return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + size_t(w) * h * 4);
    SOIL_free_image_data(pixels);
    return true;
}

void ExpectSamePixels(const Bytes& bytes, const std::string& what)
{
    DecodedPicture ours;
    DecodedPicture library;
    ASSERT_TRUE(LibraryDecode(bytes, library)) << what << ": the picture library refuses it";
    ASSERT_TRUE(DecodePicture(bytes.data(), bytes.size(), ours)) << what;
    EXPECT_EQ(ours.width, library.width) << what;
    EXPECT_EQ(ours.height, library.height) << what;
    EXPECT_TRUE(ours.rgba == library.rgba) << what << ": the pixels differ";
}

// A file beginning with a header of another picture format, followed by a little data.
Bytes Headed(Bytes header, size_t padding = 64)
{
    header.resize(header.size() + padding, 0x55);
    return header;
}

Bytes Tga(uint16_t width, uint16_t height)
{
    // Uncompressed true colour, 32 bits a pixel.
    return Headed({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<unsigned char>(width & 0xff),
                   static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(height & 0xff),
                   static_cast<unsigned char>(height >> 8), 32, 8});
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// A PNG signature and header chunk with the given fields, then a small image data chunk and the
// end chunk; checksums are left zero.
Bytes PngHeader(uint32_t width, uint32_t height, int bitDepth = 8, int colorType = 6, size_t imageData = 16)
{
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Put32(b, 13);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    Put32(b, width);
    Put32(b, height);
    b.insert(b.end(), {static_cast<unsigned char>(bitDepth), static_cast<unsigned char>(colorType), 0, 0, 0});
    Put32(b, 0);
    Put32(b, static_cast<uint32_t>(imageData));
    b.insert(b.end(), {'I', 'D', 'A', 'T'});
    b.insert(b.end(), imageData, 0);
    Put32(b, 0);
    Put32(b, 0);
    b.insert(b.end(), {'I', 'E', 'N', 'D'});
    Put32(b, 0);
    return b;
}

struct Refused
{
    const char* name;
    Bytes bytes;
};

std::vector<Refused> RefusedFiles()
{
    return {
        {"nothing", {}},
        {"TGA 32768 x 32769 (its size wraps)", Tga(32768, 32769)},
        {"TGA 65535 x 65535", Tga(65535, 65535)},
        {"TGA 16 x 16", Tga(16, 16)},
        {"HDR", Headed(Text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2000000 +X 2000000\n"))},
        {"BMP", Headed(Text("BM"))},
        {"JPEG", Headed({0xff, 0xd8, 0xff, 0xe0})},
        {"GIF", Headed(Text("GIF89a"))},
        {"PNG signature alone", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}},
        {"PNG 16385 wide", PngHeader(16385, 1)},
        {"PNG 1 x 4294967295", PngHeader(1, 0xffffffffu)},
        {"PNG 16384 x 16384 (1 GiB decoded)", PngHeader(16384, 16384)},
        {"PNG 0 x 10", PngHeader(0, 10)},
        {"PNG of depth 7", PngHeader(4, 4, 7)},
        {"PNG of colour type 5", PngHeader(4, 4, 8, 5)},
        {"PNG 8000 x 8000 from 16 bytes of image data", PngHeader(8000, 8000)},
        {"PNG whose image data is no deflate stream", PngHeader(4, 4, 8, 6, 64)},
    };
}

TEST(PictureFile, ForeignFormatsOversizedHeadersAndDamagedDataAreRefused)
{
    for (const Refused& c : RefusedFiles())
    {
        DecodedPicture out;
        EXPECT_FALSE(DecodePicture(c.bytes.data(), c.bytes.size(), out)) << c.name;
        EXPECT_TRUE(out.rgba.empty()) << c.name;
        EXPECT_EQ(out.width, 0) << c.name;
    }
    // The check says why, in words a content author can act on.
    const Bytes tga = Tga(16, 16);
    EXPECT_EQ(CheckPicture(tga.data(), tga.size()), "not a PNG file");
    const Bytes wide = PngHeader(16385, 1);
    EXPECT_NE(CheckPicture(wide.data(), wide.size()).find("16385 x 1 pixels"), std::string::npos);
}

TEST(PictureFile, TheLimitsThemselvesAreAllowed)
{
    // A 16384 x 1 strip and an 8192 x 8192 square with enough image data pass the check.
    for (const auto& [w, h] : {std::pair<uint32_t, uint32_t>{16384, 1}, {8192, 8192}})
    {
        const Bytes header = PngHeader(w, h, 8, 6, 1 + (size_t(w) * 4 + 1) * h / 1000);
        PictureHeader read;
        EXPECT_EQ(CheckPicture(header.data(), header.size(), &read), "") << w << " x " << h;
        EXPECT_EQ(read.width, int(w));
        EXPECT_EQ(read.height, int(h));
    }
}

TEST(PictureFile, EveryKindOfPngDecodesToThePixelsThePictureLibraryGave)
{
    const PngKind kinds[] = {
        {"RGBA 8", 6, 8, false, false},
        {"RGB 8", 2, 8, false, false},
        {"RGB 8 with a transparent colour", 2, 8, false, true},
        {"grey 8", 0, 8, false, false},
        {"grey 8 with a transparent level", 0, 8, false, true},
        {"grey 1", 0, 1, false, false},
        {"grey 4", 0, 4, false, false},
        {"grey and alpha 8", 4, 8, false, false},
        {"palette 8", 3, 8, false, false},
        {"palette 4 with alphas", 3, 4, false, true},
        {"palette 2", 3, 2, false, false},
        {"RGBA 8 interlaced", 6, 8, true, false},
        {"grey 2 interlaced", 0, 2, true, false},
        {"RGBA 16", 6, 16, false, false},
        {"grey 16", 0, 16, false, false},
    };
    int compared = 0;
    for (const PngKind& kind : kinds)
    {
        // Odd sizes, so packed rows end inside a byte.
        const Bytes png = MakePng(kind, 13, 7);
        ASSERT_FALSE(png.empty()) << kind.name;
        DecodedPicture library;
        if (LibraryDecode(png, library))
        {
            ExpectSamePixels(png, kind.name);
            ++compared;
        }
        else
        {
            // Kinds the library never read (samples under 8 bits) now show instead of the error
            // picture.
            DecodedPicture ours;
            EXPECT_TRUE(DecodePicture(png.data(), png.size(), ours)) << kind.name;
            EXPECT_EQ(ours.rgba.size(), size_t(13) * 7 * 4) << kind.name;
        }
    }
    // The library read the seven kinds of 8-bit samples that are not interlaced; all were compared.
    EXPECT_EQ(compared, 7);
}

// The PNG writer of the screenshot tool and the tests: what it writes decodes to the same pixels,
// RGB as opaque RGBA, also when the rows need more than one deflate block, and it refuses sizes
// its pixels do not fill.
TEST(PictureFile, WrittenPngsDecodeToThePixelsGiven)
{
    struct Case
    {
        const char* name;
        int width, height, channels;
        bool written;
    };
    const Case cases[] = {
        {"one RGBA pixel", 1, 1, 4, true},
        {"RGB", 7, 5, 3, true},
        {"RGBA over several deflate blocks", 300, 120, 4, true},
        {"RGB over several deflate blocks", 250, 100, 3, true},
        {"two channels", 4, 4, 2, false},
        {"more pixels claimed than given", 8, 8, 0, false},
    };
    const fs::path dir = fs::temp_directory_path() / ("tessel-png-writer-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int channels = c.channels > 0 ? c.channels : 4;
        Bytes pixels(static_cast<size_t>(c.width) * c.height * channels);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>((i * 37 + i / 5) & 0xff);
        if (c.channels == 0)
            pixels.resize(pixels.size() / 2);
        const fs::path file = dir / "picture.png";
        fs::remove(file);
        ASSERT_EQ(WritePngFile(file.string(), c.width, c.height, c.channels > 0 ? c.channels : 4, pixels), c.written);
        if (!c.written)
            continue;
        const Bytes bytes = ReadBytes(file);
        DecodedPicture decoded;
        ASSERT_TRUE(DecodePicture(bytes.data(), bytes.size(), decoded));
        ASSERT_EQ(decoded.width, c.width);
        ASSERT_EQ(decoded.height, c.height);
        Bytes expected;
        for (size_t i = 0; i < pixels.size(); i += channels)
        {
            expected.insert(expected.end(), pixels.begin() + i, pixels.begin() + i + 3);
            expected.push_back(channels == 4 ? pixels[i + 3] : 255);
        }
        EXPECT_TRUE(decoded.rgba == expected);
    }
    fs::remove_all(dir);
}

TEST(PictureFile, EveryShippedPictureDecodesToThePixelsThePictureLibraryGave)
{
    const fs::path pictures = fs::current_path().parent_path() / "Assets" / "Pictures";
    if (!fs::exists(pictures))
        GTEST_SKIP() << "no Assets/Pictures yet";
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(pictures))
    {
        if (!entry.is_regular_file())
            continue;
        ExpectSamePixels(ReadBytes(entry.path()), entry.path().filename().string());
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// In the game: a foreign file under a picture's name is drawn as the error picture, the way a
// missing one is, and nothing of its header reaches the picture library.
class PictureFileInTheGame : public GlTest
{
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        dir = std::make_unique<ScopedGameDir>();
        fs::create_directories(dir->root / "Assets" / "Pictures");
        WritePng((dir->root / "Assets" / "Pictures" / "error.png").string(), 4, 4,
                 SolidPicture(4, 4, glm::vec4(1.0f, 0.0f, 1.0f, 1.0f)));
    }
    void TearDown() override
    {
        GlTest::TearDown();
        dir.reset();
    }
    std::unique_ptr<ScopedGameDir> dir;
};

TEST_F(PictureFileInTheGame, ARefusedFileBecomesTheErrorPicture)
{
    const std::vector<Refused> refused = RefusedFiles();
    for (size_t i = 0; i < refused.size(); ++i)
    {
        const Refused& c = refused[i];
        const std::string name = "Refused" + std::to_string(i) + ".png";
        std::ofstream(dir->root / "Assets" / "Pictures" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        EXPECT_EQ(LoadPicture(std::string(kPicturesDir) + name), 0u) << c.name;
    }
    const Bytes logo = Tga(32768, 32769);
    std::ofstream(dir->root / "Assets" / "Pictures" / "Logo.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(logo.data()), static_cast<std::streamsize>(logo.size()));
    GameObject* obj = new GameObject("LOGO");
    new Transform(obj, 0.0f, 0.0f, 0.0f, 40.0f, 40.0f);
    Sprite* sprite = new Sprite(obj, "Logo.png", 0, 0, 0.0f);
    AddObject(obj);
    // The picture is read when the sprite first draws.
    const unsigned int shown = sprite->GetTexture()->Picture();
    EXPECT_NE(TextureCache::ErrorPicture(), 0u);
    EXPECT_EQ(shown, TextureCache::ErrorPicture());
    EXPECT_EQ(TextureCache::pictures.at(std::string(kPicturesDir) + "Logo.png"), TextureCache::ErrorPicture());
}
}
