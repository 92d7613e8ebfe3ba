#pragma once

#include <sstream>
#include <string>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <json/value.h>

#include "objects/JsonFile.h"

// The largest counts a content file may give. Each count makes its reader build (and the game
// keep) that many things, so a count far beyond any real content would take minutes or all the
// memory there is; these are far above anything the game ships. (A particle emitter's "count" is
// bounded by the emitter's own kMostParticlesPerCycle.)
namespace ContentLimit
{
inline constexpr int kSprites = 4096;           // "SpriteNum" of an archetype
inline constexpr int kSheetSide = 8192;         // each of a sprite sheet's "dim"
// Every cell of a sprite sheet or a font keeps its corners, in each copy of the object.
inline constexpr int kArchetypeCells = 65536;   // the cells of all of an archetype's sheets and fonts
inline constexpr int kGlyphs = 65536;           // a font's "cnum" and its "cols"
inline constexpr int kParticleFills = 4096;     // "T_numTextures" and "C_numColors"
inline constexpr int kWaypoints = 65536;        // a moving platform's "Size"
inline constexpr int kLevelArchetypes = 4096;   // a level's "Archetypes" "size"
// Placing an object costs more the more objects there are (a pick-up counts its kind as it is
// made), so a level's objects are bounded lower than the other counts.
inline constexpr int kInstances = 8192;         // one archetype's "amount" in a level
inline constexpr int kLevelObjects = 8192;      // all the objects one level file places
}

// A count outside its limits. ReadingFile adds the file's path; thrown outside a file (a reader
// called on a value of its own), it still ends the game as a reader error.
class CountError : public ReaderError
{
public:
    using ReaderError::ReaderError;
};

// The count `key` of `block`, refused with a CountError naming the key, the value and the limit
// when it is negative or above `limit`. A missing key counts 0; a value that is no number at all
// is left to the JSON library, which refuses what it cannot convert.
inline int ReadCount(const Json::Value& block, const char* key, int limit)
{
    const Json::Value& value = block[key];
    if (value.isNumeric())
    {
        const double count = value.asDouble();
        if (!(count >= 0.0 && count <= static_cast<double>(limit)))
        {
            std::ostringstream shown;
            if (value.isInt64())
                shown << value.asInt64();
            else if (value.isUInt64())
                shown << value.asUInt64();
            else
                shown << count;
            throw CountError("\"" + std::string(key) + "\" is " + shown.str() + ", outside 0 to " +
                             std::to_string(limit));
        }
    }
    return value.asInt();
}

// Runs `read` on a file's parsed content. A value of the wrong JSON type (a string where a number
// is read, a number where an object or array is indexed) or a count beyond its limit becomes a
// ReaderError naming the file, so a content mistake ends the game with the file's path, never
// with an abort. An error a nested file raised (a pop-up's card) already names that file.
template <class Read>
auto ReadingFile(const std::string& path, Read&& read)
{
    try
    {
        return std::forward<Read>(read)();
    }
    catch (const CountError& error)
    {
        throw ReaderError(path + ": " + error.what());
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
