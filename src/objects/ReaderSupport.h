#pragma once

#include <string>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <json/value.h>

#include "objects/JsonFile.h"

// Runs `read` on a file's parsed content. A value of the wrong JSON type (a string where a number
// is read, a number where an object or array is indexed) becomes a ReaderError naming the file,
// so a content mistake ends the game with the file's path, never with an abort.
template <class Read>
auto ReadingFile(const std::string& path, Read&& read)
{
    try
    {
        return std::forward<Read>(read)();
    }
    catch (const Json::Exception& error)
    {
        throw ReaderError(path + ": " + error.what());
    }
}

// [x, y] as floats; missing entries read as 0.
inline glm::vec2 ReadVec2(const Json::Value& pair)
{
    return glm::vec2(pair[0].asFloat(), pair[1].asFloat());
}

// [r, g, b] as floats; missing entries read as 0.
inline glm::vec3 ReadRgb(const Json::Value& rgb)
{
    return glm::vec3(rgb[0].asFloat(), rgb[1].asFloat(), rgb[2].asFloat());
}
