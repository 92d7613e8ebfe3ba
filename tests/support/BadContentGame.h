#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <json/value.h>

// The real game (bin/tessel) started on a copy of the shipped content that a test has spoilt.
// The copy is laid out like an installed game: <root>/Assets (content files copied, pictures and
// sounds linked to the shipped ones), <root>/bin to run in, <root>/home as the player's home, so
// the real save file is never touched. The copy is removed when the object goes.
class BadContentGame
{
public:
    BadContentGame();
    ~BadContentGame();
    BadContentGame(const BadContentGame&) = delete;
    BadContentGame& operator=(const BadContentGame&) = delete;

    // Replaces <root>/<relativePath> ("Assets/Objects/...") with `bytes`.
    void Write(const std::string& relativePath, const std::string& bytes) const;
    // The JSON file <root>/<relativePath>, parsed; null when it is missing or not JSON.
    Json::Value ReadJson(const std::string& relativePath) const;

    // Adds one instance of `archetype` at the centre of the splash screen, the first screen the
    // game loads, so a fault in the archetype's file is met at start-up.
    void PlaceOnFirstScreen(const std::string& archetype) const;

    struct Run
    {
        bool endedByItself = false;  // within the seconds it was given
        bool exited = false;         // with an exit status, not by a signal
        int status = -1;
        int signal = 0;
        std::string errors;  // the error stream
    };
    // Starts the game from <root>/bin on a small virtual display of its own, with SDL's dummy
    // audio driver. It is given `seconds` to end by itself; then it is asked to stop (SIGTERM), as
    // the system asks at logout, and given 20 s more before it is killed.
    Run Start(double seconds) const;

    std::filesystem::path root;
};

// The lines of `errors` that begin with "Error from reader: ".
std::vector<std::string> ReaderLines(const std::string& errors);
