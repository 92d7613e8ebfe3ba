/*
 * Checks and decodes PNG pictures held in memory, and writes PNG files. Decoding runs in two
 * stages: the bytes are first walked by hand, so that sizes and chunk lengths are known to be
 * acceptable before pixel memory is allocated, and libpng then fills rows that point into one RGBA
 * buffer. libpng reports errors by a long jump, which stays inside DecodeRows and comes out as
 * false. Writing does without libpng: it stores the rows uncompressed and computes both checksums
 * itself.
 */
#include "graphics/PictureFile.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <utility>

#include <png.h>

namespace
{
const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t BigEndian32(const unsigned char* at)
{
    // Each byte is widened before its shift; promoted to int instead, a first byte of 128 or more
    // would overflow at 24 bits.
    return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | uint32_t(at[3]);
}

// Samples per pixel of a PNG colour type; 0 for a type PNG does not have.
int Channels(int colorType)
{
    switch (colorType)
    {
    case 0: return 1;  // grey
    case 2: return 3;  // RGB
    case 3: return 1;  // palette index
    case 4: return 2;  // grey and alpha
    case 6: return 4;  // RGBA
    default: return 0;
    }
}

// Palette indexes stop at 8 bits, colour types with several samples start there, and plain grey
// takes all five depths.
bool BitDepthAllowed(int colorType, int bitDepth)
{
    switch (colorType)
    {
    case 0: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case 3: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case 2:
    case 4:
    case 6: return bitDepth == 8 || bitDepth == 16;
    default: return false;
    }
}

// Deflate makes at most about 1032 bytes of one; image data that would have to expand more than
// that to fill the picture is short, whatever its header claims. Checked before anything the size
// of the picture is allocated.
constexpr uint64_t kMostInflation = 1040;
}

// Returns an empty string for an acceptable picture, otherwise the reason for refusing it.
// `header` may be null and is written only on success. Chunk checksums are not compared.
std::string CheckPicture(const unsigned char* bytes, size_t size, PictureHeader* header)
{
    if (size < sizeof kPngSignature || std::memcmp(bytes, kPngSignature, sizeof kPngSignature) != 0)
        return "not a PNG file";
    // The header chunk comes first: length 13, "IHDR", width, height, depth, colour type,
    // compression, filter, interlace, then its checksum.
    size_t at = sizeof kPngSignature;
    // 8 bytes of length and type, 13 of data and 4 of checksum must be there before the fields
    // below are read.
    if (size - at < 8 + 13 + 4 || BigEndian32(bytes + at) != 13 || std::memcmp(bytes + at + 4, "IHDR", 4) != 0)
        return "no PNG header";
    const unsigned char* ihdr = bytes + at + 8;
    const uint32_t width = BigEndian32(ihdr);
    const uint32_t height = BigEndian32(ihdr + 4);
    const int bitDepth = ihdr[8];
    const int colorType = ihdr[9];
    if (width == 0 || height == 0)
        return "a picture without pixels";
    if (width > uint32_t(kMaxPictureSide) || height > uint32_t(kMaxPictureSide))
        return std::to_string(width) + " x " + std::to_string(height) + " pixels: a side over " +
               std::to_string(kMaxPictureSide);
    if (uint64_t(width) * height * 4 > kMaxPictureBytes)
        return std::to_string(width) + " x " + std::to_string(height) + " pixels: over " +
               std::to_string(kMaxPictureBytes >> 20) + " MiB decoded";
    if (!BitDepthAllowed(colorType, bitDepth) || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] > 1)
        return "a PNG header of no known kind";

    // Every chunk must lie inside the file, up to the end chunk; the image data is summed.
    uint64_t imageData = 0;
    bool ended = false;
    while (size - at >= 12)
    {
        const uint32_t length = BigEndian32(bytes + at);
        // The loop condition keeps the subtraction from going below zero; adding `length` to `at`
        // before the test could wrap where size_t has 32 bits.
        if (length > size - at - 12)
            return "a chunk runs past the end of the file";
        const unsigned char* type = bytes + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0)
            imageData += length;
        at += 12 + size_t(length);
        if (std::memcmp(type, "IEND", 4) == 0)
        {
            ended = true;
            break;
        }
    }
    if (!ended)
        return "the file is cut short";
    // Each row is stored as a filter byte and its packed samples.
    const uint64_t rowBytes = 1 + (uint64_t(width) * Channels(colorType) * bitDepth + 7) / 8;
    // For 1000 x 1000 RGBA pixels at 8 bits a row takes 4001 bytes, 4001000 in all. With 3846
    // bytes of image data the limit is 4000864 and the picture is refused; with 3847 it passes.
    if (rowBytes * height > imageData * kMostInflation + 1024)
        return "too little image data for " + std::to_string(width) + " x " + std::to_string(height) + " pixels";

    if (header)
        *header = {int(width), int(height), bitDepth, colorType};
    return {};
}

namespace
{
struct ByteSource
{
    const unsigned char* bytes;
    size_t size;
    size_t at;
};

void ReadFromBytes(png_structp png, png_bytep out, png_size_t length)
{
    ByteSource* source = static_cast<ByteSource*>(png_get_io_ptr(png));
    // `at` never passes `size`, so the subtraction cannot wrap. png_error does not return, so the
    // copy below runs only when enough bytes are left.
    if (length > source->size - source->at)
        png_error(png, "read past the end");
    std::memcpy(out, source->bytes + source->at, length);
    source->at += length;
}

// The decoder's complaints are the file's fault and end the decode quietly.
void OnDecodeError(png_structp png, png_const_charp)
{
    // libpng requires that an error handler does not return; this jump lands at the setjmp in
    // DecodeRows.
    std::longjmp(png_jmpbuf(png), 1);
}

void OnDecodeWarning(png_structp, png_const_charp) {}

// Decodes into `rows` (height pointers into a width x 4 buffer). Keeps to plain C data: the
// decoder leaves by a long jump on error.
bool DecodeRows(const unsigned char* bytes, size_t size, const PictureHeader& header, png_bytep* rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnDecodeError, OnDecodeWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    ByteSource source{bytes, size, 0};
    // Set before the calls below, which may jump back here. `png` and `info` get their values
    // before it and are not reassigned until the cleanup, so both still hold after a jump and can
    // be released.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadFromBytes);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    // Checksums are not what makes a picture safe to show; pictures that only fail them were
    // always shown.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    // The rows were allocated from `header`, so another size here would make libpng write outside
    // them.
    if (png_get_image_width(png, info) != png_uint_32(header.width) ||
        png_get_image_height(png, info) != png_uint_32(header.height))
        png_error(png, "size changed");

    // Whatever is stored becomes 8-bit RGBA; no gamma is applied, so pixels stay as stored.
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    // Scales short grey samples to the full range: a 2-bit value of 1 becomes 85.
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Pictures without any transparency get an alpha of 255, so these too have four bytes a pixel.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Has to follow the transformations requested above: only then does the row size checked next
    // describe the converted pixels, width x 4 bytes.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(header.width) * 4)
        png_error(png, "not RGBA");
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}
}

// Rgba breaks out to the last return, which also serves a value outside the enum.
int TexelBytes(TexelLayout layout)
{
    switch (layout)
    {
    case TexelLayout::Opaque: return 3;
    case TexelLayout::GreyAlpha: return 2;
    case TexelLayout::Grey:
    case TexelLayout::Coverage: return 1;
    case TexelLayout::Rgba: break;
    }
    return 4;
}

bool DecodePicture(const unsigned char* bytes, size_t size, DecodedPicture& out)
{
    // Emptied first and filled only after a full decode, so a failure leaves no half-read pixels
    // in `out`.
    out = DecodedPicture();
    PictureHeader header;
    if (!CheckPicture(bytes, size, &header).empty())
        return false;
    std::vector<unsigned char> rgba(size_t(header.width) * header.height * 4);
    std::vector<png_bytep> rows(header.height);
    for (int y = 0; y < header.height; ++y)
        rows[y] = rgba.data() + size_t(y) * header.width * 4;
    if (!DecodeRows(bytes, size, header, rows.data()))
        return false;
    out.width = header.width;
    out.height = header.height;
    out.rgba = std::move(rgba);
    return true;
}

namespace
{
// Table-driven CRC-32 with the lowest bit first. The table is built once, on the first call. The
// result is not yet inverted; PngChunk does that with its final XOR.
std::uint32_t PngCrc(const unsigned char* data, size_t n, std::uint32_t crc = 0xffffffffu)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t c = i;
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

void PutBig32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<unsigned char>(v >> s));
}

// The length counts the data alone, while the checksum covers type and data: for the header chunk
// the length is 13, but 17 bytes are summed.
void PngChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBig32(out, PngCrc(body.data(), body.size()) ^ 0xffffffffu);
}
}

bool WritePngFile(const std::string& path, int width, int height, int channels, const std::vector<unsigned char>& pixels)
{
    if ((channels != 3 && channels != 4) || width < 0 || height < 0 ||
        pixels.size() < static_cast<size_t>(width) * height * channels)
        return false;
    const long rowBytes = static_cast<long>(width) * channels;
    // Filter byte 0 on every row, then zlib with stored (uncompressed) deflate blocks.
    std::vector<unsigned char> raw;
    for (int y = 0; y < height; ++y)
    {
        raw.push_back(0);
        raw.insert(raw.end(), pixels.begin() + static_cast<long>(y) * rowBytes,
                   pixels.begin() + static_cast<long>(y + 1) * rowBytes);
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes, so 150000 bytes become blocks of 65535, 65535 and
    // 18930. Empty input still gets one final block of length 0.
    for (size_t at = 0; at < raw.size() || raw.empty();)
    {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        z.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its complement: 5 is written as 05 00 FA FF.
        z.push_back(static_cast<unsigned char>(n & 0xff));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n & 0xff));
        z.push_back(static_cast<unsigned char>((~n >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
        if (last)
            break;
    }
    // Adler-32 over the uncompressed bytes, filter bytes included. Reducing at each step keeps
    // both sums below 65536, so they fit the two halves of one 32-bit value. A single byte 0 gives
    // a = 1 and b = 1, packed as 0x00010001.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char v : raw)
    {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    // 8 bits a channel, colour type 2 (RGB) or 6 (RGBA).
    header.insert(header.end(), {8, static_cast<unsigned char>(channels == 4 ? 6 : 2), 0, 0, 0});
    PngChunk(png, "IHDR", header);
    PngChunk(png, "IDAT", z);
    PngChunk(png, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // If the path could not be opened, the stream is already in its failed state, the write does
    // nothing and the result is false.
    return static_cast<bool>(file);
}

