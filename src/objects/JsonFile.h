#pragma once

#include <stdexcept>
#include <string>

#include <json/value.h>

// A content or save file that is missing or not valid JSON. Readers throw it; the entry point
// catches it, prints "Error from reader: " and the message, and ends the game with status 1.
class ReaderError : public std::runtime_error
{
public:
    explicit ReaderError(const std::string& message) : std::runtime_error(message) {}
};

// Told of every content or save file the game is about to read (levels, archetypes, lists,
// pictures, the save file), from whichever thread reads it; lets tests see what start-up reads.
// None in the game.
inline void (*fileReadObserver)(const std::string& path) = nullptr;
// Tells fileReadObserver, one call at a time.
void NoteFileRead(const std::string& path);

// Parses the whole file at `path`. Throws ReaderError naming the path when the file cannot be
// opened or does not parse.
Json::Value ReadJsonFile(const std::string& path);

// The assets folder as the game reaches it from its working directory; an installed game started
// elsewhere points it at its installed content folder at start (app/ContentFolder.h).
inline const char* kAssetsDir = "../Assets/";
