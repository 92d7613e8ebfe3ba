// Any bytes as a picture file: the check answers without reading past them, and what it lets
// through either decodes to exactly the pixels its header announced or is refused. The game then
// shows the error picture for everything refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzGameDir.h"
#include "graphics/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PictureHeader header;
    const std::string refusal = CheckPicture(data, size, &header);
    DecodedPicture picture;
    const bool decoded = DecodePicture(data, size, picture);
    if (!decoded)
    {
        if (!picture.rgba.empty() || picture.width != 0 || picture.height != 0)
            FuzzGame::Finding("a refused picture left pixels behind");
        return 0;
    }
    if (!refusal.empty())
        FuzzGame::Finding("a picture the check refused (" + refusal + ") was decoded");
    if (picture.width != header.width || picture.height != header.height ||
        picture.rgba.size() != size_t(header.width) * header.height * 4)
        FuzzGame::Finding("the decoded size is not the header's");
    if (picture.width > kMaxPictureSide || picture.height > kMaxPictureSide || picture.rgba.size() > kMaxPictureBytes)
        FuzzGame::Finding("a picture over the limits was decoded");
    // Every decoded byte is read, so the sanitizer sees any that was never written.
    static volatile unsigned sink = 0;
    unsigned sum = 0;
    for (unsigned char byte : picture.rgba)
        sum += byte;
    sink = sum;
    return 0;
}
