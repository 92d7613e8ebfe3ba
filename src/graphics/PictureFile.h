#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reading a picture file's bytes into pixels, before anything reaches OpenGL. Pictures are PNG;
// a file is looked at before it is decoded (its signature, its header, where its chunks end, and
// whether its sizes are within the limits below), so a damaged or foreign file costs no more than
// its own bytes and becomes the error picture.

// The largest side a picture may have, in pixels.
inline constexpr int kMaxPictureSide = 16384;
// The most a decoded picture may take, RGBA at 4 bytes a pixel (an 8192 x 8192 picture).
inline constexpr size_t kMaxPictureBytes = size_t(256) << 20;

// What a picture's header says, once it has passed CheckPicture.
struct PictureHeader
{
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;
};

// Empty when `bytes` look like a picture the game decodes and their sizes are within the limits;
// otherwise why not ("not a PNG file", "4000000 x 3 pixels: wider than 16384"), in a few words.
// `header` is filled when the answer is empty.
std::string CheckPicture(const unsigned char* bytes, size_t size, PictureHeader* header = nullptr);

// How a picture's texels are laid out in its bytes, and what the sampler makes of them. A decoded
// picture is Rgba; a picture made ready for its texture (graphics/Texture.h, PrepareForTexture)
// keeps only the channels that differ, and its texture rebuilds the other ones as it samples.
enum class TexelLayout
{
    Rgba,      // four bytes a texel
    Opaque,    // alpha 1 throughout: red, green and blue, three bytes a texel
    GreyAlpha, // red, green and blue equal: grey and alpha, two bytes a texel
    Grey,      // red, green and blue equal and opaque: one byte, alpha 1
    Coverage,  // all four equal (white ink multiplied by its alpha): one byte for each of them
};
// Bytes a texel takes in `layout`.
int TexelBytes(TexelLayout layout);

// 8 bits a channel, top row first, colours as stored (not yet multiplied by alpha): RGBA as
// decoded. `rgba` holds width x height texels of `layout`.
struct DecodedPicture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    TexelLayout layout = TexelLayout::Rgba;
};

// Checks `bytes` and decodes them; false (and `out` empty) when the check refuses them or the
// decoder finds them damaged. Prints nothing.
bool DecodePicture(const unsigned char* bytes, size_t size, DecodedPicture& out);

// Writes a picture as a PNG file: `channels` 3 (RGB) or 4 (RGBA), 8 bits each, top row first,
// kept in stored (uncompressed) deflate blocks. For the screenshot tool and the tests' pictures;
// the game itself writes none. False when the sizes do not fit `pixels` or the file could not be
// written.
bool WritePngFile(const std::string& path, int width, int height, int channels,
                  const std::vector<unsigned char>& pixels);
